#include "picture_view/paint_prompt_guard.h"
#include "tests/support/scripted_prompter.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// A message met while painting waits for the event loop; a question gets the
// cancelling answer at once, since nobody can be asked mid-paint.
TEST(PaintPromptGuard, DefersMessagesAndRefusesQuestionsUntilThePaintEnds)
{
    ScriptedPrompter prompts;
    prompts.AnswerButton(kIdYes);  // not taken by the questions asked mid-paint
    {
        PaintPromptGuard guard;
        EXPECT_EQ(&Prompter(), &guard);
        Prompter().Error("GetData ReadError");
        EXPECT_FALSE(Prompter().AskYesNo("Replace?"));
        EXPECT_EQ(Prompter().AskYesNoCancel("Save?"), kIdCancel);
    }
    EXPECT_EQ(&Prompter(), &prompts);
    EXPECT_TRUE(prompts.Records().empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.Messages(), std::vector<std::string>{"GetData ReadError"});
    EXPECT_EQ(prompts.Records()[0].icon, PromptIcon::kError);
}

}  // namespace
