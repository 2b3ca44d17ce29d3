#include "picture_commands/color_search_commands.h"

#include "library/color_search.h"
#include "library/spectrum_search.h"
#include "picture_commands/color_pick_dlg.h"
#include "picture_view/picture_wnd.h"
#include "platform/command_router.h"
#include "platform/ini_profile.h"
#include "platform/wait_cursor.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

constexpr int kCmdColorSimilarView = 32968;
constexpr int kCmdColorSimilarOfSelected = 32966;
constexpr int kCmdPreciseColorSearch = 33012;
constexpr int kCmdColorPickTool = 32971;

constexpr char kSection[] = "ProgramData";
constexpr char kToolX[] = "m_colorPickDlgPosX";
constexpr char kToolY[] = "m_colorPickDlgPosY";


// The colour-similar view is entered with the list held back, so the order by the new
// keys is the first thing drawn.
void ShowColorSimilarView(PictureWnd& window)
{
    window.Settings().PicStartIndex = 0;
    window.View().bSuppressDrawing = true;
    window.SetViewMode(kViewColorSimilar);
    window.repaint();
    window.View().bSuppressDrawing = false;
    window.UpdateBarStates();
    window.setFocus();
}

// Ctrl held while the precise search starts compares edge images instead. The sort
// moves the records under the selection, which rides across it on select marks.
void RefineSelectionOrder(PictureWnd& window)
{
    const bool edge = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    window.Db.Setselectmarkvector(window.Selection);
    RefineByFft(window.Db, true, edge, window.View().DrawnCount,
                [&window](const std::string& text) { window.SetStatusText(text); });
    window.Db.GetSelectMarks(window.Selection);
}

void SearchSimilarColors(PictureWnd& window, bool precise)
{
    window.bPreciseSearch = precise;
    window.UpdateBarStates();
    window.ComputeSimilarityToSelection();
    if (precise) {
        WaitCursor wait;
        RefineSelectionOrder(window);
    }
    ShowColorSimilarView(window);
    window.repaint();
}

void OnColorPicked(PictureWnd& window, uint32_t colorref)
{
    window.bPreciseSearch = false;
    WaitCursor wait;
    window.Settings().CurrentSingleColor = int(colorref);
    window.UpdateBarStates();
    ShowColorSimilarView(window);
    window.View().SimilarityReference = SearchBySingleColor(window.Db, colorref, window.HistogramProgress());
    window.Settings().PicStartIndex = 0;
    window.PicStartOffset = 0.0;
    window.repaint();
}

// Only a close by the user remembers the place; the picture window's end deletes the
// tool without it.
void OnColorPickToolClosing(PictureWnd& window, QPoint position)
{
    window.bPreciseSearch = false;
    Profile().WriteInt(kSection, kToolX, position.x());
    Profile().WriteInt(kSection, kToolY, position.y());
    window.SingleColorTool = nullptr;
}

}  // namespace

void PictureWnd::OnColorSimilarOfSelected()
{
    SearchSimilarColors(*this, false);
}

void PictureWnd::OnColorPickTool()
{
    if (SingleColorTool) {
        SingleColorTool->raise();
        SingleColorTool->activateWindow();
        return;
    }
    const QPoint position(Profile().GetInt(kSection, kToolX, 0), Profile().GetInt(kSection, kToolY, 0));
    SingleColorTool = new ColorPickDlg(uint32_t(m_settings.CurrentSingleColor), this);
    connect(SingleColorTool, &ColorPickDlg::ColorPicked, this, [this](uint32_t colorref) { OnColorPicked(*this, colorref); });
    connect(SingleColorTool, &ColorPickDlg::Closing, this,
            [this](QPoint place) { OnColorPickToolClosing(*this, place); });
    SingleColorTool->move(position);
    SingleColorTool->show();
}

void BindColorSearchCommands(PictureWnd& window, CommandTable& commands)
{
    commands.On(kCmdColorSimilarView, [&window] { SearchSimilarColors(window, false); });
    commands.On(kCmdColorSimilarOfSelected, [&window] { window.OnColorSimilarOfSelected(); });
    commands.On(kCmdPreciseColorSearch, [&window] { SearchSimilarColors(window, true); });
    // The view menu shows the colour-similar view checked while it is the view.
    commands.OnUpdate(kCmdColorSimilarOfSelected,
                      [&window](CommandUi& ui) { ui.SetCheck(window.ViewMode() == kViewColorSimilar); });
    commands.On(kCmdColorPickTool, [&window] { window.OnColorPickTool(); });
    commands.OnUpdate(kCmdColorPickTool, [&window](CommandUi& ui) { ui.SetCheck(window.IsColorPickToolOpen()); });
}
