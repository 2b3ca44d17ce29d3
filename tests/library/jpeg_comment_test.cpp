// Comment segments of JPEG files: reading, inserting and replacing them without ever
// leaving a picture half rewritten, and the caption and keywords they carry.
#include "library/jpeg_comment.h"

#include "tests/library/library_fixture.h"
#include "tests/support/case_name.h"

#include <sys/stat.h>

namespace {

class JpegCommentTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        const std::vector<uint8_t> jpeg = JpegOfColor({10, 120, 200}, 16);
        picture = QByteArray(reinterpret_cast<const char*>(jpeg.data()), qsizetype(jpeg.size()));
        WriteAll(File("p.jpg"), picture);
    }

    std::string Stored(const char* name) const { return ProgramDir() + name; }

    ino_t Inode(const char* name) const
    {
        struct stat info {};
        stat(File(name).toLocal8Bit().constData(), &info);
        return info.st_ino;
    }

    int CommentSegments(const QByteArray& bytes) const
    {
        int count = 0;
        for (qsizetype at = bytes.indexOf("\xff\xfe"); at >= 0; at = bytes.indexOf("\xff\xfe", at + 2))
            ++count;
        return count;
    }

    QStringList Entries() const { return QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden); }

    QByteArray picture;
};

TEST_F(JpegCommentTest, InsertedTextReadsBackAndThePictureStillDecodes)
{
    std::string text;
    EXPECT_FALSE(ReadJpegComment(Stored("p.jpg"), text));
    const QStringList before = Entries();
    ASSERT_TRUE(InsertJpegComment(Stored("p.jpg"), "  cat \x95\x5c dog "));
    ASSERT_TRUE(ReadJpegComment(Stored("p.jpg"), text));
    EXPECT_EQ(text, "cat \x95\x5c dog");  // trimmed at both ends
    EXPECT_EQ(Entries(), before);           // no temporary file left behind
    const QByteArray bytes = ReadAll(File("p.jpg"));
    EXPECT_EQ(bytes.size(), picture.size() + 4 + 13);
    EXPECT_EQ(bytes.left(4), picture.left(4));
    LorixImage image;
    EXPECT_TRUE(image.Load(File("p.jpg")));
}

TEST_F(JpegCommentTest, SameTextTwiceChangesTheFileOnce)
{
    ASSERT_TRUE(SetJpegCommentIfDifferent(Stored("p.jpg"), "a b"));
    const QByteArray once = ReadAll(File("p.jpg"));
    const ino_t inode = Inode("p.jpg");
    ASSERT_TRUE(SetJpegCommentIfDifferent(Stored("p.jpg"), "a b"));
    EXPECT_EQ(ReadAll(File("p.jpg")), once);
    EXPECT_EQ(Inode("p.jpg"), inode);  // not even rewritten with the same bytes
}

TEST_F(JpegCommentTest, ReplacementKeepsOneSegment)
{
    ASSERT_TRUE(InsertJpegComment(Stored("p.jpg"), "first text"));
    ASSERT_TRUE(SetJpegCommentIfDifferent(Stored("p.jpg"), "x"));
    std::string text;
    ASSERT_TRUE(ReadJpegComment(Stored("p.jpg"), text));
    EXPECT_EQ(text, "x");
    const QByteArray bytes = ReadAll(File("p.jpg"));
    EXPECT_EQ(CommentSegments(bytes), 1);
    EXPECT_EQ(bytes.size(), picture.size() + 4 + 1);
}

TEST_F(JpegCommentTest, ReplacingWhereThereIsNoCommentFailsUntouched)
{
    EXPECT_FALSE(ReplaceJpegComment(Stored("p.jpg"), "x"));
    EXPECT_EQ(ReadAll(File("p.jpg")), picture);
}

// Malformed files must neither be read outside their bytes nor rewritten.
struct DamagedCase {
    const char* name;
    QByteArray bytes;
    friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }
};
class JpegCommentDamaged : public JpegCommentTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(JpegCommentDamaged, IsLeftIntact)
{
    WriteAll(File("d.jpg"), GetParam().bytes);
    std::string text = "kept";
    EXPECT_FALSE(ReadJpegComment(Stored("d.jpg"), text));
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(SetJpegCommentIfDifferent(Stored("d.jpg"), "x"));
    EXPECT_FALSE(ReplaceJpegComment(Stored("d.jpg"), "x"));
    EXPECT_EQ(ReadAll(File("d.jpg")), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, JpegCommentDamaged, ::testing::Values(
    DamagedCase{"LengthBelowTwo", QByteArray("\xff\xd8\xff\xe0\x00\x01\xff\xfe\x00\x05" "abc", 13)},
    DamagedCase{"CommentLengthZero", QByteArray("\xff\xd8\xff\xfe\x00\x00" "abcdef", 12)},
    DamagedCase{"TruncatedSegment", QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF", 10)},
    DamagedCase{"TruncatedComment", QByteArray("\xff\xd8\xff\xe0\x00\x02\xff\xfe\x00\x40" "abc", 13)},
    DamagedCase{"FirstSegmentNotApplication", QByteArray("\xff\xd8\xff\xdb\x00\x02\xff\xd9", 8)},
    DamagedCase{"Empty", QByteArray()}));

// The segments before the image data are whole: the comment goes in before the
// cut-off image data, which stays as it was.
TEST_F(JpegCommentTest, PictureCutInItsImageDataStillTakesAComment)
{
    const QByteArray cut = picture.left(picture.indexOf("\xff\xda") + 20);
    WriteAll(File("p.jpg"), cut);
    ASSERT_TRUE(InsertJpegComment(Stored("p.jpg"), "x"));
    const QByteArray bytes = ReadAll(File("p.jpg"));
    EXPECT_EQ(bytes.size(), cut.size() + 5);
    EXPECT_TRUE(bytes.endsWith(cut.mid(cut.size() - 30)));
}

TEST_F(JpegCommentTest, CommentOfLengthTwoReadsEmpty)
{
    WriteAll(File("e.jpg"), QByteArray("\xff\xd8\xff\xfe\x00\x02\xff\xd9", 8));
    std::string text = "kept";
    ASSERT_TRUE(ReadJpegComment(Stored("e.jpg"), text));
    EXPECT_EQ(text, "");
}

struct QualifyCase {
    const char* name;
    bool qualifies;
    friend void PrintTo(const QualifyCase& c, std::ostream* os) { *os << c.name; }
};
class JpegCommentQualifies : public JpegCommentTest, public ::testing::WithParamInterface<QualifyCase> {};

TEST_P(JpegCommentQualifies, ByTheExtensionInThePath)
{
    WriteAll(File(GetParam().name), picture);
    EXPECT_EQ(InsertJpegComment(Stored(GetParam().name), "x"), GetParam().qualifies);
    EXPECT_EQ(ReadAll(File(GetParam().name)) != picture, GetParam().qualifies);
}

INSTANTIATE_TEST_SUITE_P(Names, JpegCommentQualifies, ::testing::Values(
    QualifyCase{"upper.JPG", true},
    QualifyCase{"four.jpeg", false},
    QualifyCase{"copy.jpg.bak", true},
    QualifyCase{"plain.png", false}));

TEST_F(JpegCommentTest, TextLongerThanASegmentHoldsIsRefused)
{
    EXPECT_FALSE(InsertJpegComment(Stored("p.jpg"), std::string(kMaxJpegCommentBytes + 1, 'x')));
    EXPECT_TRUE(InsertJpegComment(Stored("p.jpg"), std::string(kMaxJpegCommentBytes, 'x')));
}

class JpegCommentItemTest : public JpegCommentTest {
protected:
    void SetUp() override
    {
        JpegCommentTest::SetUp();
        WriteAll(File("Favorites/item.jpg"), picture);
        std::vector<uint8_t> thumbnail = JpegOfColor({1, 2, 3});
        ASSERT_TRUE(db->Add("item.jpg", thumbnail, MakeRecord("item.jpg", 1000, kKindPicture), 16, 16, 128, 128, -1,
                            false));
    }

    void Set(const std::string& title, std::vector<std::string> keywords)
    {
        PictureRecord record;
        db->GetRecord(0, record);
        record.title = title;
        record.keywords = std::move(keywords);
        db->SetRecord(0, record);
    }

    std::string Comment()
    {
        std::string text;
        return ReadJpegComment(ProgramDir() + "Favorites\\item.jpg", text) ? text : "(none)";
    }
};

TEST_F(JpegCommentItemTest, CaptionAndKeywordsTravelThroughTheFile)
{
    Set("", {"red", "sky"});
    ASSERT_TRUE(SyncJpegComment(*db, 0));
    EXPECT_EQ(Comment(), "_UNTITLED_ red sky");
    Set("title", {});
    ASSERT_TRUE(TitleKeywordsFromComment(*db, 0));
    EXPECT_EQ(db->Record(0).title, "");
    EXPECT_EQ(db->Record(0).keywords, (std::vector<std::string>{"red", "sky"}));
}

// What the program writes into a comment other programs show: a caption with a letter
// CP932 cannot hold goes out in UTF-8, not as the reference it is stored as, and every
// comment the program writes reads back as the caption and keywords it was written from.
struct WrittenCommentCase {
    std::string caption;  // stored form
    std::vector<std::string> keywords;
    std::string comment;  // the bytes in the file
    friend void PrintTo(const WrittenCommentCase& c, std::ostream* os) { case_name::PrintText(c.comment, os); }
};
class WrittenComment : public JpegCommentItemTest, public ::testing::WithParamInterface<WrittenCommentCase> {};

TEST_P(WrittenComment, OtherProgramsReadItAndItReadsBackAsWritten)
{
    Set(GetParam().caption, GetParam().keywords);
    ASSERT_TRUE(SyncJpegComment(*db, 0));
    EXPECT_EQ(Comment(), GetParam().comment);
    Set("", {});
    ASSERT_TRUE(TitleKeywordsFromComment(*db, 0));
    EXPECT_EQ(db->Record(0).title, GetParam().caption);
    EXPECT_EQ(db->Record(0).keywords, GetParam().keywords);
}

INSTANTIATE_TEST_SUITE_P(Captions, WrittenComment, ::testing::Values(
    WrittenCommentCase{"Z&#252;rich", {"19\x81\x8B" "C"}, "Z\xC3\xBCrich 19\xC2\xB0" "C"},
    WrittenCommentCase{"caf&#233;", {"\xCA\xB2\xC3\xB8"}, "caf\xC3\xA9 \xEF\xBE\x8A\xEF\xBD\xB2\xEF\xBE\x83\xEF\xBD\xB8"},
    // Alone, the UTF-8 of an old Cyrillic letter reads likelier as the CP932 "ﾑ｣": the
    // byte-order mark says which it is.
    WrittenCommentCase{"&#1123;", {"k"}, "\xEF\xBB\xBF\xD1\xA3 k"},
    // Without such a letter the comment stays the CP932 the program has always written.
    WrittenCommentCase{"\xD0\xBD", {"k", "\xCA\xB2\xC3\xB8"}, "\xD0\xBD k \xCA\xB2\xC3\xB8"},
    WrittenCommentCase{"25\x81\x8B" "C", {"\x93\xFA\x96\x7B"}, "25\x81\x8B" "C \x93\xFA\x96\x7B"},
    // CP932 captions whose bytes are well-formed UTF-8 as well ("苺大福" as "䕑啟"): the
    // kanji and kana written come back.
    WrittenCommentCase{"\xE4\x95\x91\xE5\x95\x9F", {"sweets"}, "\xE4\x95\x91\xE5\x95\x9F sweets"},  // 苺大福
    WrittenCommentCase{"\xE9\xBD\x93X", {"tokyo"}, "\xE9\xBD\x93X tokyo"},                            // 鮨店
    WrittenCommentCase{"\xE8\xA6\x90\xCE\x8E\xCA\x90^", {"space"}, "\xE8\xA6\x90\xCE\x8E\xCA\x90^ space"},  // 隕石写真
    WrittenCommentCase{"\xE4\xBF\x90" "F", {"flower"}, "\xE4\xBF\x90" "F flower"},                      // 菫色
    WrittenCommentCase{"\xE3\x89\x96{", {"kids"}, "\xE3\x89\x96{ kids"},                                // 繪本
    WrittenCommentCase{"\xEA\x88\x8D" "b", {"comb"}, "\xEA\x88\x8D" "b comb"},                            // 鼈甲
    WrittenCommentCase{"\xE4\x95\xB6\xCC\xAA", {"\xD2\xB0\xD9\x88\xEA\x97\x97"},                      // 苺ｶﾌｪ ﾒｰﾙ一覧
                       "\xE4\x95\xB6\xCC\xAA \xD2\xB0\xD9\x88\xEA\x97\x97"},
    WrittenCommentCase{"\xCC\xAB\xC4\x88\xEA\x97\x97", {"2024"}, "\xCC\xAB\xC4\x88\xEA\x97\x97 2024"},   // ﾌｫﾄ一覧
    WrittenCommentCase{"\xCF\xB2\xCE\xB0", {"DVD\xC4\xB7"}, "\xCF\xB2\xCE\xB0 DVD\xC4\xB7"},             // ﾏｲﾎｰ DVDﾄｷ
    WrittenCommentCase{"\xC3\xBD\xC4\x8C{", {"\xE9\xBD\x8E\xCA\x90^"},                                 // ﾃｽﾄ鶏 鮨写真
                       "\xC3\xBD\xC4\x8C{ \xE9\xBD\x8E\xCA\x90^"}));

TEST_F(JpegCommentItemTest, OneWordSetsTheCaptionAndKeepsTheKeywords)
{
    ASSERT_TRUE(SetJpegCommentIfDifferent(ProgramDir() + "Favorites\\item.jpg", "sunset"));
    Set("", {"k"});
    ASSERT_TRUE(TitleKeywordsFromComment(*db, 0));
    EXPECT_EQ(db->Record(0).title, "sunset");
    EXPECT_EQ(db->Record(0).keywords, std::vector<std::string>{"k"});
}

TEST_F(JpegCommentItemTest, ItemWithoutKeywordsIsLeftAlone)
{
    Set("caption", {});
    EXPECT_FALSE(SyncJpegComment(*db, 0));
    EXPECT_EQ(Comment(), "(none)");
    Set("", {});
    EXPECT_FALSE(TitleKeywordsFromComment(*db, 0));
}


// A comment another program wrote in UTF-8 comes in as CP932, and the library reads
// back whole; written back, it is UTF-8 again.
TEST_F(JpegCommentItemTest, CommentInUtf8ComesInAsCp932AndReadsBackWhole)
{
    Set("", {"k"});
    ASSERT_TRUE(SetJpegCommentIfDifferent(ProgramDir() + "Favorites\\item.jpg",
                                          "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E voil\xC3\xA0 \xF0\x9F\x98\x80"));
    ASSERT_TRUE(TitleKeywordsFromComment(*db, 0));
    const std::vector<std::string> keywords{"voil&#224;", "&#128512;"};
    EXPECT_EQ(db->Record(0).title, "\x93\xFA\x96\x7B\x8C\xEA");
    EXPECT_EQ(db->Record(0).keywords, keywords);
    Reopen();
    EXPECT_FALSE(db->IsDamaged());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(db->Record(0).title, "\x93\xFA\x96\x7B\x8C\xEA");
    EXPECT_EQ(db->Record(0).keywords, keywords);

    ASSERT_TRUE(SyncJpegComment(*db, 0));
    EXPECT_EQ(Comment(), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E voil\xC3\xA0 \xF0\x9F\x98\x80");
    ASSERT_TRUE(TitleKeywordsFromComment(*db, 0));
    EXPECT_EQ(db->Record(0).title, "\x93\xFA\x96\x7B\x8C\xEA");
    EXPECT_EQ(db->Record(0).keywords, keywords);
}

}  // namespace
