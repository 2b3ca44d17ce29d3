/*
 * Drives BrowseForFolder with scripted answers, then checks its return value, the path and what
 * the prompter recorded.
 */
#include "common/window_helpers.h"

#include "tests/support/scripted_prompter.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowseForFolder, ChosenFolderIsStored)
{
    ScriptedPrompter prompter;
    prompter.AnswerPath("\\home\\user\\Favorites");
    std::string path = "\\start";
    EXPECT_TRUE(BrowseForFolder(&path, "\\start", "\x8e\xe6\x82\xe8\x8d\x9e\x82\xdd"));
    EXPECT_EQ(path, "\\home\\user\\Favorites");
    ASSERT_EQ(prompter.Records().size(), 1u);
    EXPECT_EQ(prompter.Records()[0].text, "\x8e\xe6\x82\xe8\x8d\x9e\x82\xdd");
    EXPECT_EQ(prompter.Records()[0].caption, "\\start");
}

TEST(BrowseForFolder, CancelLeavesThePathAsItWas)
{
    ScriptedPrompter prompter;
    prompter.AnswerCancel();
    std::string path = "\\start";
    // The start folder is separate from the path: all 400 characters must reach the prompter
    // uncut, while cancelling must not copy them into the path.
    EXPECT_FALSE(BrowseForFolder(&path, std::string(400, 'a'), "title"));
    EXPECT_EQ(path, "\\start");
    EXPECT_EQ(prompter.Records()[0].caption, std::string(400, 'a'));
}

}  // namespace
