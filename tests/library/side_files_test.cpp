// The side files: what the writers put down and what the readers accept.
#include "library/db_format.h"
#include "platform/codepage_text.h"
#include "tests/library/faulty_db_files.h"
#include "tests/library/library_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/numbered_name.h"

#include <algorithm>
#include <cstring>

namespace {

class SideFilesTest : public LibraryTest {
protected:
    void MakeRecords(int count)
    {
        for (int i = 0; i < count; ++i)
            AddItem(NumberedName("r", i, ".url"), i);
        ASSERT_TRUE(db->FlushDb());
    }

    void Update(int index, const std::function<void(PictureRecord&)>& change)
    {
        PictureRecord record;
        ASSERT_TRUE(db->GetRecord(index, record));
        change(record);
        db->SetRecord(index, record);
    }

    // Replaces the value lines of a text side file, keeping its magic and count,
    // and reads the library back without closing (closing would rewrite it).
    // The lines as another writer may have put them down: read by the checks of their
    // own, as in a library that kept no record of what it wrote.
    void ReopenWithLines(const char* name, const QByteArray& lines)
    {
        db.reset();
        QByteArray text = ReadAll(File(name));
        int second = text.indexOf("\r\n", text.indexOf("\r\n") + 2);
        WriteAll(File(name), text.left(second + 2) + lines);
        QFile::remove(File("lorix_sum.dat"));
        OpenLibrary();
    }
};

TEST_F(SideFilesTest, LibraryWithoutKeywordsWritesOnlyMagicAndCount)
{
    MakeRecords(3);
    EXPECT_EQ(ReadAll(File("lorix_kwd.dat")), QByteArray("LORIX_KWD_001\r\n3\r\n"));
    EXPECT_EQ(QFileInfo(File("lorix_col.dat")).size(), 272 + 96 * 3);
}

TEST_F(SideFilesTest, ValuesSurviveAWriteAndARead)
{
    MakeRecords(3);
    Update(0, [](PictureRecord& r) {
        r.title = "a caption  with blanks ";
        r.keywords = {"sea", "sunset"};
        r.url = "http://example.com/a b";
    });
    Update(1, [](PictureRecord& r) { r.title = "one\r\ntwo\nthree\r"; });  // breaks would split the line
    Update(2, [](PictureRecord& r) { r.keywords = {"two words", "tab\there", ""}; });
    ASSERT_TRUE(db->FlushDb());
    QByteArray keywords = ReadAll(File("lorix_kwd.dat"));
    EXPECT_TRUE(keywords.contains("\r\n0 2 sea sunset\r\n"));
    EXPECT_TRUE(keywords.contains("\r\n2 4 two words tab here\r\n"));
    EXPECT_TRUE(ReadAll(File("lorix_url.dat")).contains("\r\n1 \r\n"));

    Reopen();
    std::string text;
    ASSERT_TRUE(db->GetTitle(0, text));
    EXPECT_EQ(text, "a caption  with blanks ");
    ASSERT_TRUE(db->GetKeywordText(0, text));
    EXPECT_EQ(text, "sea sunset");
    ASSERT_TRUE(db->GetKeywordText(2, text));
    EXPECT_EQ(text, "two words tab here");
    EXPECT_EQ(db->Record(0).url, "http://example.com/a b");
    EXPECT_EQ(db->Record(1).url, "");
    ASSERT_TRUE(db->GetTitle(1, text));
    EXPECT_EQ(text, "one  two three ");
    EXPECT_EQ(db->Count(), 3);
    EXPECT_FALSE(db->GetTitle(2, text));
}

struct KeywordLineCase {
    const char* line;
    const char* keywords;  // of record 1 afterwards
    bool damaged;          // a line no writer puts down gives its record no keywords
    friend void PrintTo(const KeywordLineCase& c, std::ostream* os) { case_name::PrintText(c.line, os); }
};
class KeywordLineTest : public SideFilesTest, public ::testing::WithParamInterface<KeywordLineCase> {};

TEST_P(KeywordLineTest, OnlyLinesWithAMatchingCountApply)
{
    MakeRecords(3);
    ASSERT_TRUE(db->FlushDb());
    ReopenWithLines("lorix_kwd.dat", GetParam().line);
    std::string text;
    db->GetKeywordText(1, text);
    EXPECT_EQ(text, GetParam().keywords);
    EXPECT_EQ(db->IsDamaged(), GetParam().damaged);
}

INSTANTIATE_TEST_SUITE_P(Lines, KeywordLineTest, ::testing::Values(
    KeywordLineCase{"1 -1 x\r\n", "", false},          // -1 clears
    KeywordLineCase{"1 2 a\r\n", "", true},            // count does not match the words
    KeywordLineCase{"1 2 a b", "a b", true},           // last line without a line end: cut short
    KeywordLineCase{"1 2 a b\n", "a b", false},        // LF alone
    KeywordLineCase{"1 -1\r\n", "", true},             // too few words
    KeywordLineCase{"1 3 a  b\r\n", "a b", false},     // an empty word counts but is dropped
    KeywordLineCase{"1 3  a b\r\n", "a b", false},     // so does one before the first blank
    KeywordLineCase{"1 3 a b \r\n", "a b", false},     // and one after the last
    KeywordLineCase{"1 1 a\tb\r\n", "a b", false},     // only blanks count, other white space splits
    KeywordLineCase{"1 2 \x83\x5c b\r\n", "\x83\x5c b", false},  // a double-byte word
    KeywordLineCase{"x 1 a\r\n", "", true},            // not an index
    KeywordLineCase{"7 1 a\r\n", "", true},            // index past the list
    KeywordLineCase{"4294967297 1 a\r\n", "", true},   // would wrap to 1 in 32 bits
    // A second line for a record already given is damage, not a correction.
    KeywordLineCase{"1 1 old\r\n1 1 new\r\n", "old", true}));

TEST_F(SideFilesTest, LinesNamingNoRecordAreSkipped)
{
    MakeRecords(2);
    ReopenWithLines("lorix_ttl.dat", "-1 minus\r\n2 past\r\n1 kept\r\nnoblank\r\n");
    std::string text;
    EXPECT_FALSE(db->GetTitle(0, text));
    ASSERT_TRUE(db->GetTitle(1, text));
    EXPECT_EQ(text, "kept");
}

struct StoredTextCase {
    const char* lines;  // of the titles file
    const char* first;  // the titles of records 0 and 1 afterwards
    const char* second;
    friend void PrintTo(const StoredTextCase& c, std::ostream* os) { case_name::PrintText(c.lines, os); }
};
class StoredTextTest : public SideFilesTest, public ::testing::WithParamInterface<StoredTextCase> {};

// The texts stay in the bytes read from the file, each closed by a zero written over
// its line end: a value must end where its line does, and c_str() must end with it.
TEST_P(StoredTextTest, EachValueEndsWhereItsLineEnds)
{
    MakeRecords(2);
    ReopenWithLines("lorix_ttl.dat", GetParam().lines);
    for (int i : {0, 1}) {
        const RecordText& title = db->Record(i).title;
        EXPECT_EQ(title, i == 0 ? GetParam().first : GetParam().second) << i;
        EXPECT_EQ(std::strlen(title.c_str()), title.size()) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, StoredTextTest, ::testing::Values(
    StoredTextCase{"0 a\r\n1 bc\r\n", "a", "bc"},
    StoredTextCase{"0 a\n1 bc", "a", "bc"},                       // LF alone; last line without an end
    // A CR alone ends no line; inside a value it is damage, and the value keeps the rest.
    StoredTextCase{"1 bc\r0 a\r\n", "", "bc0 a"},
    // A later line for a record already given is damage: the first value stands.
    StoredTextCase{"0 first\r\n1 x\r\n0 second\r\n1 \r\n", "first", "x"},
    // One CR belongs to the line end; the other is damage, dropped from the value.
    StoredTextCase{"0 a\r\r\n1 b\r", "a", "b"}));

struct FolderSplitCase {
    const char* path;
    const char* folder;
    friend void PrintTo(const FolderSplitCase& c, std::ostream* os) { case_name::PrintText(c.path, os); }
};
class FolderSplitTest : public SideFilesTest, public ::testing::WithParamInterface<FolderSplitCase> {};

TEST_P(FolderSplitTest, PathsReadSplitAtTheirLastSeparator)
{
    MakeRecords(1);
    ReopenWithLines("lorix_fnm.dat", QByteArray("0 ") + GetParam().path + "\r\n");
    EXPECT_EQ(db->Record(0).FolderPart(), GetParam().folder);
    EXPECT_EQ(db->Record(0).FilePart(), std::string_view(GetParam().path).substr(std::strlen(GetParam().folder)));
}

INSTANTIATE_TEST_SUITE_P(Paths, FolderSplitTest, ::testing::Values(
    FolderSplitCase{"a\\b\\c.url", "a\\b\\"},
    FolderSplitCase{"c.url", ""},
    FolderSplitCase{"\xB1\\c.url", "\xB1\\"},               // half-width kana: one byte, no lead
    FolderSplitCase{"a\\\x95\x5C.url", "a\\"},               // trail byte 0x5C is not a separator
    FolderSplitCase{"\x95\x5C\\x.url", "\x95\x5C\\"}));

TEST_F(SideFilesTest, ColourFileAcceptsAnyFourthMagicByteAndToleratesAShortFile)
{
    MakeRecords(2);
    db->UpdateColorDistances(nullptr, nullptr, 0, false);
    ColorHistogram first = db->Record(0).histogram;
    ASSERT_FALSE(first.IsAbsent());
    db.reset();
    QByteArray colours = ReadAll(File("lorix_col.dat"));
    ASSERT_EQ(colours.size(), 464);
    colours[3] = 'X';
    WriteAll(File("lorix_col.dat"), colours.left(272 + 96 + 10));
    // As a library of an earlier version, which kept no record of what it wrote.
    QFile::remove(File("lorix_sum.dat"));
    OpenLibrary();
    EXPECT_EQ(db->Record(0).histogram, first);
    EXPECT_TRUE(db->Record(1).histogram.IsAbsent());
}

TEST_F(SideFilesTest, MissingUrlFileIsWrittenAnewFromTheShortcuts)
{
    MakeRecords(1);
    db.reset();
    WriteAll(dir.File(QStringLiteral("Favorites/r0.url")), "[InternetShortcut]\nURL= http://x/ ");
    // A library of a version that kept no URL file, nor any record of what it wrote.
    QFile::remove(File("lorix_url.dat"));
    QFile::remove(File("lorix_sum.dat"));
    OpenLibrary();
    EXPECT_EQ(db->Record(0).url, "http://x/");
    EXPECT_TRUE(ReadAll(File("lorix_url.dat")).contains("\r\n0 http://x/\r\n"));
}

// Long values read back whole from the keywords and titles files: one runs up to the
// end of the first read piece, one outgrows a piece many times.
TEST_F(SideFilesTest, ValuesLongerThanTheReadersPieceReadBackWhole)
{
    MakeRecords(3);
    const size_t firstPiece = kDbReadPiece;
    const size_t lineStart = std::string_view("LORIX_KWD_001\r\n3\r\n0 1 ").size();
    const std::string straddling(firstPiece - 1 - lineStart, 'a');
    std::string longer(size_t(3) << 19, 'b');
    longer[firstPiece] = 'c';
    Update(0, [&](PictureRecord& r) {
        r.keywords = {straddling};
        r.title = straddling;
    });
    Update(1, [&](PictureRecord& r) {
        r.keywords = {longer};
        r.title = longer;
    });
    Update(2, [](PictureRecord& r) {
        r.keywords = {"short"};
        r.title = "short";
    });
    ASSERT_TRUE(db->FlushDb());
    Reopen();
    ASSERT_EQ(db->Count(), 3);
    EXPECT_TRUE(db->Record(0).keywords.Text() == straddling);
    EXPECT_TRUE(db->Record(1).keywords.Text() == longer);
    EXPECT_EQ(db->Record(2).keywords.Text(), "short");
    EXPECT_TRUE(db->Record(0).title == straddling);
    EXPECT_TRUE(db->Record(1).title == longer);
    EXPECT_EQ(db->Record(2).title, "short");
}

struct FailedReadCase {
    const char* file;
    int readsBeforeFailure;
    friend void PrintTo(const FailedReadCase& c, std::ostream* os) { *os << c.file << " after " << c.readsBeforeFailure; }
};
class FailedReadTest : public SideFilesTest, public ::testing::WithParamInterface<FailedReadCase> {};

// A side file that cannot be read is as good as missing: the library opens with
// every record and the other files' values, never with bytes nobody read.
TEST_P(FailedReadTest, LeavesThatFilesValuesOut)
{
    MakeRecords(2);
    Update(1, [](PictureRecord& r) {
        r.title = "caption";
        r.keywords = {"sea"};
    });
    db->GetHistogram(1) = SingleColorHistogram(0x3399CC);
    ASSERT_TRUE(db->FlushDb());
    FaultyDbFiles files;
    files.failReadsOf = GetParam().file;
    files.readsBeforeFailure = GetParam().readsBeforeFailure;
    db.reset();
    OpenLibrary(&files);
    ASSERT_EQ(db->Count(), 2);
    const bool titles = std::string_view(GetParam().file) != "lorix_ttl.dat";
    const bool colours = std::string_view(GetParam().file) != "lorix_col.dat";
    EXPECT_EQ(db->Record(1).title, titles ? "caption" : "");
    EXPECT_EQ(db->Record(1).keywords, std::vector<std::string>{"sea"});
    EXPECT_EQ(db->Record(1).histogram.IsAbsent(), !colours);
    EXPECT_EQ(db->Record(1).path, "r1.url");
    db.reset();  // before the file layer it reads through goes
}

INSTANTIATE_TEST_SUITE_P(Files, FailedReadTest, ::testing::Values(
    FailedReadCase{"lorix_ttl.dat", 0},
    FailedReadCase{"lorix_col.dat", 1}));  // the header read, the histograms not


// What comes in from outside, through its door, is stored as text the side files'
// readers take back as it was written: a shortcut's URL (read into the URL file as
// the library is written), a caption and keywords as a CSV file or a JPEG comment
// brings them.
struct OutsideBytesCase {
    std::string bytes;
    friend void PrintTo(const OutsideBytesCase& c, std::ostream* os) { case_name::PrintText(c.bytes, os); }
};
class OutsideBytesStored : public SideFilesTest, public ::testing::WithParamInterface<OutsideBytesCase> {};

TEST_P(OutsideBytesStored, ReadBackAsWrittenWithoutDamage)
{
    MakeRecords(1);
    const std::string& bytes = GetParam().bytes;
    WriteAll(dir.File(QStringLiteral("Favorites/r0.url")), QByteArray::fromStdString("[InternetShortcut]\r\nURL=" + bytes + "\r\n"));
    Update(0, [&](PictureRecord& r) {
        r.title = OutsideTextToCp932(bytes);
        r.keywords.Add(OutsideTextToCp932(bytes));
    });
    ASSERT_TRUE(db->FlushDb());
    const PictureRecord written = db->Record(0);
    EXPECT_EQ(written.url, OutsideUrlToCp932(bytes));
    Reopen();
    EXPECT_FALSE(db->IsDamaged());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(db->Record(0).url, written.url);
    EXPECT_EQ(db->Record(0).title, written.title);
    EXPECT_EQ(db->Record(0).keywords, written.keywords);
}

INSTANTIATE_TEST_SUITE_P(Texts, OutsideBytesStored, ::testing::Values(
    OutsideBytesCase{"http://127.0.0.1/p3.html?q=\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E&x=voil\xC3\xA0"},
    OutsideBytesCase{"http://127.0.0.1/\x93\xFA\x96\x7B?a=\xB1"},
    OutsideBytesCase{"a\x01" "b\x1B\x7F" "c"},
    OutsideBytesCase{"\x82\xA0\x80\xA0\xFD\xFE\xFF\x83"},
    OutsideBytesCase{"\xEF\xBB\xBF\xF0\x9F\x98\x80 \xC3\xA9\xFF"}));

// A caption, keyword or URL typed or pasted into the program, or a page title taken as
// a caption, may hold control characters: they are stored as the readers take them and
// read back as the same text.
struct TypedTextCase {
    const char16_t* text;
    friend void PrintTo(const TypedTextCase& c, std::ostream* os) { case_name::PrintText(c.text, os); }
};
class TypedTextStored : public SideFilesTest, public ::testing::WithParamInterface<TypedTextCase> {};

TEST_P(TypedTextStored, ReadBackAsTypedWithoutDamage)
{
    MakeRecords(1);
    const QString text = QString::fromUtf16(GetParam().text);
    Update(0, [&](PictureRecord& r) {
        r.title = ToCp932(text);
        r.keywords.Add(ToCp932(text));
        r.url = ToCp932(text);
    });
    ASSERT_TRUE(db->FlushDb());
    Reopen();
    EXPECT_FALSE(db->IsDamaged());
    EXPECT_TRUE(prompts.messages.empty());
    const PictureRecord read = db->Record(0);
    EXPECT_EQ(FromCp932(read.title), text);
    ASSERT_EQ(read.keywords.size(), 1);
    EXPECT_EQ(FromCp932(read.keywords.Text()), text);
    EXPECT_EQ(FromCp932(read.url), text);
}

INSTANTIATE_TEST_SUITE_P(Texts, TypedTextStored, ::testing::Values(
    TypedTextCase{u"caption\u0001"},
    TypedTextCase{u"key\u001Fword"},
    TypedTextCase{u"http://127.0.0.1/a\u0007b?c=&#7;"},
    TypedTextCase{u"\u007Fcaf\u00E9"}));

// Every text of one or two bytes, and many longer ones, comes through either door as
// text the readers' check takes.
TEST(OutsideBytes, AlwaysComeInAsStoredText)
{
    std::vector<std::string> texts;
    for (int first = 0; first < 0x100; ++first) {
        texts.emplace_back(1, char(first));
        for (int second = 0; second < 0x100; ++second)
            texts.push_back({char(first), char(second)});
    }
    const unsigned char alphabet[] = {0x00, 0x01, 0x09, 0x0A, 0x0D, 0x1F, 0x20, 0x26, 0x23, 0x3B, 0x41, 0x5C, 0x7F,
                                      0x80, 0x81, 0x9F, 0xA0, 0xA1, 0xC3, 0xDF, 0xE0, 0xE6, 0xEF, 0xF0, 0xFC, 0xFD, 0xFF};
    uint32_t seed = 65;
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        for (int length = n % 12 + 3; length > 0; --length) {
            seed = seed * 1103515245u + 12345u;
            text += char(alphabet[(seed >> 16) % sizeof alphabet]);
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        // The writers put a line end down as a blank.
        std::string caption = OutsideTextToCp932(text);
        std::replace(caption.begin(), caption.end(), '\r', ' ');
        std::replace(caption.begin(), caption.end(), '\n', ' ');
        ASSERT_TRUE(IsStoredText(caption)) << testing::PrintToString(text);
        ASSERT_TRUE(IsStoredText(OutsideUrlToCp932(text))) << testing::PrintToString(text);
    }
}

}  // namespace
