/*
 * Checks how FormatTime expands percent codes from two given times and an extra text, and that
 * FormatCurrentTime yields text of the same shape. The fixture sets one global weekday name for
 * the length of each test, so the results do not depend on loaded resources.
 */
#include "common/time_format.h"

#include "common/ui_strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FormatTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Entry 0 is no weekday, so a day sits at tm_wday + 1: Tuesday, 2, is at index 3. The
        // table is global, so the old name is kept for TearDown to put back.
        saved_ = WeekdayNames[3];
        WeekdayNames[3] = "\x89\xce";  // 火, Tuesday
    }
    void TearDown() override { WeekdayNames[3] = saved_; }

    static std::tm Time(int year, int month, int day, int hour, int minute, int second, int weekday)
    {
        std::tm time{};
        time.tm_year = year - 1900;
        time.tm_mon = month - 1;
        time.tm_mday = day;
        time.tm_hour = hour;
        time.tm_min = minute;
        time.tm_sec = second;
        // Taken from the caller, since nothing here works it out from the date. Sunday is 0.
        time.tm_wday = weekday;
        return time;
    }

    std::string saved_;
};

TEST_F(FormatTimeTest, ExpandsEveryCode)
{
    const std::tm time = Time(2007, 3, 6, 9, 5, 7, 2);        // a Tuesday
    const std::tm second = Time(1999, 12, 31, 23, 59, 58, 5);  // a Friday
    struct Case { const char* format; const char* extra; std::string text; } cases[] = {
        {"%Y-%m-%d %H:%M:%S", "", "2007-03-06 09:05:07"},
        {"%y%m%d(%w)", "", "070306(Tue)"},
        {"%W", "", "\x89\xce"},
        {"100%%", "", "100%"},
        {"[%o]", "tag", "[tag]tag"},               // the extra text is appended as well
        {"%aY/%am/%ad %aw", "", "1999/12/31 Fri"},  // %a takes the second time
        {"%ao|%o", "x", "|xx"},                    // the second time has no extra text
        {"%q %", "", "%q %"},                      // unknown codes and a final % stay as written
        {"\x95\x5c%H", "", "\x95\x5c" "09"},
    };
    for (auto& c : cases)
        EXPECT_EQ(FormatTime(c.format, time, second, c.extra), c.text) << c.format;
}

TEST_F(FormatTimeTest, CurrentTimeHasTheFormatsShape)
{
    // The clock's value is unknown, so only length and dashes are checked.
    std::string text = FormatCurrentTime("%Y-%m-%d", "");
    ASSERT_EQ(text.size(), 10u);
    EXPECT_EQ(text[4], '-');
    EXPECT_EQ(text[7], '-');
}

}  // namespace
