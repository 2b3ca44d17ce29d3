/*
 * Checks the decisions behind the address box without a window: whether typed text is an address
 * or a search, what the go button then shows, which lines enter the history, and how an address
 * without a scheme is completed. Each test calls plain functions on strings, and the only state is
 * the history vector that one test passes in. Texts are CP932 bytes, so double-byte characters
 * appear as hex escapes.
 */
#include "browser/search_services.h"

#include <gtest/gtest.h>

#include <vector>
#include "tests/support/case_name.h"

namespace {

struct InputCase {
    const char* text;
    AddressInput kind;
    friend void PrintTo(const InputCase& c, std::ostream* os) { case_name::PrintText(c.text, os); }
};

class AddressInputTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(AddressInputTest, TellsAnAddressFromASearch)
{
    EXPECT_EQ(ClassifyAddressInput(GetParam().text), GetParam().kind) << GetParam().text;
}

// A lone "." or a lone blank is still a search, so the dot and the leading blank count only with
// more text around them. A colon is enough for an address, as in "host:8080". The literal with
// 0x7f is split in two because the "a" after it would otherwise be read as a further hex digit.
INSTANTIATE_TEST_SUITE_P(Texts, AddressInputTest, ::testing::Values(
    InputCase{"", AddressInput::kSearch},
    InputCase{"a", AddressInput::kSearch},
    InputCase{".", AddressInput::kSearch},
    InputCase{" ", AddressInput::kSearch},
    InputCase{"lorix", AddressInput::kSearch},
    InputCase{"two words", AddressInput::kSearch},
    InputCase{"www.example.com", AddressInput::kAddress},
    InputCase{"host:8080", AddressInput::kAddress},
    InputCase{"http://example.com/", AddressInput::kAddress},
    // "漢字.txt": a double-byte character first is a search even with a dot.
    InputCase{"\x8a\xbf\x8e\x9a.txt", AddressInput::kSearch},
    // A lead byte without a trail byte after it is no character: the dot decides.
    InputCase{"\x8a\x7f" "a.b", AddressInput::kAddress},
    // A leading blank keeps the rest literal, dot or not.
    InputCase{" intranet", AddressInput::kLiteralAddress},
    InputCase{" \x8a\xbf.jp", AddressInput::kLiteralAddress}));

struct GoCase {
    const char* text;
    const char* current;
    int label;
    GoMode mode;
    friend void PrintTo(const GoCase& c, std::ostream* os) { case_name::PrintText(c.text, os); *os << " on "; case_name::PrintText(c.current, os); }
};

class GoButtonTest : public ::testing::TestWithParam<GoCase> {};

TEST_P(GoButtonTest, LabelAndColourFollowTheText)
{
    const GoButtonState state = GoButtonFor(GetParam().text, GetParam().current);
    EXPECT_EQ(state.labelId, GetParam().label) << GetParam().text;
    EXPECT_EQ(state.mode, GetParam().mode) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, GoButtonTest, ::testing::Values(
    GoCase{"lorix", "about:blank", 62025, kGoSearch},
    GoCase{"example.com", "about:blank", 62026, kGoAddress},
    GoCase{"https://example.com/", "about:blank", 62026, kGoSecureAddress},
    GoCase{"HTTPS://example.com/", "about:blank", 62026, kGoAddress},
    GoCase{"http://example.com/", "http://example.com/", 62024, kGoAddress},
    GoCase{"https://example.com/", "https://example.com/", 62024, kGoSecureAddress},
    // A search never reads as the page it is on.
    GoCase{"lorix", "lorix", 62025, kGoSearch}));

TEST(AddressHistoryTest, NewLinesGoOnTopAndAnEqualLineIsNotAddedTwice)
{
    std::vector<std::string> history{"b.example.com"};
    EXPECT_TRUE(AddHistoryLine(history, "a.example.com"));
    // A line already present is refused and keeps its place: "b.example.com" is still last in the
    // final list.
    EXPECT_FALSE(AddHistoryLine(history, "b.example.com"));
    // The list compares letters without case.
    EXPECT_FALSE(AddHistoryLine(history, "A.Example.com"));
    // The leading blank makes this a different line, just as it changes the kind of an address
    // above.
    EXPECT_TRUE(AddHistoryLine(history, " a.example.com"));
    EXPECT_EQ(history, (std::vector<std::string>{" a.example.com", "a.example.com", "b.example.com"}));
}

// The scheme must start at the first character, so neither a later "javascript:" nor one after a
// blank counts.
TEST(AddressHistoryTest, ScriptAddressesAreKnownByTheirScheme)
{
    EXPECT_TRUE(IsScriptAddress("javascript:alert(1)"));
    EXPECT_FALSE(IsScriptAddress("http://example.com/javascript:"));
    EXPECT_FALSE(IsScriptAddress(" javascript:"));
}

TEST(TypedAddressTest, AnAddressWithoutASchemeIsAWebAddress)
{
    struct Case {
        const char* typed;
        const char* url;
    };
    for (const Case& c : {Case{"www.example.com", "http://www.example.com"},
                          Case{"127.0.0.1:8080/a.html", "http://127.0.0.1:8080/a.html"},
                          Case{"https://example.com/", "https://example.com/"},
                          Case{"ftp://example.com/", "ftp://example.com/"},
                          Case{"about:blank", "about:blank"},
                          Case{"javascript:void(0)", "javascript:void(0)"}})
        EXPECT_EQ(CompleteTypedAddress(c.typed), c.url) << c.typed;
}

}  // namespace
