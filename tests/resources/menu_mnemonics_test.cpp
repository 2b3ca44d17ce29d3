// The English menus' and dialogs' mnemonics: an English reader expects the underlined
// letter inside the words ("&Search View"), not the Japanese bracket after them
// ("Search View(&Q)"), and a letter two items of one popup, or two controls of one
// dialog, share no longer picks either at one press.
#include "resources/menu_layouts.h"
#include "resources/tables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

struct EnglishMenu {
    int id;
    Menu menu;
    friend void PrintTo(const EnglishMenu& m, std::ostream* os) { *os << m.id; }
};

std::vector<EnglishMenu> AllEnglishMenus()
{
    std::vector<EnglishMenu> menus;
    for (auto& [id, menu] : EnglishMenus())
        menus.push_back({id, menu});
    return menus;
}

// The words of an item as the menu shows them: without the key after the tab and
// without the "..." that says a dialog follows.
std::string Words(const std::string& text)
{
    std::string words = text.substr(0, text.find('\t'));
    if (words.size() >= 3 && words.compare(words.size() - 3, 3, "...") == 0)
        words.resize(words.size() - 3);
    return words;
}

// The lower-cased letter after a single "&", or 0; "&&" is a plain ampersand.
char Mnemonic(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return char(std::tolower(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return 0;
}

bool EndsInBracketedKey(const std::string& words)
{
    static const std::regex bracketed(R"(\(&?[A-Za-z0-9]\)\s*$)");
    return std::regex_search(words, bracketed);
}

void CheckPopup(const std::vector<MenuItem>& items, const std::string& path)
{
    std::map<char, std::string> taken;
    for (const MenuItem& item : items) {
        if (item.kind == MenuItemKind::Separator)
            continue;
        EXPECT_FALSE(EndsInBracketedKey(Words(item.text))) << path << " > " << item.text;
        if (char letter = Mnemonic(item.text)) {
            auto [it, fresh] = taken.emplace(letter, item.text);
            EXPECT_TRUE(fresh) << path << ": \"" << it->second << "\" and \"" << item.text << "\" share '" << letter << "'";
        }
        if (item.kind == MenuItemKind::Popup)
            CheckPopup(item.items, path + " > " + item.text);
    }
}

class EnglishMnemonicTest : public ::testing::TestWithParam<EnglishMenu> {};

struct EnglishDialog {
    int id;
    DialogTemplate dialog;
    friend void PrintTo(const EnglishDialog& d, std::ostream* os) { *os << d.id; }
};

std::vector<EnglishDialog> AllEnglishDialogs()
{
    std::vector<EnglishDialog> dialogs;
    for (auto& [id, dialog] : EnglishDialogs())
        dialogs.push_back({id, dialog});
    return dialogs;
}

bool IsButton(ControlClass kind)
{
    return kind == ControlClass::PushButton || kind == ControlClass::CheckBox || kind == ControlClass::RadioButton;
}
class EnglishDialogMnemonicTest : public ::testing::TestWithParam<EnglishDialog> {};

}  // namespace

TEST_P(EnglishMnemonicTest, MarksALetterOfTheWordsOncePerPopup)
{
    CheckPopup(GetParam().menu.items, std::to_string(GetParam().id));
}

INSTANTIATE_TEST_SUITE_P(EveryMenu, EnglishMnemonicTest, ::testing::ValuesIn(AllEnglishMenus()),
                         [](const auto& info) { return "Menu" + std::to_string(info.param.id); });

// Buttons and group boxes take their letter as a key; a static text shows its "&"
// stripped, so it marks none.
TEST_P(EnglishDialogMnemonicTest, ButtonsMarkALetterOfTheirWordsOncePerDialog)
{
    const DialogTemplate& dialog = GetParam().dialog;
    std::map<char, std::string> taken;
    for (const DialogControl& control : dialog.controls) {
        if (!IsButton(control.kind) && control.kind != ControlClass::GroupBox)
            continue;
        EXPECT_FALSE(EndsInBracketedKey(Words(control.text))) << dialog.caption << ": " << control.text;
        if (char letter = Mnemonic(control.text)) {
            auto [it, fresh] = taken.emplace(letter, control.text);
            EXPECT_TRUE(fresh) << dialog.caption << ": \"" << it->second << "\" and \"" << control.text
                               << "\" share '" << letter << "'";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, EnglishDialogMnemonicTest, ::testing::ValuesIn(AllEnglishDialogs()),
                         [](const auto& info) { return "Dialog" + std::to_string(info.param.id); });
