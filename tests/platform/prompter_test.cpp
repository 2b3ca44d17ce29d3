/*
 * Covers the global prompter, prompts posted to the event loop, and the conversion of filter
 * strings to Qt name filters. A ScriptedPrompter replaces the global one for its lifetime, records
 * the messages and returns scripted answers, so no window opens.
 */
#include "platform/dialog_prompter.h"
#include "platform/prompter.h"

#include "tests/support/scripted_prompter.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include "tests/support/case_name.h"

namespace {

TEST(Prompter, ScriptedPrompterIsInForceWhileItLives)
{
    Prompts* before = &Prompter();
    {
        ScriptedPrompter prompter;
        EXPECT_EQ(&Prompter(), &prompter);
        prompter.AnswerButton(kIdYes);
        EXPECT_TRUE(Prompter().AskYesNo("\x8f\xc1\x82\xb5\x82\xdc\x82\xb7\x82\xa9?"));
        // The one scripted answer is used up by the question before, so this one comes back as
        // cancel.
        EXPECT_EQ(Prompter().AskYesNoCancel("again?"), kIdCancel);
        EXPECT_EQ(prompter.Messages(), (std::vector<std::string>{"\x8f\xc1\x82\xb5\x82\xdc\x82\xb7\x82\xa9?", "again?"}));
    }
    EXPECT_EQ(&Prompter(), before);
}

TEST(Prompter, PostedPromptWaitsForTheEventLoop)
{
    ScriptedPrompter prompter;
    PostPrompt([] { Prompter().Error("Add URL Error:x"); });
    // Nothing may be recorded until processEvents runs the posted call.
    EXPECT_TRUE(prompter.Records().empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Add URL Error:x"});
}

struct FilterCase {
    const char* filter;
    QStringList expected;
    friend void PrintTo(const FilterCase& c, std::ostream* os) { case_name::PrintText(c.filter, os); }
};

class NameFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(NameFilterTest, BecomesQtNameFilters)
{
    EXPECT_EQ(NameFiltersFromPairs(GetParam().filter), GetParam().expected);
}

// Label and pattern alternate between bars. The pattern in the label is replaced by the real one,
// *.* becomes *, semicolons become spaces, and a closing double bar adds no empty filter.
INSTANTIATE_TEST_SUITE_P(Filters, NameFilterTest, ::testing::Values(
    FilterCase{"CSV File(*.csv)|*.csv|All(*.*)|*.*",
               {QStringLiteral("CSV File (*.csv)"), QStringLiteral("All (*)")}},
    FilterCase{"\x8e\xc0\x8d\x73\x83\x74\x83\x40\x83\x43\x83\x8b(*.exe)|*.exe|\x91\x53\x82\xc4(*.*)|*.*||",
               {QStringLiteral(u"実行ファイル (*.exe)"), QStringLiteral(u"全て (*)")}},
    FilterCase{"Pictures|*.jpg;*.png", {QStringLiteral("Pictures (*.jpg *.png)")}},
    FilterCase{"", {}}));

}  // namespace
