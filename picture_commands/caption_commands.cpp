/*
 * Writes captions into library records by two routes. SetCaptionOfSelection gives one text to the
 * whole selection, while OnEditCaption asks for the text in a dialog, writes the current item and
 * then offers the same text to the rest. Both trim the text, replace only the title in a record
 * just read from the database, and redraw the window at the end.
 */
#include "picture_commands/caption_commands.h"

#include "common/sjis_text.h"
#include "common/ui_strings.h"
#include "picture_commands/caption_dlg.h"
#include "picture_view/picture_wnd.h"
#include "picture_view/title_strip_dlg.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "resources/command_ids.h"

#include <QApplication>

namespace {

constexpr int kUiNoSelectionForCaption = 62173;
constexpr int kUiCaptionToAllSelected = 62172;

std::string Trimmed(const std::string& text)
{
    return std::string(TrimAsciiSpace(text));
}

}  // namespace

CaptionCommands::CaptionCommands(PictureWnd& window, PictureDb& db) : m_window(window), m_db(db) {}

void CaptionCommands::Register()
{
    // The dialog command goes through BindLibraryChange and has no MayChangeLibrary check in its
    // own body; the action below is a plain callback, so its target asks first.
    m_window.BindLibraryChange(kCmdEditCaption, [this] { OnEditCaption(); });
    m_window.Actions().setCaptionOfSelection = [this](const std::string& text) { SetCaptionOfSelection(text); };
}

// A caption is not a grouping key, so the order stays as it is.
void CaptionCommands::SetCaptionOfSelection(const std::string& text)
{
    if (!m_window.MayChangeLibrary())
        return;
    const std::string caption = Trimmed(text);
    WaitCursor wait;
    const std::vector<int>& selection = m_window.Selection();
    if (selection.empty()) {
        Prompter().Warning(UiString(kUiNoSelectionForCaption));
        return;
    }
    PictureRecord record;
    for (int index : selection) {
        if (!m_db.GetRecord(index, record))
            continue;
        record.title = caption;
        m_db.SetRecord(index, record);
    }
    // With several items selected, no single item's title is shown anew.
    if (selection.size() == 1)
        m_window.ShowItemTitle(selection.front());
    m_window.repaint();
    if (TitleStripDlg* strip = m_window.TitleStrip())
        strip->FlashCaptionBox();
}

// The current item takes the caption first; the rest of the selection only when the
// user agrees, so a caption meant for one item is not spread by accident.
void CaptionCommands::OnEditCaption()
{
    const int current = m_window.CurrentItem();
    PictureRecord record;
    if (current < 0 || !m_db.GetRecord(current, record))
        return;
    TitleInputDlg dialog(Trimmed(record.title.Str()), &m_window);
    if (dialog.RunModal() == kIdOk) {
        const std::string caption = Trimmed(dialog.Caption);
        record.title = caption;
        m_db.SetRecord(current, record);
        const std::vector<int>& selection = m_window.Selection();
        // With 4, 7 and 9 selected and 7 current, 7 is already written here; a yes adds 4 and 9, a
        // no leaves them alone.
        if (selection.size() >= 2 && Prompter().AskYesNo(UiString(kUiCaptionToAllSelected))) {
            for (int index : selection) {
                if (index == current || !m_db.GetRecord(index, record))
                    continue;
                record.title = caption;
                m_db.SetRecord(index, record);
            }
        }
    }
    // A cancelled dialog comes here too, with the record unchanged.
    m_window.ShowItemTitle(current);
    m_window.update();
}
