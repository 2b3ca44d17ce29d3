/*
 * Checks the header text that FormatGroupLabel gives a group of pictures for each kind of
 * separator, and the time spans that TimeGroupSpanOf says share one header. Japanese labels are
 * expected in CP932, while the tables hold them in UTF-8 and convert them for the comparison. Time
 * labels follow the local calendar, so the tests set the process time zone before they format
 * anything. The span tests use the labels themselves as the reference: each sampled second inside
 * a span must format to the same header.
 */
#include "picture_view/group_label.h"

#include "common/ui_strings.h"
#include "platform/codepage.h"
#include "resources/builtin_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

constexpr int32_t kTuesday = 1110894330;         // 2005-03-15 13:45:30 UTC
constexpr int32_t kSundayStart = 1110672000;     // 2005-03-13 00:00:00 UTC
constexpr int32_t kSaturdayEnd = 1111276799;     // 2005-03-19 23:59:59 UTC

// The zone belongs to the whole process and stays set after a test ends. localtime and its
// relatives pick up the changed variable reliably only after tzset.
void PinTimeZone(const char* zone)
{
    setenv("TZ", zone, 1);
    tzset();
}

class GroupLabelEnvironment : public ::testing::Test {
protected:
    // Runs once for each suite derived from this class, so these calls are repeated within one
    // process. The resources are installed first, before the strings and weekday names are set up.
    static void SetUpTestSuite()
    {
        InstallBuiltInResources();
        LoadUiStrings();
        InitWeekdayNames();
    }
    // Returns to UTC before each test, since an earlier one may have left another zone behind.
    void SetUp() override { PinTimeZone("UTC"); }
};

PictureRecord SampleRecord()
{
    PictureRecord record;
    record.entry.time = kTuesday;
    record.SetStars(3);
    record.entry.fileSize = 150;
    record.entry.sourceWidth = 1600;
    record.entry.sourceHeight = 1200;
    record.entry.openCount = 7;
    record.path = "Travel\\2005\\beach.url";
    record.url = "http://www.example.com/a/b.html";
    return record;
}

struct LabelCase {
    int kind;
    const char* japanese;  // UTF-8
    const char* english;
    const char* note = nullptr;  // tells apart rows whose kind has the same value
    friend void PrintTo(const LabelCase& c, std::ostream* os)
    {
        *os << "kind " << c.kind;
        if (c.note != nullptr)
            *os << ' ' << c.note;
    }
};

class GroupLabelTable : public GroupLabelEnvironment, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(GroupLabelTable, FormatsTheSeparatorInBothLanguages)
{
    const LabelCase& row = GetParam();
    EXPECT_EQ(FormatGroupLabel(SampleRecord(), row.kind, false), Utf8ToCp932(row.japanese));
    EXPECT_EQ(FormatGroupLabel(SampleRecord(), row.kind, true), row.english);
}

// A kind that matches no separator, such as 99, gives an empty label rather than an error.
INSTANTIATE_TEST_SUITE_P(AllKinds, GroupLabelTable, ::testing::Values(
    LabelCase{kSeparatorYear, "2005", "2005"},
    LabelCase{kSeparatorMonth, "2005.3", "03.2005"},
    LabelCase{kSeparatorDay, "2005.3.15(火)", "03.15.2005"},
    LabelCase{kSeparatorWeek, "2005.3.13(日)-2005.3.19(土)", "03 13 2005 - 03.19.2005"},
    LabelCase{kSeparatorHour, "2005.3.15(火) 13:00-13:59", "13 03.15.2005"},
    LabelCase{kSeparatorRating, "★★★", "***"},
    LabelCase{kSeparatorFileSize, "100 Bytes", "100 Bytes"},
    LabelCase{kSeparatorPixelSize, "1.9 MPixel", "1.9 MPixel"},
    LabelCase{kSeparatorFormat, "URL", "URL"},
    LabelCase{kSeparatorOpenCount, "Counts: 7", "Counts: 7"},
    LabelCase{kSeparatorAspect, "Aspect Ratio: 1.333333", "Aspect Ratio: 1.333333"},
    LabelCase{kSeparatorFolder, "2005", "2005"},
    LabelCase{kSeparatorUrl, "www.example.com", "www.example.com"},
    LabelCase{1, "2005.3", "03.2005", "as a plain number"},
    LabelCase{99, "", ""}));

struct SizeCase {
    uint32_t bytes;
    const char* label;
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.bytes << " bytes"; }
};

class FileSizeLabelTable : public GroupLabelEnvironment, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FileSizeLabelTable, StepsBySizeRange)
{
    PictureRecord record = SampleRecord();
    record.entry.fileSize = GetParam().bytes;
    EXPECT_EQ(FormatGroupLabel(record, kSeparatorFileSize, true), GetParam().label);
}

// Sizes are rounded down within their range: below 100 to tens, up to 1024 to hundreds, so the
// sample's 150 reads 100. Up to 1048576 they are whole KBytes cut to tens: 1025 bytes are 1 KByte
// and read 0, and 1048576 bytes are 1024 and read 1020. Both upper limits belong to the lower
// range; one byte more changes the unit.
INSTANTIATE_TEST_SUITE_P(Ranges, FileSizeLabelTable, ::testing::Values(
    SizeCase{0, "  0 Bytes"},
    SizeCase{99, " 90 Bytes"},
    SizeCase{100, "100 Bytes"},
    SizeCase{1024, "1000 Bytes"},
    SizeCase{1025, "0 KBytes"},
    SizeCase{10240, "10 KBytes"},
    SizeCase{1048576, "1020 KBytes"},
    SizeCase{1048577, "1.0 MBytes"},
    SizeCase{5 * 1048576, "5.0 MBytes"}));

TEST_F(GroupLabelEnvironment, AWeekRunsFromSundayMidnightToSaturdayNight)
{
    PictureRecord first = SampleRecord();
    first.entry.time = kSundayStart;
    PictureRecord last = SampleRecord();
    last.entry.time = kSaturdayEnd;
    PictureRecord next = SampleRecord();
    // One second after Saturday 23:59:59 is Sunday midnight, which opens the next week.
    next.entry.time = kSaturdayEnd + 1;

    const std::string week = FormatGroupLabel(first, kSeparatorWeek, false);
    EXPECT_EQ(week, Utf8ToCp932("2005.3.13(日)-2005.3.19(土)"));
    EXPECT_EQ(FormatGroupLabel(last, kSeparatorWeek, false), week);
    EXPECT_EQ(FormatGroupLabel(next, kSeparatorWeek, false), Utf8ToCp932("2005.3.20(日)-2005.3.26(土)"));
}

// Summer time began on Sunday 27 March 2005 in this zone; the weeks on both sides of
// the change still run Sunday to Saturday by the local calendar.
TEST_F(GroupLabelEnvironment, AWeekStaysSundayToSaturdayAcrossSummerTime)
{
    // Clocks here are one hour ahead of UTC and two from the last Sunday in March, so the week
    // from 27 March has a day of 23 hours.
    PinTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
    PictureRecord monday = SampleRecord();
    monday.entry.time = 1112011200;  // 2005-03-28 14:00 local
    PictureRecord sunday = SampleRecord();
    // In UTC this is still Saturday 22:30, so a week worked out in UTC would put it in the group
    // before.
    sunday.entry.time = 1112481000;  // 2005-04-03 00:30 local

    EXPECT_EQ(FormatGroupLabel(monday, kSeparatorWeek, false), Utf8ToCp932("2005.3.27(日)-2005.4.2(土)"));
    EXPECT_EQ(FormatGroupLabel(sunday, kSeparatorWeek, false), Utf8ToCp932("2005.4.3(日)-2005.4.9(土)"));
    EXPECT_EQ(FormatGroupLabel(sunday, kSeparatorHour, true), "00 04.03.2005");
}

TEST_F(GroupLabelEnvironment, PathsAndUrlsWithoutTheirSeparators)
{
    PictureRecord record = SampleRecord();
    // With no backslash in the path there is no folder to name, and the label is ROOT. A URL
    // without // is shown whole, and a host with no slash after it runs to the end of the text.
    record.path = "beach.url";
    record.url = "about:blank";
    EXPECT_EQ(FormatGroupLabel(record, kSeparatorFolder, false), "ROOT");
    EXPECT_EQ(FormatGroupLabel(record, kSeparatorUrl, false), "about:blank");

    record.url = "http://host.example.com";
    EXPECT_EQ(FormatGroupLabel(record, kSeparatorUrl, false), "host.example.com");
}

TEST_F(GroupLabelEnvironment, FormatAndAspectOfOddRecords)
{
    PictureRecord record = SampleRecord();
    record.path = "\x83\x41\x83\x5c";  // two double-byte characters: the last three bytes start mid-character
    // A height of 0 gives a ratio of 0 instead of a division by zero.
    record.entry.sourceHeight = 0;
    EXPECT_EQ(FormatGroupLabel(record, kSeparatorFormat, false), "\x83\x5c") << "no half character";
    EXPECT_EQ(FormatGroupLabel(record, kSeparatorAspect, false), "Aspect Ratio: 0.000000");

    // A path shorter than three bytes is used whole, in upper case.
    record.path = "ab";
    EXPECT_EQ(FormatGroupLabel(record, kSeparatorFormat, false), "AB");
}

}  // namespace

// A span that holds a time of another header would merge two groups; one shorter
// than its header's times only costs a label more. The zones below change their
// clocks at midnight, by half an hour, or not at all.
struct SpanCase {
    const char* zone;
    int32_t around;  // a change of the clock in that zone
    friend void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.zone; }
};
class TimeGroupSpanTable : public GroupLabelEnvironment, public ::testing::WithParamInterface<SpanCase> {};

TEST_P(TimeGroupSpanTable, EveryTimeInASpanHasItsHeader)
{
    PinTimeZone(GetParam().zone);
    PictureRecord record;
    // Changes only the time of the one shared record, so two labels can differ only because of the
    // time.
    auto label = [&record](int64_t time, int kind) {
        record.entry.time = int32_t(time);
        return FormatGroupLabel(record, kind, true);
    };
    for (int kind : {kSeparatorYear, kSeparatorMonth, kSeparatorDay, kSeparatorWeek, kSeparatorHour}) {
        // Covers two days on either side of the clock change. As 1234 does not divide 3600, the
        // samples fall on different minutes of the hour.
        for (int64_t time = GetParam().around - 2 * 86400; time < GetParam().around + 2 * 86400; time += 1234) {
            TimeGroupSpan span;
            // Having no span is an accepted answer; only spans that are given are checked.
            if (!TimeGroupSpanOf(int32_t(time), kind, span))
                continue;
            ASSERT_TRUE(span.Holds(time)) << kind << " at " << time;
            const std::string header = label(time, kind);
            // Takes about 4000 samples per span: a year is checked every 7884 seconds, while for
            // an hour the division gives 0 and the step is raised to 1. Without that minimum the
            // loop would not end.
            const int64_t step = std::max<int64_t>(1, (span.end - span.begin) / 4000);
            for (int64_t inside = span.begin; inside < span.end; inside += step)
                ASSERT_EQ(label(inside, kind), header) << kind << " at " << time << ", inside " << inside;
            // The end is exclusive, and the steps may jump over the last second, so it is checked
            // separately.
            EXPECT_EQ(label(span.end - 1, kind), header);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, TimeGroupSpanTable, ::testing::Values(
    SpanCase{"UTC", 1110894330},
    SpanCase{"Europe/Berlin", 1111885200},         // 2005-03-27, summer time starts at 02:00
    SpanCase{"Europe/Berlin", 1130634000},         // 2005-10-30, the hour 02:00 comes twice
    SpanCase{"America/Sao_Paulo", 1540692000},     // 2018-11-04, midnight is skipped
    SpanCase{"America/Sao_Paulo", 1550368800},     // 2019-02-17, the clock falls back at midnight
    SpanCase{"Australia/Lord_Howe", 1554559200})); // 2019-04-07, half an hour back at 02:00

// Such groups do not depend on the time, so there is no range of times to report for them.
TEST_F(GroupLabelEnvironment, SeparatorsNotByTimeHaveNoSpan)
{
    TimeGroupSpan span;
    for (int kind : {kSeparatorRating, kSeparatorFileSize, kSeparatorFolder, kSeparatorUrl})
        EXPECT_FALSE(TimeGroupSpanOf(kTuesday, kind, span)) << kind;
}
