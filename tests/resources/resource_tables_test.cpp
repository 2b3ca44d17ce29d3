// The built-in tables against what the program relies on, and the English module's
// tables against the built-in ones: every id the program looks up must be in both.
#include "platform/codepage.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "resources/command_ids.h"
#include "resources/dialog_layouts.h"
#include "resources/menu_layouts.h"
#include "resources/resource_ids.h"
#include "resources/tables.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

std::string Cp932(const char* utf8)
{
    return Utf8ToCp932(utf8);
}

// Holds both languages in two Resources objects of its own, so these tests do not depend on which
// tables are current in the process. They are filled once for the suite and the tests only read
// them. The two load results are kept as flags: one test checks the Japanese flag, and the tests
// that compare with English assert theirs first, so a module that fails to load is reported as
// such and not as a long list of absent ids.
class ResourceTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_japaneseClean = s_japanese.Install(JapaneseResources(), false);
        s_englishLoaded = s_english.LoadModule(QStringLiteral(LORIX_TEST_ENGLISH_MODULE));
    }

    const ResourceSet& Ja() const { return s_japanese.Tables(); }
    const ResourceSet& En() const { return s_english.Tables(); }

    static inline Resources s_japanese;
    static inline Resources s_english;
    static inline bool s_japaneseClean = false;
    static inline bool s_englishLoaded = false;
};

// Walks the tree depth first and descends into every item, whatever its kind, but records the
// number of Command items only, so a popup adds what it contains and nothing for itself.
void CollectCommands(const std::vector<MenuItem>& items, std::set<int>* commands)
{
    for (const MenuItem& item : items) {
        if (item.kind == MenuItemKind::Command)
            commands->insert(item.command);
        CollectCommands(item.items, commands);
    }
}

// Being a set, the result forgets order, depth and repeats: two menus compare equal if they offer
// the same commands, however these are arranged.
std::set<int> MenuCommands(const Menu& menu)
{
    std::set<int> commands;
    CollectCommands(menu.items, &commands);
    return commands;
}

// The printf conversions of a text in order: a translation that drops, adds or
// reorders one would make the code that formats it read the wrong argument.
std::vector<std::string> Conversions(const std::string& text)
{
    // Matches flags, width, an optional precision and one closing letter or percent sign.
    // "%d:%02d" gives "%d" and "%02d", so a changed width counts as a difference too, and "%%" is
    // listed like any other conversion.
    static const std::regex conversion("%[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z%]");
    std::vector<std::string> found;
    // The iterator refers into text and does not copy it; text is the caller's and outlives the
    // loop. A default-constructed iterator marks the end.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

}  // namespace

TEST_F(ResourceTablesTest, JapaneseTextsAllConvertToCp932)
{
    EXPECT_TRUE(s_japaneseClean);
}

TEST_F(ResourceTablesTest, UiStringTableHasExactlyItsTexts)
{
    // Each comparison adds 0 or 1. Of the 300 ids in the range 214 must have a text, so 86 must
    // read as empty.
    int withText = 0;
    for (int id = 62000; id <= 62299; ++id)
        withText += !s_japanese.String(id).empty();
    EXPECT_EQ(withText, 214);
    // The total alone would still be right if one text went missing and a blank id gained one;
    // naming blank ids catches such a swap.
    for (int id : {62074, 62080, 62103, 62119, 62135, 62137, 62145, 62164, 62205, 62211, 62227, 62237, 62249,
                   62253, 62268, 62271, 62283, 62292, 62299})
        EXPECT_TRUE(s_japanese.String(id).empty()) << id;
}

TEST_F(ResourceTablesTest, TextsAreCp932Bytes)
{
    // The literals are UTF-8 as in this source and are converted before comparing. "日" takes three
    // bytes here and two in CP932, so a table left in UTF-8 would fail.
    struct Case { int id; const char* utf8; };
    const Case cases[] = {
        {62000, "日"},
        {62054, "　"},
        {62065, "すみませんが、IE6.0 以上でしか動作しません。プログラムは起動できません"},
        {62032, "ファイル名:%s\r\n閲覧回数:%d  最終訪問:%d.%d.%d %d:%02d:%02d"},
        {62204, "実行ファイル(*)|*|全て(*.*)|*.*||"},  // programs carry no ".exe" here
        {128, "Welcome - Lorix"},
        {kCmdStepBackButton, "前に移動\n前[←]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s_japanese.String(c.id), Cp932(c.utf8)) << c.id;
    // Blank is not empty here: the text is exactly 54 spaces, and a trimmed copy would fail.
    EXPECT_EQ(s_japanese.String(61204), std::string(54, ' '));
    EXPECT_EQ(s_japanese.String(61205), std::string(54, ' '));
}

TEST_F(ResourceTablesTest, MainMenuKeepsTheFramesTopLevelOrder)
{
    const Menu* menu = s_japanese.FindMenu(kMainFrameResource);
    ASSERT_NE(menu, nullptr);
    const char* popups[] = {"ファイル(&F)", "編集(&E)", "表示(&V)", "タブ(&T)", "セキュリティ(&S)", "ツール(&T)", "ヘルプ(&H)"};
    // Seven popups and one more entry. The size is asserted because the loop and the checks of
    // entry 7 index without looking.
    ASSERT_EQ(menu->items.size(), 8u);
    for (size_t i = 0; i < std::size(popups); ++i) {
        EXPECT_EQ(menu->items[i].kind, MenuItemKind::Popup) << i;
        EXPECT_EQ(menu->items[i].text, Cp932(popups[i])) << i;
    }
    // The last entry is a plain command, not a popup, and its text is a single blank; this is the
    // slot the frame fills with its headline at run time.
    EXPECT_EQ(menu->items[7].kind, MenuItemKind::Command);
    EXPECT_EQ(menu->items[7].command, kCmdOpenHeadline);
    EXPECT_EQ(menu->items[7].text, " ");
}

// Checks one direction only: each command a key reaches must also stand somewhere in the main
// menu, while a menu command needs no key.
TEST_F(ResourceTablesTest, EveryAcceleratorHasItsMenuItem)
{
    const AcceleratorTable* table = s_japanese.FindAccelerators(kMainFrameResource);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->entries.size(), 16u);
    std::set<int> commands = MenuCommands(*s_japanese.FindMenu(kMainFrameResource));
    for (const Accelerator& accelerator : table->entries)
        EXPECT_TRUE(commands.count(accelerator.command)) << accelerator.command;
}

TEST_F(ResourceTablesTest, MainToolbarIsTheOneStepBackButton)
{
    const Toolbar* toolbar = s_japanese.FindToolbar(kMainFrameResource);
    ASSERT_NE(toolbar, nullptr);
    ASSERT_EQ(toolbar->buttons.size(), 1u);
    EXPECT_EQ(toolbar->buttons[0].command, kCmdStepBackButton);
}

TEST_F(ResourceTablesTest, AboutBoxTemplate)
{
    const DialogTemplate* about = s_japanese.FindDialog(kAboutDialog);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->caption, Cp932("Lorix について"));
    EXPECT_EQ(about->fontName, "Tahoma");
    EXPECT_EQ(about->fontPointSize, 10);
    EXPECT_EQ(about->cx, 271);
    EXPECT_EQ(about->cy, 137);
    std::set<int> ids;
    // Controls that share kNoControlId fold into one element, so this proves which ids occur and
    // that no others do, not how many controls the box has.
    for (const DialogControl& control : about->controls)
        ids.insert(control.id);
    EXPECT_EQ(ids, (std::set<int>{kNoControlId, kIdOk, kAboutVersionEdit, kAboutSystemEdit}));
}

// Walks the Japanese ids, so an id that only the English table has passes unnoticed.
TEST_F(ResourceTablesTest, EnglishModuleCarriesEveryString)
{
    ASSERT_TRUE(s_englishLoaded);
    for (const auto& [id, text] : Ja().strings) {
        auto english = En().strings.find(id);
        ASSERT_NE(english, En().strings.end()) << id;
        // Blank must match blank: an English text where the Japanese one is empty fails just as
        // the reverse does.
        EXPECT_EQ(english->second.empty(), text.empty()) << id;
        EXPECT_EQ(Conversions(english->second), Conversions(text)) << id;
    }
}

TEST_F(ResourceTablesTest, EnglishModuleCarriesEveryMenuInTheSameShape)
{
    ASSERT_TRUE(s_englishLoaded);
    for (const auto& [id, menu] : Ja().menus) {
        const Menu* english = s_english.FindMenu(id);
        ASSERT_NE(english, nullptr) << id;
        // Compares the commands of the whole tree as sets, while the loop below compares positions
        // on the top level only. Items inside a popup may therefore stand in another order in
        // English.
        EXPECT_EQ(MenuCommands(*english), MenuCommands(menu)) << id;
        // Handlers reach popups and the headline slot by position.
        ASSERT_EQ(english->items.size(), menu.items.size()) << id;
        for (size_t i = 0; i < menu.items.size(); ++i) {
            EXPECT_EQ(english->items[i].kind, menu.items[i].kind) << id << " " << i;
            EXPECT_EQ(english->items[i].command, menu.items[i].command) << id << " " << i;
        }
    }
}

// The menus' structure stands once; a language that lacks one of its texts, or keeps a
// text nothing asks for any more, has drifted from it.
TEST(MenuTextsTest, EachLanguageGivesExactlyTheTextsTheMenusAsk)
{
    // The name in each pair serves only to tell in a failure message which language drifted.
    for (const auto& [language, texts] : {std::pair{"ja", JapaneseMenuTexts()}, std::pair{"en", EnglishMenuTexts()}}) {
        MenuTextUse use;
        // The menus returned are dropped; the call is made for the record it fills in, of texts
        // asked for but absent and of texts used.
        LocalizedMenus(texts, &use);
        EXPECT_EQ(use.missing, std::vector<std::string>()) << language;
        // The record keeps both sorts of text under strings, so a command's number is looked up in
        // its decimal form and a named text under its name.
        for (const auto& [command, text] : texts.commands)
            EXPECT_TRUE(use.used.count(std::to_string(command))) << language << " " << command;
        for (const auto& [name, text] : texts.named)
            EXPECT_TRUE(use.used.count(name)) << language << " " << name;
    }
}

TEST_F(ResourceTablesTest, EnglishModuleCarriesEveryAcceleratorToolbarAndDialog)
{
    ASSERT_TRUE(s_englishLoaded);
    for (const auto& [id, table] : Ja().accelerators) {
        const AcceleratorTable* english = s_english.FindAccelerators(id);
        ASSERT_NE(english, nullptr) << id;
        // Only the commands are compared, not the keys, so a language may bind another key to the
        // same command.
        std::set<int> commands, englishCommands;
        for (const Accelerator& a : table.entries)
            commands.insert(a.command);
        for (const Accelerator& a : english->entries)
            englishCommands.insert(a.command);
        EXPECT_EQ(englishCommands, commands) << id;
    }
    for (const auto& [id, toolbar] : Ja().toolbars)
        EXPECT_NE(s_english.FindToolbar(id), nullptr) << id;
    // A language whose texts do not match a dialog's layout loses that dialog.
    EXPECT_EQ(Ja().dialogs.size(), DialogLayoutCount());
    // The loop below starts from the Japanese dialogs and could not notice one lost from both
    // languages; the layout count does.
    EXPECT_EQ(En().dialogs.size(), DialogLayoutCount());
    for (const auto& [id, dialog] : Ja().dialogs) {
        const DialogTemplate* english = s_english.FindDialog(id);
        ASSERT_NE(english, nullptr) << id;
        // The controls are compared by index, so the sizes must agree before the loop reads the
        // English ones.
        ASSERT_EQ(english->controls.size(), dialog.controls.size()) << id;
        for (size_t i = 0; i < dialog.controls.size(); ++i) {
            EXPECT_EQ(english->controls[i].id, dialog.controls[i].id) << id << " " << i;
            EXPECT_EQ(english->controls[i].kind, dialog.controls[i].kind) << id << " " << i;
        }
    }
}

// The start-up offer to fetch every web thumbnail may promise a later run only while
// some menu carries a command that makes them.
TEST_F(ResourceTablesTest, WebThumbnailOfferPromisesNoLaterRunWithoutAMenuCommand)
{
    ASSERT_TRUE(s_englishLoaded);
    // Either command would make the promise true. Searching the Japanese menus is enough here,
    // because another test holds the English ones to the same commands.
    const std::set<int> webThumbnailCommands = {kCmdMakeWebThumbnails, kCmdRegenerateAllWebThumbnails};
    bool inAMenu = false;
    for (const auto& [id, menu] : Ja().menus)
        for (int command : MenuCommands(menu))
            inAMenu = inAMenu || webThumbnailCommands.count(command);
    // With such a command in a menu the wording is allowed, so there is nothing left to check.
    if (inAMenu)
        GTEST_SKIP() << "a menu offers the command";
    // The phrase is converted first, because the stored text is CP932 and the UTF-8 bytes would
    // not be found in it even if the promise were there.
    EXPECT_EQ(Ja().strings.at(62033).find(Cp932("いつでも")), std::string::npos);
    EXPECT_EQ(En().strings.at(62033).find("any time"), std::string::npos);
}
