// Sort keys with their tie-breaks, the skip rule and the lookups over the orders.
#include "common/sjis_text.h"
#include "tests/library/library_fixture.h"
#include "tests/support/case_name.h"

#include <algorithm>
#include <random>

namespace {

struct SortItem {
    const char* path;
    int32_t time;
    float dayOffset;
    uint16_t openCount;
    int stars;
    uint32_t fileSize;
    uint16_t width, height;
    const char* title;
    const char* url;
    uint32_t similarity;
};

// Every single-key order is free of ties, so unstable sorts have one answer; the
// open-count and rating orders tie p, t and r, which their time tie-break settles.
const SortItem kItems[] = {
    {"B\\p.jpg", 300, 0, 2, 3, 500, 10, 10, "beta", "http://b/", 30},
    {"a\\q.bmp", 100, 0, 5, 5, 100, 20, 10, "alpha", "http://a/", 10},
    {"b\\r.png", 200, 0, 2, 3, 300, 10, 40, "Alpha", "http://r/", 35},
    {"a\\s.gif", 400, 0, 0, 0, 900, 0, 0, "gamma", "HTTP://c/", 20},
    {"c\\t.jpeg", 250, -1, 2, 3, 700, 30, 45, "delta", "http://d/", 40},
};

class SortTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        for (const SortItem& item : kItems)
            AddTiny(item);
    }

    void AddTiny(const SortItem& item)
    {
        PictureRecord record = MakeRecord(item.path, item.time);
        record.entry.dayOffset = item.dayOffset;
        record.entry.openCount = item.openCount;
        record.SetStars(item.stars);
        record.entry.fileSize = item.fileSize;
        record.entry.sourceWidth = item.width;
        record.entry.sourceHeight = item.height;
        record.title = item.title;
        record.url = item.url;
        const uint8_t payload[1] = {0};
        ASSERT_TRUE(db->Add(item.path, payload, record, item.width, item.height, 128, 128, -1, false));
        db->SetSimilarityKey(db->Count() - 1, item.similarity);
    }

    // The one-letter names of the items in list order.
    std::string Order() const
    {
        std::string names;
        for (int i = 0; i < db->Count(); ++i)
            names += db->Record(i).FilePart()[0];
        return names;
    }
};

struct SortCase {
    const char* name;
    std::function<bool(PictureDb&)> sort;
    const char* order;
    friend void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }
};

class SortKeyTest : public SortTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortKeyTest, OrdersTheList)
{
    EXPECT_TRUE(GetParam().sort(*db));
    EXPECT_EQ(Order(), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Keys, SortKeyTest, ::testing::Values(
    SortCase{"Date", [](PictureDb& d) { return d.SortByDateIfNeeded(); }, "tqrps"},
    SortCase{"Time", [](PictureDb& d) { return d.SortByTimeIfNeeded(); }, "qrtps"},
    SortCase{"Path", [](PictureDb& d) { return d.SortByPath(); }, "qsprt"},
    SortCase{"OpenCountDescending", [](PictureDb& d) { return d.SortByOpenCount(true); }, "qptrs"},
    SortCase{"OpenCountAscending", [](PictureDb& d) { return d.SortByOpenCount(false); }, "sptrq"},
    SortCase{"Newest", [](PictureDb& d) { return d.SortByNewestIfNeeded(); }, "sptrq"},
    SortCase{"Similarity", [](PictureDb& d) { return d.SortBySimilarity(); }, "qsprt"},
    SortCase{"StarsDescending", [](PictureDb& d) { return d.SortByStars(true); }, "qptrs"},
    SortCase{"StarsAscending", [](PictureDb& d) { return d.SortByStars(false); }, "sptrq"},
    SortCase{"FileSizeDescending", [](PictureDb& d) { return d.SortByFileSize(true); }, "stprq"},
    SortCase{"FileSizeAscending", [](PictureDb& d) { return d.SortByFileSize(false); }, "qrpts"},
    SortCase{"PixelsDescending", [](PictureDb& d) { return d.SortByPixels(true); }, "trqps"},
    SortCase{"ExtensionAscending", [](PictureDb& d) { return d.SortByExtension(true); }, "qsptr"},
    SortCase{"ExtensionDescending", [](PictureDb& d) { return d.SortByExtension(false); }, "rtpsq"},
    SortCase{"AspectDescending", [](PictureDb& d) { return d.SortByAspect(true); }, "rtpqs"},  // s has no size: 0
    SortCase{"FolderTitleAscending", [](PictureDb& d) { return d.SortByFolderTitle(true); }, "qsrpt"},
    SortCase{"FolderTitleDescending", [](PictureDb& d) { return d.SortByFolderTitle(false); }, "tprsq"},
    SortCase{"UrlAscending", [](PictureDb& d) { return d.SortByUrl(true); }, "sqptr"},
    SortCase{"UrlDescending", [](PictureDb& d) { return d.SortByUrl(false); }, "rtpqs"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SortTest, TiesOfCountAndTimeKeepThePreviousOrder)
{
    AddTiny({"c\\u.jpg", 250, -0.5f, 2, 3, 800, 5, 1, "e", "http://e/", 50});
    db->SortByPath();
    ASSERT_EQ(Order(), "qsprtu");
    EXPECT_TRUE(db->SortByStars(true));
    EXPECT_EQ(Order(), "qpturs");
    db->SortByUrl(false);  // u before t now
    EXPECT_TRUE(db->SortByOpenCount(true));
    EXPECT_EQ(Order(), "qputrs");
}

TEST_F(SortTest, SkipRule)
{
    EXPECT_TRUE(db->SortByPath());
    EXPECT_FALSE(db->SortByPath());
    db->SetDirty();
    EXPECT_TRUE(db->SortByPath());

    EXPECT_TRUE(db->SortByFileSize(true));
    EXPECT_FALSE(db->SortByFileSize(false));  // one key for both directions
    EXPECT_EQ(Order(), "stprq");

    EXPECT_TRUE(db->SortByFolderTitle(false));
    EXPECT_TRUE(db->SortByFolderTitle(true));  // 12 and 14 differ
    EXPECT_EQ(Order(), "qsrpt");

    EXPECT_TRUE(db->SortByDate());
    EXPECT_TRUE(db->SortByDate());  // always sorts

    AddTiny({"0.url", 1, 0, 0, 0, 0, 1, 1, "", "", 0});
    EXPECT_TRUE(db->IsOrderStale());
    EXPECT_TRUE(db->SortByDateIfNeeded());
}

// The rest is never listed: what lies behind the matches stays, and the records the
// matches push out take the places the matches left.
TEST_F(SortTest, MatchesFirstLeavesTheRestInPlace)
{
    db->SortByPath();
    PictureRecord record;
    for (int index : {2, 4}) {
        db->GetRecord(index, record);
        record.searchMatch = 1;
        db->SetRecord(index, record);
    }
    db->SortMatchesFirst();
    EXPECT_EQ(Order(), "ptqrs");
    EXPECT_EQ(db->CurrentSortKey(), kSortPath);
}

TEST_F(SortTest, PathLookups)
{
    db->SortByPath();  // q s p r t: a\q.bmp a\s.gif B\p.jpg b\r.png c\t.jpeg
    EXPECT_EQ(db->FindInsertPosition("A\\Q.BMP"), 1);
    EXPECT_EQ(db->FindInsertPosition("zzz"), 5);
    EXPECT_EQ(db->FindInsertPosition(""), 0);
    EXPECT_EQ(db->FindInsertPosition("b\\q"), 3);
    EXPECT_EQ(db->FindPathPosition("zzz"), 0);
    EXPECT_EQ(db->FindPathPosition("b\\q"), 2);
    EXPECT_EQ(db->FindPathPosition(""), 0);
    EXPECT_EQ(db->FindPathPosition("a\\s.gif"), 1);
    EXPECT_EQ(db->FindByPath("B\\R.PNG"), 3);
    EXPECT_EQ(db->FindByPath("b\\x"), -1);
    EXPECT_EQ(db->FindPathLinear("b\\p.jpg"), -1);  // case-sensitive
    EXPECT_EQ(db->FindPathLinear("B\\p.jpg"), 2);
}

// Long shared heads, the bytes around the capitals ("@", "[", "_", "`") and
// double-byte characters whose trail bytes look like letters or "\".
TEST_F(LibraryTest, PathOrderIsTheCp932CaseInsensitiveOrder)
{
    const char* paths[] = {"Folder\\Sub\\Alpha.url", "folder\\sub\\alpha_.url", "FOLDER\\SUB\\ALPHA[.url",
                           "folder\\sub\\alpha@.url", "folder\\sub\\alpha`.url", "folderZ\\x.url",
                           "folder_\\x.url", "folder@\\x.url", "folder\\\x83\x41.url", "folder\\\x83\x61.url",
                           "folder\\\x95\x5c\\x.url", "folder\\A\x83\x41.url", "folder\\a\x82\xa0.url",
                           "f", "F\\", "folder\\sub\\alphaBETA.url"};
    const uint8_t payload[1] = {0};
    for (const char* path : paths)
        ASSERT_TRUE(db->Add(path, payload, MakeRecord(path, 1), 1, 1, 128, 128, -1, false));
    db->SortByPath();
    for (int i = 1; i < db->Count(); ++i)
        EXPECT_LT(SjisCompareNoCase(db->Record(i - 1).path, db->Record(i).path), 0)
            << db->Record(i - 1).path << " / " << db->Record(i).path;
    for (const char* path : paths)
        EXPECT_EQ(db->Record(db->FindByPath(SjisToUpper(path))).path, path);
}

// Folders that differ only in case are one folder; titles that share their first
// eight bytes, that hold the bytes between the two cases of the letters, or that part
// at a double-byte character still come in text order, in both directions.
TEST_F(LibraryTest, FolderTitleOrderIsTheCp932CaseInsensitiveOrder)
{
    const std::pair<const char*, const char*> items[] = {
        {"A\\1.url", "beta"},      {"a\\2.url", "alpha"},       {"b\\3.url", "Abcdefgh2"},
        {"B\\4.url", "abcdefgh1"}, {"b\\5.url", "abc_"},        {"b\\6.url", "abcZ"},
        {"b\\7.url", "ab\x83\x41"},  {"b\\8.url", "ab\x82\xa0"},  {"b\\9.url", "ab"},
        {"b\\10.url", "abc\x83\x61"}, {"b\\11.url", ""},        {"\x83\x41\\12.url", "x"},
        {"13.url", "y"},           {"b_\\14.url", "z"},         {"bZ\\15.url", "z"}};
    const uint8_t payload[1] = {0};
    for (const auto& [path, title] : items) {
        PictureRecord record = MakeRecord(path, 1);
        record.title = title;
        ASSERT_TRUE(db->Add(path, payload, record, 1, 1, 128, 128, -1, false));
    }
    const auto compare = [](const PictureRecord& a, const PictureRecord& b) {
        const int order = SjisCompareNoCase(a.FolderPart(), b.FolderPart());
        return order != 0 ? order : SjisCompareNoCase(a.title, b.title);
    };
    for (const bool ascending : {true, false}) {
        EXPECT_TRUE(db->SortByFolderTitle(ascending));
        for (int i = 1; i < db->Count(); ++i) {
            const int order = compare(db->Record(i - 1), db->Record(i));
            EXPECT_TRUE(ascending ? order < 0 : order > 0) << db->Record(i - 1).path << " / " << db->Record(i).path;
        }
    }
}

// Titles built from pieces that meet where the order is easy to get wrong: long
// shared heads with and without capitals, double-byte characters with trail bytes
// like letters or "\" (also across the thirty-second byte), lead bytes without their
// trail byte, single bytes of 0x80 and above, zeros, and titles equal but for case.
::testing::AssertionResult AddTitlesHardToOrder(PictureDb& db, int count)
{
    const char* const folders[] = {"", "A\\", "a\\", "b_\\", "bZ\\", "\x83\x41\\", "\x83\x61\\", "B\\c\\"};
    const char* const heads[] = {"", "Weather report: ", "weather REPORT: the river market i",
                                 "WEATHER REPORT: THE RIVER MARKET ", "weather report: the river marke\x83",
                                 "weather report: the river marke\x84\x41", "weather report: the river marke\x84\x5b"};
    const std::string pieces[] = {"a", "A", "z", "Z", "_", "@", "[", "`", " ", "\x83\x41", "\x83\x5b",
                                  "\x83\x61", "\x95\x5c", "\x81", "\x81\x20", "\xfd", "\xa0", std::string(1, '\0'),
                                  "abcdefghijklmnopq"};
    std::mt19937 random(41);
    const uint8_t payload[1] = {0};
    for (int i = 0; i < count; ++i) {
        std::string title = heads[random() % std::size(heads)];
        for (int n = int(random() % 4); n > 0; --n)
            title += pieces[random() % std::size(pieces)];
        const std::string path = folders[random() % std::size(folders)] + std::to_string(i) + ".url";
        PictureRecord record = MakeRecord(path, int32_t(random() % 50));
        record.title = title;
        if (!db.Add(path, payload, record, 1, 1, 128, 128, -1, false))
            return ::testing::AssertionFailure() << "cannot add " << path;
    }
    return ::testing::AssertionSuccess();
}

// The paths with those behind the first `front` in one fixed order.
std::vector<std::string> WithTheRestSorted(std::vector<std::string> paths, size_t front)
{
    std::sort(paths.begin() + ptrdiff_t(std::min(front, paths.size())), paths.end());
    return paths;
}

// The directory order as the plain compare gives it from the list's present order:
// equal items keep their places; with matchesFirst the search matches go in front.
std::vector<std::string> PlainFolderTitleOrder(const PictureDb& db, bool ascending, bool matchesFirst)
{
    std::vector<const PictureRecord*> records;
    for (int i = 0; i < db.Count(); ++i)
        records.push_back(&db.Record(i));
    std::stable_sort(records.begin(), records.end(), [=](const PictureRecord* a, const PictureRecord* b) {
        if (matchesFirst && a->searchMatch != b->searchMatch)
            return a->searchMatch > b->searchMatch;
        int order = SjisCompareNoCase(a->FolderPart(), b->FolderPart());
        if (order == 0)
            order = SjisCompareNoCase(a->title, b->title);
        return ascending ? order < 0 : order > 0;
    });
    std::vector<std::string> paths;
    for (const PictureRecord* record : records)
        paths.emplace_back(record->path);
    return paths;
}

std::vector<std::string> PathsInOrder(const PictureDb& db)
{
    std::vector<std::string> paths;
    for (int i = 0; i < db.Count(); ++i)
        paths.emplace_back(db.Record(i).path);
    return paths;
}

// The order must be the plain compare's, with equal items in their previous order.
TEST_F(LibraryTest, FolderTitleOrderAgreesWithTheTextCompareOnManyTitles)
{
    ASSERT_TRUE(AddTitlesHardToOrder(*db, 3000));
    for (const bool ascending : {true, false}) {
        db->SortByNewestIfNeeded();
        const std::vector<std::string> expected = PlainFolderTitleOrder(*db, ascending, false);
        EXPECT_TRUE(db->SortByFolderTitle(ascending));
        EXPECT_EQ(PathsInOrder(*db), expected) << (ascending ? "ascending" : "descending");
    }
}

// What a view does to the list between two directory orders, before the second.
struct FolderTitleStep {
    const char* name;
    bool ascending;
    bool matchesFirst;
    void (*between)(PictureDb& db);
    bool markStale;  // as a key typed into the search bar does
};

void NoStep(PictureDb&)
{
}

// After the first sort, the orders are counted from the ranks it gave each record:
// every one must still be the plain compare's, in either direction, with the
// search matches in front or not, whatever order lies between, after a title is
// changed and a record added, and a plain order asked for right after the same
// key's order with the matches in front.
TEST_F(LibraryTest, FolderTitleOrdersAfterTheFirstAgreeWithTheTextCompare)
{
    ASSERT_TRUE(AddTitlesHardToOrder(*db, 3000));
    const FolderTitleStep steps[] = {
        {"first", true, false, NoStep, true},
        {"matches", true, true, NoStep, true},
        {"other matches", true, true, NoStep, true},
        {"plain again", true, false, NoStep, false},
        {"after the newest order", true, true, [](PictureDb& d) { d.SortByNewestIfNeeded(); }, true},
        {"descending", false, false, NoStep, true},
        {"descending matches", false, true, NoStep, true},
        {"a title changed", true, true,
         [](PictureDb& d) {
             PictureRecord record = d.Record(7);
             record.title = SjisToUpper(d.Record(1234).title.Str());
             d.SetRecord(7, record);
         },
         true},
        {"a record added", true, true,
         [](PictureDb& d) {
             const uint8_t payload[1] = {0};
             PictureRecord record = MakeRecord("a\\added.url", 1);
             record.title = d.Record(99).title;
             d.Add(record.path.Str(), payload, record, 1, 1, 128, 128, -1, false);
         },
         true},
    };
    std::mt19937 random(47);
    for (const FolderTitleStep& step : steps) {
        step.between(*db);
        for (int i = 0; i < db->Count(); ++i)
            db->SetSearchMatch(i, random() % 3 == 0);
        if (step.markStale)
            db->SetDirty();
        const std::vector<std::string> expected = PlainFolderTitleOrder(*db, step.ascending, step.matchesFirst);
        int matches = 0;
        for (int i = 0; i < db->Count(); ++i)
            matches += db->Record(i).searchMatch != 0;
        db->SetMatchesFirst(step.matchesFirst);
        EXPECT_TRUE(db->SortByFolderTitle(step.ascending)) << step.name;
        db->SetMatchesFirst(false);
        // The order of the rest behind the matches is never shown, so only its records count.
        const size_t front = step.matchesFirst ? size_t(matches) : size_t(db->Count());
        EXPECT_EQ(WithTheRestSorted(PathsInOrder(*db), front), WithTheRestSorted(expected, front)) << step.name;
    }
}

// The exports list the whole library, the rest behind a search's matches in the
// order of the sort that put the matches in front, which left the rest where it lay:
// the rest is sorted, the matches stay as they were, after keyed sorts stable and not,
// the directory order both ways, and with the ranks it was counted from made old by a
// title changed since.
struct RestOrderCase {
    const char* name;
    void (*sort)(PictureDb& db);
    void (*between)(PictureDb& db);
    // Whether a must come after b in the order.
    bool (*after)(const PictureRecord& a, const PictureRecord& b);
    friend void PrintTo(const RestOrderCase& c, std::ostream* os) { *os << c.name; }
};

int FolderTitleCompare(const PictureRecord& a, const PictureRecord& b)
{
    const int order = SjisCompareNoCase(a.FolderPart(), b.FolderPart());
    return order != 0 ? order : SjisCompareNoCase(a.title, b.title);
}

class RestOrderTest : public LibraryTest, public ::testing::WithParamInterface<RestOrderCase> {};

TEST_P(RestOrderTest, TheRestGoesBehindTheMatchesInTheSortsOrder)
{
    ASSERT_TRUE(AddTitlesHardToOrder(*db, 3000));
    db->SortByFolderTitle(true);
    std::mt19937 random(53);
    for (int i = 0; i < db->Count(); ++i)
        db->SetSearchMatch(i, random() % 3 == 0);
    db->SetDirty();
    db->SetMatchesFirst(true);
    GetParam().sort(*db);
    db->SetMatchesFirst(false);
    GetParam().between(*db);
    size_t front = 0;
    while (front < size_t(db->Count()) && db->Record(int(front)).searchMatch)
        ++front;
    const std::vector<std::string> before = PathsInOrder(*db);
    const auto restInOrder = [&] {
        for (int i = int(front) + 1; i < db->Count(); ++i)
            if (GetParam().after(db->Record(i - 1), db->Record(i)))
                return false;
        return true;
    };
    ASSERT_FALSE(restInOrder()) << "the sort left the rest in order: the case shows nothing";

    db->SortTheRest();
    const std::vector<std::string> after = PathsInOrder(*db);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + ptrdiff_t(front), after.begin()));
    EXPECT_TRUE(restInOrder());
    EXPECT_EQ(WithTheRestSorted(after, front), WithTheRestSorted(before, front));
}

INSTANTIATE_TEST_SUITE_P(Sorts, RestOrderTest, ::testing::Values(
    RestOrderCase{"Newest", [](PictureDb& d) { d.SortByNewestIfNeeded(); }, NoStep,
                  [](const PictureRecord& a, const PictureRecord& b) { return a.entry.time < b.entry.time; }},
    RestOrderCase{"StarsDescending", [](PictureDb& d) { d.SortByStars(true); }, NoStep,
                  [](const PictureRecord& a, const PictureRecord& b) {
                      return a.Stars() != b.Stars() ? a.Stars() < b.Stars() : a.entry.time < b.entry.time;
                  }},
    RestOrderCase{"FolderTitleAscending", [](PictureDb& d) { d.SortByFolderTitle(true); }, NoStep,
                  [](const PictureRecord& a, const PictureRecord& b) { return FolderTitleCompare(a, b) > 0; }},
    RestOrderCase{"FolderTitleDescending", [](PictureDb& d) { d.SortByFolderTitle(false); }, NoStep,
                  [](const PictureRecord& a, const PictureRecord& b) { return FolderTitleCompare(a, b) < 0; }},
    RestOrderCase{"FolderTitleAfterATitleChanged", [](PictureDb& d) { d.SortByFolderTitle(true); },
                  [](PictureDb& d) {
                      PictureRecord record = d.Record(d.Count() - 1);
                      record.title = "\x83\x41 changed";
                      d.SetRecord(d.Count() - 1, record);
                  },
                  [](const PictureRecord& a, const PictureRecord& b) { return FolderTitleCompare(a, b) > 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Outside the search view the whole library is in its order: nothing moves.
TEST_F(LibraryTest, TheRestOfAPlainOrderStaysAsItIs)
{
    ASSERT_TRUE(AddTitlesHardToOrder(*db, 300));
    db->SortByNewestIfNeeded();
    for (int i = 0; i < db->Count(); ++i)
        db->SetSearchMatch(i, i % 2 == 0);
    db->SortByFolderTitle(true);
    const std::vector<std::string> sorted = PathsInOrder(*db);
    db->SortTheRest();
    EXPECT_EQ(PathsInOrder(*db), sorted);
}

// Paths from a shuffled list, built from pieces that meet where the order is easy to
// get wrong: heads shared past the thirty-second byte, capitals and the bytes
// between the two cases, double-byte characters whose trail bytes look like letters
// or "\", a lead byte without its trail byte, and paths equal but for case. The
// order must be the plain compare's; each lookup finds its path again.
TEST_F(LibraryTest, PathOrderFromAShuffledListAgreesWithTheTextCompare)
{
    const char* const heads[] = {"", "Travel\\", "travel\\Photos of the river market in spring\\",
                                 "TRAVEL\\PHOTOS OF THE RIVER MARKET IN SPRING\\", "\x83\x41\\",
                                 "\x95\x5c\\", "travel\\photos of the river market in sprin\x83"};
    const std::string pieces[] = {"a", "A", "z", "Z", "_", "@", "[", "`", " ", "\x83\x41", "\x83\x61",
                                  "\x95\x5c", "\x82\xa0", "\xa0", "abcdefghijklmnopq"};
    std::mt19937 random(43);
    const uint8_t payload[1] = {0};
    std::vector<std::string> added;
    for (int i = 0; i < 3000; ++i) {
        std::string path;
        if (i % 5 == 4) {
            path = SjisToUpper(added[random() % added.size()]);  // a tie of the order
        } else {
            path = heads[random() % std::size(heads)];
            for (int n = int(random() % 4); n > 0; --n)
                path += pieces[random() % std::size(pieces)];
            path += std::to_string(i);
        }
        added.push_back(path);
        ASSERT_TRUE(db->Add(path, payload, MakeRecord(path, int32_t(random() % 100000)), 1, 1, 128, 128, -1, false));
    }
    db->SortByNewestIfNeeded();
    std::vector<std::string> expected;
    for (int i = 0; i < db->Count(); ++i)
        expected.emplace_back(db->Record(i).path);
    std::stable_sort(expected.begin(), expected.end(),
                     [](const std::string& a, const std::string& b) { return SjisCompareNoCase(a, b) < 0; });
    ASSERT_TRUE(db->SortByPath());
    std::vector<std::string> paths;
    for (int i = 0; i < db->Count(); ++i)
        paths.emplace_back(db->Record(i).path);
    ASSERT_EQ(paths.size(), expected.size());
    for (size_t i = 0; i < paths.size(); ++i)
        ASSERT_EQ(SjisCompareNoCase(paths[i], expected[i]), 0) << i << ": " << paths[i] << " / " << expected[i];
    std::sort(paths.begin(), paths.end());
    std::sort(added.begin(), added.end());
    EXPECT_EQ(paths, added);
    for (const std::string& path : added)
        EXPECT_EQ(SjisCompareNoCase(db->Record(db->FindByPath(path)).path, path), 0) << path;
}

TEST_F(SortTest, DateLookups)
{
    db->SortByDate();  // t q r p s; q 0.00116, r 0.00231 days
    EXPECT_EQ(db->LowerBoundByDate(0.002), 1);
    EXPECT_EQ(db->LowerBoundByDate(0.0), 0);
    EXPECT_EQ(db->LowerBoundByDate(-5.0), -1);
    EXPECT_EQ(db->LowerBoundByDate(1.0), -1);  // every record is below
    EXPECT_EQ(db->UpperBoundByDate(0.002), 2);
    EXPECT_EQ(db->UpperBoundByDate(1.0), -1);
    std::vector<int> found = {99};
    EXPECT_TRUE(db->QueryDateRange(0.001, 0.003, found));
    EXPECT_EQ(found, (std::vector<int>{99, 1, 2}));
    EXPECT_FALSE(db->QueryDateRange(1.0, 2.0, found));
    EXPECT_EQ(found.size(), 3u);
}

struct UrlCase {
    const char* url;
    char item;  // 0: none
    friend void PrintTo(const UrlCase& c, std::ostream* os) { case_name::PrintText(c.url, os); }
};
class UrlLookupTest : public SortTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(UrlLookupTest, ExactBeforePrefixAndNeverByAnEmptyUrl)
{
    PictureRecord record;
    db->GetRecord(0, record);  // p: http://b/
    record.url.clear();
    db->SetRecord(0, record);
    AddTiny({"x.url", 1, 0, 0, 0, 0, 1, 1, "", "http://a/deep/", 0});
    int found = db->FindByUrl(GetParam().url);
    EXPECT_EQ(found < 0 ? 0 : db->Record(found).FilePart()[0], GetParam().item);
}

INSTANTIATE_TEST_SUITE_P(Urls, UrlLookupTest, ::testing::Values(
    UrlCase{"http://a/deep/", 'x'},   // exact wins over the earlier prefix http://a/
    UrlCase{"http://a/deep/page", 'q'},
    UrlCase{"http://d/", 't'},
    UrlCase{"http://b/", 0},          // p's URL is empty now: no prefix of anything
    UrlCase{"", 0}));

}  // namespace
