// Captions of the library's items: written to the selection, to one item by path,
// and through the caption dialog; and the title strip that carries a caption box.
#include "app/lorix_app.h"
#include "app/main_frame.h"
#include "app/sjis_text.h"
#include "app/ui_strings.h"
#include "picture_commands/caption_dlg.h"
#include "picture_view/picture_wnd.h"
#include "picture_view/title_strip_dlg.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"

#include <QApplication>

namespace {

constexpr int kUiNoSelectionForCaption = 62173;
constexpr int kUiCaptionToAllSelected = 62172;

std::string Trimmed(const std::string& text)
{
    return std::string(TrimAsciiSpace(text));
}

}  // namespace

// A caption is not a grouping key, so the order stays as it is.
void PictureWnd::SetCaptionOfSelection(const std::string& text)
{
    const std::string caption = Trimmed(text);
    WaitCursor wait;
    if (Selection.empty()) {
        Prompter().Warning(UiString(kUiNoSelectionForCaption));
        return;
    }
    PictureRecord record;
    for (int index : Selection) {
        if (!Db.GetRecord(index, record))
            continue;
        record.title = caption;
        Db.SetRecord(index, record);
    }
    if (Selection.size() == 1)
        ShowItemTitle(Selection.front());
    repaint();
    if (m_titleStrip)
        m_titleStrip->FlashCaptionBox();
}

// The bookmark's caption is the page's title as the page gives it. The directory
// view sorts by caption, so the order is stale whatever the view.
bool PictureWnd::SetCaptionByPath(const std::string& path, const std::string& text)
{
    const int index = Db.FindPathLinear(path);
    PictureRecord record;
    if (!Db.GetRecord(index, record))
        return false;
    record.title = text;
    Db.SetRecord(index, record);
    Db.SetDirty();
    return true;
}

// The current item takes the caption first; the rest of the selection only when the
// user agrees, so a caption meant for one item is not spread by accident.
void PictureWnd::OnEditCaption()
{
    const int current = CurrentItem;
    PictureRecord record;
    if (current < 0 || !Db.GetRecord(current, record))
        return;
    TitleInputDlg dialog(Trimmed(record.title), this);
    if (dialog.RunModal() == kIdOk) {
        const std::string caption = Trimmed(dialog.Caption);
        record.title = caption;
        Db.SetRecord(current, record);
        if (Selection.size() >= 2 && Prompter().AskYesNo(UiString(kUiCaptionToAllSelected))) {
            for (int index : Selection) {
                if (index == current || !Db.GetRecord(index, record))
                    continue;
                record.title = caption;
                Db.SetRecord(index, record);
            }
        }
    }
    ShowItemTitle(current);
    update();
}
