// Record access, adding, raw carrier access, thumbnails and the small record tools.
#include "library/le_bytes.h"
#include "tests/library/library_fixture.h"
#include "tests/support/numbered_name.h"

#include <zlib.h>

namespace {

// Indices run from 0 to Count() - 1, so with one item both -1 and 1 are out of range. A refused
// GetRecord leaves the caller's record as it was, which the title set beforehand shows.
TEST_F(LibraryTest, OutOfRangeAccessChangesNothing)
{
    AddItem("a.url", 1);
    PictureRecord record;
    record.title = "mine";
    EXPECT_FALSE(db->GetRecord(-1, record));
    EXPECT_FALSE(db->GetRecord(1, record));
    EXPECT_EQ(record.title, "mine");
    std::string text = "kept";
    EXPECT_FALSE(db->GetTitle(0, text));  // no caption
    EXPECT_EQ(text, "kept");
    // GetTitle above leaves its output alone when it returns false, while GetKeywordText empties
    // it.
    EXPECT_FALSE(db->GetKeywordText(0, text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(db->GetDataSize(1), -1);
    uint8_t buffer[304];
    EXPECT_FALSE(db->GetData(5, buffer, 304));
    // The message gives the item count first and the asked index second: 1 item, index 5.
    EXPECT_EQ(prompts.messages.back(), "GetData IndexError (DB)1 <= 5(index_in)");
}

TEST_F(LibraryTest, AddRefusesWhatItCannotStore)
{
    AddItem("a.url", 1);
    // The bytes of the data file are held so that each refusal can be shown to have written
    // nothing, not even a carrier that no record names.
    QByteArray before = ReadAll(File("lorix_dat.dat"));
    // 65536 bytes is one more than an unsigned 16-bit size can express.
    std::vector<uint8_t> tooLong(65536, 1);
    std::vector<uint8_t> small(10, 1);
    EXPECT_FALSE(db->Add("big.url", tooLong, MakeRecord("big.url", 2), 1, 1, 128, 128, -1, false));
    // The last two arguments are the position and whether to replace. Appending is asked for with
    // -1, so position 1 in a library of one item is refused although it is the place just after
    // the last record.
    EXPECT_FALSE(db->Add("x.url", small, MakeRecord("x.url", 2), 1, 1, 128, 128, 1, false));
    EXPECT_FALSE(db->Add("x.url", small, MakeRecord("x.url", 2), 1, 1, 128, 128, -2, true));
    EXPECT_EQ(db->Count(), 1);
    EXPECT_EQ(ReadAll(File("lorix_dat.dat")), before);
    db->Close();
    EXPECT_FALSE(db->Add("x.url", small, MakeRecord("x.url", 2), 1, 1, 128, 128, -1, false));
    EXPECT_EQ(ReadAll(File("lorix_dat.dat")), before);
}

TEST_F(LibraryTest, InsertPlacesTheRecordBeforeTheIndex)
{
    AddItem("a.url", 1);
    AddItem("c.url", 3);
    std::vector<uint8_t> jpeg = JpegOfColor({1, 2, 3});
    // With the replace flag false, position 1 pushes the record there and those after it up by
    // one: c.url moves from 1 to 2.
    ASSERT_TRUE(db->Add("b.url", jpeg, MakeRecord("b.url", 2), 1, 1, 128, 128, 1, false));
    EXPECT_EQ(db->Record(1).path, "b.url");
    EXPECT_EQ(db->Record(2).path, "c.url");
}

TEST_F(LibraryTest, CarrierAccessOnAClosedDataFileFailsWithItsMessage)
{
    AddItem("a.url", 1);
    PictureDb other;
    other.SetDbFolder(ProgramDir());
    // The second PictureDb loads its record from the files, so they are written out before the
    // data file is removed.
    ASSERT_TRUE(db->FlushDb());
    db->Close();
    QFile::remove(File("lorix_dat.dat"));
    EXPECT_FALSE(other.Connect());  // the records load, the data file does not open
    ASSERT_EQ(other.Count(), 1);
    uint8_t buffer[304];
    EXPECT_FALSE(other.GetData(0, buffer, 304));
    // rfind with position 0 matches only at the start, so this checks how the message begins and
    // leaves its ending open.
    EXPECT_EQ(prompts.messages.back().rfind("GetData ReadError index =0 off=100 (read)0 != 304(req)bytes", 0), 0u);
    EXPECT_FALSE(other.SetData(0, buffer, 304));
    EXPECT_EQ(prompts.messages.back().rfind("SetData WriteError", 0), 0u);
}

TEST_F(LibraryTest, PathsAreKeptWholeInMemoryAndCutInTheCarrier)
{
    AddItem("a.url", 1);
    // The path is 150 + 1 + 149 = 300 characters. Memory keeps all of them, while the name in the
    // carrier's 304-byte header stops after the first 255.
    std::string longPath = std::string(150, 'd') + "\\" + std::string(149, 'f');
    ASSERT_TRUE(db->SetPath(0, longPath));
    std::string path;
    ASSERT_TRUE(db->GetPath(0, path));
    EXPECT_EQ(path, longPath);
    EXPECT_EQ(db->Record(0).FilePart(), std::string(149, 'f'));
    uint8_t raw[304];
    ASSERT_TRUE(db->GetData(0, raw, 304));
    EXPECT_EQ(ReadCarrierHeader(raw).Name(), longPath.substr(0, 255));
}

TEST_F(LibraryTest, ThumbnailCountFollowsTheBuffersInMemory)
{
    AddItem("a.url", 1, {250, 0, 0});
    AddItem("b.url", 2);
    // The bytes after 1, 2, 3 are zero. Add takes the payload without decoding it; LoadThumbnail
    // still succeeds and supplies a grey picture, which counts as loaded like the others.
    const uint8_t notJpeg[20] = {1, 2, 3};
    ASSERT_TRUE(db->Add("bad.url", notJpeg, MakeRecord("bad.url", 3), 1, 1, 128, 128, -1, false));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(db->LoadThumbnail(i));
    EXPECT_EQ(db->LoadedThumbnailCount(), 3);
    // 128 x 128 pixels of 3 bytes each make 49152.
    EXPECT_EQ(db->Record(2).Thumbnail()->size(), 49152u);
    EXPECT_EQ(db->Record(2).Thumbnail()->at(7), 128);  // grey
    const ThumbnailBuffer& red = *db->Record(0).Thumbnail();
    EXPECT_GT(red[2], 200);  // blue, green, red
    EXPECT_LT(red[0], 50);
    EXPECT_EQ(db->Record(0).fileExists, 1);
    EXPECT_EQ(db->Record(2).fileExists, 0);

    // A copy keeps its buffer alive through an eviction and cannot put it back.
    PictureRecord copy;
    db->GetRecord(0, copy);
    EXPECT_TRUE(db->FreeThumbnail(0));
    // Freeing a thumbnail that is already gone also returns true, but the count drops only once,
    // from 3 to 2.
    EXPECT_TRUE(db->FreeThumbnail(0));
    EXPECT_EQ(db->LoadedThumbnailCount(), 2);
    EXPECT_GT(copy.Thumbnail()->at(2), 200);
    copy.title = "changed";
    // The copy still holds the evicted buffer. Were SetRecord to take it over, the record would
    // have a thumbnail again that the count knows nothing of.
    db->SetRecord(0, copy);
    EXPECT_EQ(db->Record(0).Thumbnail(), nullptr);
    EXPECT_EQ(db->LoadedThumbnailCount(), 2);

    PictureRecord replacement = MakeRecord("b.url", 9);
    std::vector<uint8_t> jpeg = JpegOfColor({0, 0, 250});
    // Replacing record 1 discards the thumbnail of the old picture, so the count falls from 2 to 1
    // and only bad.url still has one.
    ASSERT_TRUE(db->Add("b.url", jpeg, replacement, 1, 1, 128, 128, 1, true));
    EXPECT_EQ(db->LoadedThumbnailCount(), 1);
    db->Close();
    EXPECT_EQ(db->LoadedThumbnailCount(), 0);
}

TEST_F(LibraryTest, ThumbnailOfAnotherSizeIsScaled)
{
    std::vector<uint8_t> jpeg = JpegOfColor({0, 240, 0}, 64);
    ASSERT_TRUE(db->Add("s.url", jpeg, MakeRecord("s.url", 1), 64, 64, 128, 128, -1, false));
    ASSERT_TRUE(db->LoadThumbnail(0));
    const ThumbnailBuffer& pixels = *db->Record(0).Thumbnail();
    ASSERT_EQ(pixels.size(), 49152u);
    // The last pixel takes bytes 49149 to 49151 in the order blue, green, red, so its green is at
    // 49150.
    EXPECT_GT(pixels[49152 - 2], 200);  // green at the last pixel: the whole buffer was filled
}

// claimedLength is written into the note's header, payloadSize is the size the payload is cut to,
// and text is what loading must give.
struct NoteCase {
    const char* name;
    int32_t claimedLength;
    size_t payloadSize;
    const char* text;
    friend void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }
};
class NoteTextTest : public LibraryTest, public ::testing::WithParamInterface<NoteCase> {};

// The text length in the note's header is bounded by the payload it sits in.
TEST_P(NoteTextTest, ReadsNoFurtherThanThePayload)
{
    std::vector<uint8_t> payload = MakeFusenPayload(FusenHeader{}, "hello");
    if (GetParam().payloadSize < payload.size()) {
        // Two steps make a short payload: it is cut to 325 bytes at most, where "hello" ends, then
        // filled with 'z' up to the wanted size. For 326 that leaves "helloz" with no terminating
        // zero; for 100 the cut goes below the text, and nothing is filled in.
        payload.resize(std::min<size_t>(GetParam().payloadSize, 325));  // at most the five letters
        payload.resize(GetParam().payloadSize, 'z');
    }
    // The length field takes bytes 92 to 95, so a payload under 96 bytes has no room for it.
    if (payload.size() >= 96)
        le::PutI32(payload.data() + 92, GetParam().claimedLength);
    ASSERT_TRUE(db->Add("__LORIX_FUSEN_1", payload, MakeRecord("__LORIX_FUSEN_1", 1, kKindFusen), 10, 10, 256, 256, -1,
                        false));
    ASSERT_TRUE(db->LoadThumbnail(0));
    const ThumbnailBuffer& text = *db->Record(0).Thumbnail();
    // A note's text is kept in the thumbnail buffer as a zero-terminated string, and the buffer
    // counts as a loaded thumbnail.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.data())), GetParam().text);
    EXPECT_EQ(text.back(), 0);
    EXPECT_EQ(db->LoadedThumbnailCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Notes, NoteTextTest, ::testing::Values(
    NoteCase{"Whole", 5, 576, "hello"},
    NoteCase{"HugeLength", 0x7FFFFFFF, 576, "hello"},
    NoteCase{"NegativeLength", -4, 576, ""},
    NoteCase{"CutShortPayload", 400, 325, "hello"},
    NoteCase{"NoTerminatorInPayload", 10, 326, "helloz"},
    NoteCase{"HeaderOnly", 5, 100, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LibraryTest, FusenNamesContinueFromTheHighestNumber)
{
    std::vector<uint8_t> note = MakeFusenPayload(FusenHeader{}, "n");
    for (const char* name : {"__LORIX_FUSEN_3", "__LORIX_FUSEN_10", "__LORIX_DB_FUSEN__"})
        ASSERT_TRUE(db->Add(name, note, MakeRecord(name, 1, kKindFusen), 1, 1, 256, 256, -1, false));
    AddItem("__LORIX_FUSEN_99", 1);  // not a note: does not count
    std::string name;
    // The numbers are compared as numbers: after 3 and 10 comes 11, where an order by text would
    // put 3 last and give 4.
    db->MakeFusenName(name);
    EXPECT_EQ(name, "__LORIX_FUSEN_11");
    // The note at index 2 has a name without a number, so it gets the next free one, in the record
    // and in its carrier's header alike.
    db->FixFusenNames();
    EXPECT_EQ(db->Record(2).path, "__LORIX_FUSEN_11");
    uint8_t raw[304];
    ASSERT_TRUE(db->GetData(2, raw, 304));
    EXPECT_EQ(ReadCarrierHeader(raw).Name(), "__LORIX_FUSEN_11");
}

TEST(FusenName, FirstNoteGetsOne)
{
    PictureDb db;
    std::string name;
    db.MakeFusenName(name);
    EXPECT_EQ(name, "__LORIX_FUSEN_1");
}

TEST_F(LibraryTest, OpenRankMovesTheOpenedItemAndShiftsTheRanked)
{
    for (uint16_t count : {0, 5, 2}) {
        int index = AddItem(NumberedName("r", count, ".url"), 1);
        PictureRecord record;
        db->GetRecord(index, record);
        record.entry.openCount = count;
        db->SetRecord(index, record);
    }
    auto counts = [&] {
        return std::vector<int>{db->Record(0).entry.openCount, db->Record(1).entry.openCount,
                                db->Record(2).entry.openCount};
    };
    // From {0, 5, 2}, the opened item goes one above the highest, to 6, and the ranked ones drop
    // by one, 5 to 4 and 2 to 1.
    db->UpdateOpenRank(0, false);
    EXPECT_EQ(counts(), (std::vector<int>{6, 4, 1}));
    // With true the item loses its rank and the others rise by one: {6, 4, 1} becomes {7, 0, 2}.
    db->UpdateOpenRank(1, true);
    EXPECT_EQ(counts(), (std::vector<int>{7, 0, 2}));
    // Index 3 is past the last of three items and changes nothing.
    db->UpdateOpenRank(3, true);
    EXPECT_EQ(counts(), (std::vector<int>{7, 0, 2}));
}

TEST_F(LibraryTest, SelectMarksCarryIndices)
{
    for (int i = 0; i < 10; ++i)
        AddItem(NumberedName("m", i, ".url"), i);
    // With nothing marked the result is 0, the same as when item 0 is marked, so the return value
    // alone does not tell the two apart.
    EXPECT_EQ(db->FindFirstSelectMark(), 0);
    // 99 is beyond the ten items: it is reported once, and the valid indices before and after it
    // are still marked.
    db->Setselectmarkvector({2, 99, 3});
    EXPECT_EQ(prompts.messages, (std::vector<std::string>{"Setselectmarkvector error"}));
    // The 7 put in beforehand shows that GetSelectMarks replaces the caller's list and does not
    // add to it.
    std::vector<int> marked = {7};
    db->GetSelectMarks(marked);
    EXPECT_EQ(marked, (std::vector<int>{2, 3}));
    EXPECT_EQ(db->FindFirstSelectMark(), 2);
    db->ClearSelectMarks();
    db->SetSelectMark(0);
    EXPECT_EQ(db->FindFirstSelectMark(), 0);
}

TEST_F(LibraryTest, KeywordsWithWhiteSpaceBecomeSeveralKeywords)
{
    AddItem("k.url", 1);
    PictureRecord record;
    db->GetRecord(0, record);
    record.keywords = {"sea side", " ", "\x83\x5c\x83\x5c"};  // a blank-only word; a CP932 word
    db->SetRecord(0, record);
    // The second byte of each CP932 character here is 0x5C, the ASCII backslash; the word must
    // come through as one keyword with its bytes unchanged.
    EXPECT_EQ(db->Record(0).keywords, (std::vector<std::string>{"sea", "side", "\x83\x5c\x83\x5c"}));
}

// Records read from the files point into the library's own store of texts: what a
// caller holds must stay whole when the library reads its files again or goes away.
TEST_F(LibraryTest, RecordCopiesOutliveTheLibrarysTexts)
{
    AddItem("dir\\a.url", 1);
    PictureRecord record;
    ASSERT_TRUE(db->GetRecord(0, record));
    record.title = "a title";
    record.url = "http://a.example/";
    record.keywords = {"sea", "sunset"};
    db->SetRecord(0, record);
    Reopen();
    PictureRecord got;
    ASSERT_TRUE(db->GetRecord(0, got));
    // One record was filled by GetRecord and one is built by the copy constructor, so both ways of
    // copying are tested.
    const PictureRecord copied = db->Record(0);
    got.SetStars(3);
    db->SetRecord(0, got);
    ASSERT_TRUE(db->FlushDb());
    ASSERT_TRUE(db->Connect());
    EXPECT_EQ(db->Record(0).Stars(), 3);
    EXPECT_EQ(db->Record(0).title, "a title");
    db.reset();
    // The list holds pointers because a list of records would make new copies, and the held ones
    // would not be looked at themselves.
    for (const PictureRecord* held : std::initializer_list<const PictureRecord*>{&got, &copied}) {
        EXPECT_EQ(held->path, "dir\\a.url");
        EXPECT_EQ(held->FolderPart(), "dir\\");
        EXPECT_EQ(held->title, "a title");
        EXPECT_STREQ(held->url.c_str(), "http://a.example/");
        EXPECT_EQ(held->keywords.Text(), "sea sunset");
    }
}

TEST(RecordText, AssignmentCopiesEvenAPartOfItself)
{
    RecordText text = std::string("folder\\name.url");
    RecordText copy = text;
    // The new value comes from the text being assigned to, so the old characters must not be given
    // up before they are copied. "folder\" is seven characters, which leaves "name.url".
    text = text.substr(7);
    EXPECT_EQ(text, "name.url");
    EXPECT_STREQ(text.c_str(), "name.url");
    EXPECT_EQ(copy, "folder\\name.url");
    RecordText moved = std::move(copy);
    EXPECT_EQ(moved, "folder\\name.url");
    EXPECT_TRUE(copy.empty());
    moved.clear();
    EXPECT_STREQ(moved.c_str(), "");
}

TEST_F(LibraryTest, FaviconComesFromTheCacheOnce)
{
    AddItem("f.url", 1);
    PictureRecord record;
    db->GetRecord(0, record);
    record.url = "http://site.example/dir/page.html";
    db->SetRecord(0, record);
    // LoadFavicon returns true even when the cache has no icon; the outcome is in faviconState.
    ASSERT_TRUE(db->LoadFavicon(0));
    EXPECT_EQ(db->Record(0).faviconState, kFaviconNotFound);

    // The site root's favicon, cached as the browser writes it: 2 x 1 pixels.
    std::string url = "http://site.example/favicon.ico";
    // The length is given explicitly because the fourth byte is a zero, at which a plain C string
    // would end. After these four bytes come the URL's length, the URL, the width, the height and
    // the pixels.
    QByteArray file("FV0\0", 4);
    uint8_t field[4];
    le::PutI32(field, int32_t(url.size()));
    file.append(reinterpret_cast<char*>(field), 4).append(url.data(), qsizetype(url.size()));
    for (int32_t side : {2, 1}) {
        le::PutI32(field, side);
        file.append(reinterpret_cast<char*>(field), 4);
    }
    // Four bytes a pixel with alpha last: the first pixel has alpha 0x80, the second is opaque
    // green.
    file.append(QByteArray::fromHex("ff000080" "00ff00ff"));
    QDir(dir.Path()).mkdir(QStringLiteral("FaviconCache"));
    // The cache file is found by the CRC-32 of the icon's URL, written as eight upper-case hex
    // digits in its name.
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(url.data()), uInt(url.size()));
    WriteAll(dir.File(QString::asprintf("FaviconCache/002_%08X.dat", unsigned(crc))), file);
    db->ReleaseImageCaches();
    ASSERT_TRUE(db->LoadFavicon(0));
    ASSERT_EQ(db->Record(0).faviconState, kFaviconLoaded);
    EXPECT_EQ(db->Record(0).Favicon()->Width(), 2);
    EXPECT_EQ(db->Record(0).Favicon()->GetPixel(1, 0), (RgbColor{0, 255, 0}));
    EXPECT_EQ(db->Record(0).Favicon()->GetAlpha(0, 0), 0x80);
}

}  // namespace
