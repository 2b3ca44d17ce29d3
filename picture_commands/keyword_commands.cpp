/*
 * Carries out the keyword pane's commands on the window's set of tags: adding, removing,
 * arranging, colouring and searching by the marked ones. Typed text is split into names, each
 * becoming a tag below the last one added. Adding and deleting save the layout here, and the
 * search turns the marked tags into a selection before it changes the view.
 */
#include "picture_commands/keyword_commands.h"

#include "common/sjis_text.h"
#include "common/ui_strings.h"
#include "picture_commands/new_keyword_dlg.h"
#include "picture_view/picture_wnd.h"
#include "platform/prompter.h"
#include "resources/command_ids.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

constexpr int kUiAskDelete = 62059;
constexpr int kUiFullWidthBlank = 62060;
constexpr int kUiNameTaken = 62061;
constexpr int kUiAskArrange = 62066;
constexpr int kUiNoMatch = 62270;
// Vertical distance between tags added one after another.
constexpr int kTagStep = 16;

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A name holding white space could not be written to the layout file and read back,
// so every white space separates names, not only the blank.
std::vector<std::string> SplitNames(std::string_view text, std::string_view fullWidthBlank)
{
    std::vector<std::string> names;
    std::string current;
    size_t at = 0;
    while (at < text.size()) {
        const bool wide = !fullWidthBlank.empty() && text.substr(at).starts_with(fullWidthBlank);
        if (wide || IsWhiteSpace(text[at])) {
            // Separators in a row, or at either end, give no empty names.
            if (!current.empty())
                names.push_back(std::move(current));
            // A moved-from string has no promised content, so it is emptied before the next name.
            current.clear();
            at += wide ? fullWidthBlank.size() : 1;
            continue;
        }
        // Steps over whole characters, so a trail byte is never tested as the start of a
        // separator. In Shift-JIS the bytes 83 81 followed by 40 contain 81 40, the full-width
        // blank, although no blank is there.
        const size_t length = SjisCharLength(text, at);
        current.append(text.substr(at, length));
        at += length;
    }
    if (!current.empty())
        names.push_back(std::move(current));
    return names;
}

std::string WithName(std::string text, const std::string& name)
{
    // Replaces the first %s by hand instead of formatting, so a percent sign in a typed name does
    // no harm. Text without %s comes back unchanged.
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

}  // namespace

KeywordCommands::KeywordCommands(PictureWnd& window, PictureDb& db) : m_window(window), m_db(db) {}

void KeywordCommands::Register()
{
    m_window.BindProgramFolderChange(kCmdNewKeyword, [this] { AddKeywordsFromDialog(); });
    m_window.BindProgramFolderChange(kCmdDeleteKeyword, [this] { OnDeleteKeyword(); });
    m_window.BindProgramFolderChange(kCmdArrangeKeywords, [this] { OnArrangeKeywords(); });
    m_window.BindProgramFolderChange(kCmdArrangeKeywordsByName, [this] { OnArrangeKeywordsByName(); });
    m_window.BindProgramFolderChange(kCmdKeywordColour, [this] { SetMarkedKeywordColour(); });
    m_window.CommandBindings().On(kCmdSearchViewByKeyword, [this] { OnSearchViewByKeyword(); });
}

void KeywordCommands::AddKeywordsFromDialog()
{
    NewKeywordDlg dialog(&m_window);
    if (dialog.RunModal() != kIdOk)
        return;
    AddKeywordsFromText(dialog.Text());
}

void KeywordCommands::AddKeywordsFromText(const std::string& text)
{
    KeywordPlacementSet& tags = m_window.KeywordTags();
    std::string taken;
    for (const std::string& name : SplitNames(text, UiString(kUiFullWidthBlank))) {
        // A negative result counts as a name already taken. The position moves on only after a
        // success, so refused names leave no gap: starting at 32 with the second of three names
        // taken, the others land at 32 and 48.
        if (tags.AddKeyword(name, 0.0, m_window.NextKeywordY()) < 0)
            taken += WithName(UiString(kUiNameTaken), name);
        else
            m_window.SetNextKeywordY(m_window.NextKeywordY() + kTagStep);
    }
    // Refusals are gathered into one message instead of a box for each name.
    if (!taken.empty())
        Prompter().MessageBox(taken, PromptButtons::kOk, PromptIcon::kNone);
    tags.SaveLayout();
    m_window.update();
}

// The tags leave the pane only: no item loses the keyword.
void KeywordCommands::OnDeleteKeyword()
{
    if (Prompter().MessageBox(UiString(kUiAskDelete), PromptButtons::kYesNo, PromptIcon::kQuestion) == kIdYes) {
        m_window.KeywordTags().RemoveMarked();
        m_window.update();
    }
    // Runs after a No as well, so the current layout is written either way.
    m_window.KeywordTags().SaveLayout();
}

bool KeywordCommands::AskToArrange()
{
    return Prompter().MessageBox(UiString(kUiAskArrange), PromptButtons::kYesNo, PromptIcon::kQuestion) == kIdYes;
}

void KeywordCommands::OnArrangeKeywords()
{
    if (!AskToArrange())
        return;
    m_window.KeywordTags().ArrangeInColumn();
    // The pane's offsets return to the origin, so an earlier scroll position does not carry over
    // to the new arrangement.
    m_window.FreeCamera().keywordPaneX = 0.0;
    m_window.FreeCamera().keywordPaneY = 0.0;
    m_window.update();
}

void KeywordCommands::OnArrangeKeywordsByName()
{
    if (!AskToArrange())
        return;
    m_window.KeywordTags().ArrangeByName();
    m_window.FreeCamera().keywordPaneX = 0.0;
    m_window.FreeCamera().keywordPaneY = 0.0;
    m_window.update();
}

void KeywordCommands::SetMarkedKeywordColour()
{
    ProgramSettings& settings = m_window.Settings();
    std::uint32_t colour = 0;
    // Cancelling changes neither the default colour nor a tag. A chosen colour becomes the default
    // even when no tag is marked.
    if (!Prompter().PickColor(std::uint32_t(settings.m_keyWordDefColor), &colour))
        return;
    settings.m_keyWordDefColor = int(colour);
    for (KeywordNode& tag : m_window.KeywordTags().Nodes) {
        if (!tag.marked)
            continue;
        // Red sits in the lowest byte, then green, then blue, each scaled to 0..1: 0x0000FF gives
        // red 1.0 and the others 0.
        tag.red = double(colour & 0xFF) / 255.0;
        tag.green = double((colour >> 8) & 0xFF) / 255.0;
        tag.blue = double((colour >> 16) & 0xFF) / 255.0;
    }
    m_window.update();
}

// The terms stay those of the marked tags even when nothing matches them.
void KeywordCommands::OnSearchViewByKeyword()
{
    // This first pass finds out whether anything matches while the old view is still up, so a
    // failed search does not switch views.
    m_window.SelectPicturesByMarkedKeywords(true);
    m_window.SelectByKeywordFilter();
    if (m_window.Selection().empty()) {
        Prompter().MessageBox(UiString(kUiNoMatch), PromptButtons::kOk, PromptIcon::kNone);
        return;
    }
    if (m_window.ViewMode() != kViewSearch)
        m_window.EnterSearchView();
    // repaint() draws at once, where update() would wait for the event loop, so the search view is
    // on screen before the selection is made again in it.
    m_window.repaint();
    m_window.SelectPicturesByMarkedKeywords(true);
    m_window.SelectByKeywordFilter();
    m_window.repaint();
}
