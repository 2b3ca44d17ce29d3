// The rules behind the folder commands: folder names, paths inside the library, the
// order of a delete, and where each file of a copy or move may go.
#include "picture_commands/folder_plan.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Checks the rules for folder names, containment below a folder, delete order and transfer targets
// on plain strings and index lists. Names and paths run as tables, one test per row. The transfer
// tests each drive one TransferRun: Check answers with a step and fills in the target path, and
// Written reports a finished file so that a later one of the same name counts as a collision.
struct NameCase {
    const char* label;
    std::string name;
    bool accepted;
    // A failure prints the label, because a name may hold control characters or bytes that are no
    // readable text.
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }
};
class FolderNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FolderNameTest, RefusesNamesThatNameNoNewFolder)
{
    EXPECT_EQ(IsAcceptableFolderName(GetParam().name), GetParam().accepted);
}

// Bytes are judged as CP932: 0x81 opens a pair, so it fails at the end of a name or before 0x20,
// which is no trail byte, while 0xB1 and 0xB2 each stand alone.
INSTANTIATE_TEST_SUITE_P(Names, FolderNameTest, ::testing::Values(
    NameCase{"plain", "NewDir", true},
    NameCase{"japanese", "\x95\x5c\x8e\xa6", true},  // a trail byte 0x5C is no separator
    NameCase{"half_width_kana", "\xb1\xb2", true},
    NameCase{"empty", "", false},
    NameCase{"dot", ".", false},
    NameCase{"dot_dot", "..", false},
    NameCase{"dots_and_blanks", ". .", false},
    NameCase{"backslash", "a\\b", false},
    NameCase{"slash", "a/b", false},
    NameCase{"question_mark", "a?", false},
    NameCase{"colon", "c:", false},
    NameCase{"tab", "a\tb", false},
    NameCase{"delete_char", "a\x7f", false},
    NameCase{"lead_byte_alone", "a\x81", false},
    NameCase{"bad_trail", "\x81\x20", false},
    NameCase{"no_cp932_byte", "a\xfd", false}));

struct InsideCase {
    const char* label;
    std::string path;
    bool inside;
    friend void PrintTo(const InsideCase& c, std::ostream* os) { *os << c.label; }
};
class InsidePathTest : public ::testing::TestWithParam<InsideCase> {};

TEST_P(InsidePathTest, OnlyWhatLiesBelowTheFolder)
{
    // The folder is given with its final backslash, so "Favorites2" already differs at that
    // character and does not pass as a child.
    EXPECT_EQ(IsInsidePath(GetParam().path, "C:\\lib\\Favorites\\"), GetParam().inside);
}

// From Favorites\x two ".." steps lead to C:\lib, so that path is outside although its text begins
// with the folder.
INSTANTIATE_TEST_SUITE_P(Paths, InsidePathTest, ::testing::Values(
    InsideCase{"file", "C:\\lib\\Favorites\\x\\a.jpg", true},
    InsideCase{"other_case", "c:\\LIB\\favorites\\a.jpg", true},
    InsideCase{"the_folder_itself", "C:\\lib\\Favorites\\", false},
    InsideCase{"sibling_with_longer_name", "C:\\lib\\Favorites2\\a.jpg", false},
    InsideCase{"climbs_out", "C:\\lib\\Favorites\\..\\secret.txt", false},
    InsideCase{"climbs_out_deeper", "C:\\lib\\Favorites\\x\\..\\..\\secret.txt", false},
    InsideCase{"elsewhere", "D:\\a.jpg", false}));

TEST(DeletionOrderTest, HighestFirstEachOnceWhateverTheSelectionOrder)
{
    // Once 9 is removed, 5 and 2 still point at the same items; the repeated 9 in the last list
    // must not remove another one.
    for (const std::vector<int>& selection :
         {std::vector<int>{2, 5, 9}, {9, 2, 5}, {5, 9, 2, 9}})
        EXPECT_EQ(DeletionOrder(selection), (std::vector<int>{9, 5, 2}));
}

TEST(TransferRunTest, SkipsTheDestinationsOwnFilesAndCountsACollisionOfTheRun)
{
    TransferRun run("C:\\lib\\Favorites\\to\\", "C:\\lib\\Favorites\\");
    std::string target;
    // TO and to are one folder here, since case is ignored, so the file already lies at its
    // destination.
    EXPECT_EQ(run.Check("C:\\lib\\Favorites\\TO\\a.jpg", &target, false), TransferRun::Step::SameFolder);
    EXPECT_EQ(run.Check("C:\\lib\\Favorites\\x\\a.jpg", &target, true), TransferRun::Step::Go);
    EXPECT_EQ(target, "C:\\lib\\Favorites\\to\\a.jpg");
    run.Written(target);
    // A second file of that name, in whatever case, would replace the first.
    EXPECT_EQ(run.Check("C:\\lib\\Favorites\\y\\A.JPG", &target, true), TransferRun::Step::Collision);
    EXPECT_EQ(run.Check("C:\\lib\\Favorites\\y\\b.jpg", &target, true), TransferRun::Step::Go);
}

TEST(TransferRunTest, RefusesAMoveWhoseRelativePathWouldNotFit)
{
    const std::string library = "C:\\lib\\Favorites\\";
    const std::string folder = std::string(240, 'd') + "\\";
    TransferRun run(library + folder, library);
    std::string target;
    // The folder part has 241 characters, which leaves 254 - 241 - 4 = 9 letters before ".jpg".
    // The relative path is then exactly 254 long, and one more n makes it 255.
    const std::string fits(254 - folder.size() - 4, 'n');
    EXPECT_EQ(run.Check("C:\\x\\" + fits + ".jpg", &target, true), TransferRun::Step::Go);
    EXPECT_EQ(target.size() - library.size(), 254u);
    EXPECT_EQ(run.Check("C:\\x\\" + fits + "n.jpg", &target, true), TransferRun::Step::TooLong);
    // A copy keeps no record of its own path, so only a move is held to the limit.
    EXPECT_EQ(run.Check("C:\\x\\" + fits + "n.jpg", &target, false), TransferRun::Step::Go);
}

}  // namespace
