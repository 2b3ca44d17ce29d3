#include "common/ui_strings.h"

#include "platform/codepage.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"

#include <gtest/gtest.h>

namespace {

TEST(UiStrings, EmptyUntilLoadedThenFromTheCurrentResources)
{
    EXPECT_EQ(UiString(62065), "");
    InstallBuiltInResources();
    LoadUiStrings();
    InitWeekdayNames();

    EXPECT_EQ(UiString(62000), ToCp932(QString::fromUtf8("日")));
    EXPECT_EQ(UiString(62067), " \x81\xa1");
    EXPECT_EQ(UiString(62074), "");  // an id without a text
    EXPECT_EQ(UiString(62250), "");  // an id without a global
    EXPECT_EQ(UiString(61999), "");
    EXPECT_EQ(UiString(62300), "");
    // The program's own messages, read by the same call.
    EXPECT_EQ(UiString(63340), CurrentResources().String(63340));
    EXPECT_NE(UiString(63340), "");
    EXPECT_EQ(UiString(64000), "");
    EXPECT_EQ(WeekdayNames[0], " ");
    EXPECT_EQ(WeekdayNames[1], UiString(62000));
    EXPECT_EQ(WeekdayNames[7], ToCp932(QString::fromUtf8("土")));
}

}  // namespace
