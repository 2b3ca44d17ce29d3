#include "picture_view/picture_wnd.h"

#include "app/ui_strings.h"
#include "platform/codepage.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "platform/prompter.h"

#include <QPainter>

#include <ctime>

PictureWnd* ThePictureWnd = nullptr;

namespace {

// UI strings 62010-62017 name the view modes.
int ViewNameId(int mode)
{
    switch (mode) {
    case kViewFree: return 62011;
    case kViewFolder: return 62012;
    case kViewNewest: return 62014;
    case kViewOldest: return 62015;
    case kViewSearch: return 62017;
    case kViewColorSimilar: return 62016;
    default: return 0;
    }
}

}  // namespace

PictureWnd::PictureWnd(QWidget* parent) : QFrame(parent)
{
    ThePictureWnd = this;
    setFocusPolicy(Qt::StrongFocus);
    LoadSettings();
}

PictureWnd::~PictureWnd()
{
    SaveSettings();
    ThePictureWnd = nullptr;
}

void PictureWnd::LoadSettings()
{
    m_settings.Load(Profile(), ProgramDir() + "Favorites\\", std::time(nullptr));
}

void PictureWnd::SaveSettings()
{
    m_settings.Save(Profile());
}

void PictureWnd::ChangeViewMode(int mode)
{
    m_settings.PictureDrawMode = mode;
    update();
}

void PictureWnd::SetClientEdge(bool edge)
{
    setFrameStyle(edge ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
}

void PictureWnd::SearchByKeywordText(const std::string& text)
{
    ChangeViewMode(kViewSearch);
}

// Nothing can be selected yet, so this is always the no-selection answer.
void PictureWnd::SetCaptionOfSelection(const std::string& text)
{
    Prompter().Error(UiString(62173));
}

void PictureWnd::SetSeparatorKind(int code)
{
    m_settings.ViewDivideMode = code;
    update();
}

void PictureWnd::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(contentsRect(), QColor(0xF0, 0xF0, 0xF0));
    painter.drawText(contentsRect(), Qt::AlignCenter, FromCp932(UiString(ViewNameId(ViewMode()))));
}
