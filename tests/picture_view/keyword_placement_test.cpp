/*
 * Checks KeywordPlacementSet, a list of named tags with position and colour that is kept in a text
 * file. The constructor loads the file and sorts the names, and the destructor writes the set
 * back, so many tests open a scope just to trigger that save. The file starts with a count,
 * followed by one line per tag: name, x, y, red, green and blue. A fresh temporary directory per
 * test keeps the saved files apart.
 */
#include "picture_view/keyword_placement.h"

#include "platform/native_path.h"
#include "tests/support/comma_locale.h"
#include "tests/support/temp_program_dir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class KeywordLayoutTest : public ::testing::Test {
protected:
    QString FilePath() const { return dir.File(QStringLiteral("lorix_key.dat")); }

    void WriteFile(const std::string& bytes)
    {
        QFile file(FilePath());
        // Opened without the Text flag, so line ends reach the disk exactly as given.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
    }

    std::string ReadFile() const
    {
        QFile file(FilePath());
        // The marker tells a missing file from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<none>");
    }

    static std::vector<std::string> Names(const KeywordPlacementSet& set)
    {
        std::vector<std::string> names;
        for (const KeywordNode& node : set.Nodes)
            names.push_back(node.name);
        return names;
    }

    TempProgramDir dir;
};

TEST_F(KeywordLayoutTest, WithoutAFileTheSetIsEmptyAndItsEndWritesTheCountAlone)
{
    {
        KeywordPlacementSet set;
        EXPECT_EQ(set.Count(), 0);
    }
    EXPECT_EQ(ReadFile(), "0\r\n");
}

// Numbers keep a decimal point and six decimals whatever the process locale says.
TEST_F(KeywordLayoutTest, RoundTripIsByteExactUnderACommaLocale)
{
    // Stays in force for the whole test, so both loading and saving run under the comma locale.
    CommaDecimalLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma could be made";
    const std::string file = "2\r\n"
                             "a 0.000000 20.000000 1.000000 1.000000 1.000000\r\n"
                             "b 3.141593 -4.500000 1.000000 0.000000 0.250000\r\n";
    // Unlike the saved form, the input has bare LF breaks, b before a and no final break. Loading
    // sorts the names, and saving writes CRLF and six decimals, so 3.1415926 becomes 3.141593. The
    // second load and save must then change nothing.
    WriteFile("2\nb 3.1415926 -4.5 1 0 0.25\na 0 20 1 1 1");
    {
        KeywordPlacementSet set;
        ASSERT_EQ(Names(set), (std::vector<std::string>{"a", "b"}));
        EXPECT_FALSE(set.AnyMarked());
    }
    EXPECT_EQ(ReadFile(), file);
    {
        KeywordPlacementSet set;
        EXPECT_DOUBLE_EQ(set.Nodes[1].x, 3.141593);
    }
    EXPECT_EQ(ReadFile(), file);
}

// Here saved is the layout text expected right after loading file, before anything is written
// back.
struct TolerantLoadCase {
    const char* name;
    const char* file;
    const char* saved;
    friend void PrintTo(const TolerantLoadCase& c, std::ostream* os) { *os << c.name; }
};
class KeywordLoadTest : public KeywordLayoutTest, public ::testing::WithParamInterface<TolerantLoadCase> {};

TEST_P(KeywordLoadTest, LoadsWhatItCanRead)
{
    WriteFile(GetParam().file);
    KeywordPlacementSet set;
    EXPECT_EQ(set.LayoutText(), GetParam().saved);
}

// Numbers left out keep their defaults, 0 for the position and 1 for the colours, and the first
// word that is not a number ends the line's values. The count is an upper limit: with 1, the
// second line is dropped, and with 5, the single line is all there is. Blank lines do not use it
// up. Of two equal names the first stays, and the count is written anew.
INSTANTIATE_TEST_SUITE_P(Files, KeywordLoadTest, ::testing::Values(
    TolerantLoadCase{"ShortLineKeepsDefaults", "1\r\nx 5 6 0.5\r\n", "1\r\nx 5.000000 6.000000 0.500000 1.000000 1.000000\r\n"},
    TolerantLoadCase{"NameOnlyIsAWhiteTagAtOrigin", "1\r\nx\r\n", "1\r\nx 0.000000 0.000000 1.000000 1.000000 1.000000\r\n"},
    TolerantLoadCase{"TextStopsTheNumbers", "1\r\nx 5 y 7\r\n", "1\r\nx 5.000000 0.000000 1.000000 1.000000 1.000000\r\n"},
    TolerantLoadCase{"DuplicatesLeaveOne", "2\r\nx 1 1 1 1 1\r\nx 2 2 1 1 1\r\n", "1\r\nx 1.000000 1.000000 1.000000 1.000000 1.000000\r\n"},
    TolerantLoadCase{"CountAboveTheLines", "5\r\nx\r\n", "1\r\nx 0.000000 0.000000 1.000000 1.000000 1.000000\r\n"},
    TolerantLoadCase{"CountBelowTheLines", "1\r\nx\r\ny\r\n", "1\r\nx 0.000000 0.000000 1.000000 1.000000 1.000000\r\n"},
    TolerantLoadCase{"EmptyLinesAreSkipped", "2\r\n\r\nx\r\n  \r\ny", "2\r\nx 0.000000 0.000000 1.000000 1.000000 1.000000\r\n"
                                                                  "y 0.000000 0.000000 1.000000 1.000000 1.000000\r\n"},
    TolerantLoadCase{"NegativeCountLoadsNothing", "-1\r\nx\r\n", "0\r\n"}));

// A layout that was there but could not be read must survive the run untouched.
TEST_F(KeywordLayoutTest, AFileWithoutACountIsNeverOverwritten)
{
    WriteFile("garbage\r\nx 1 2 3\r\n");
    {
        KeywordPlacementSet set;
        EXPECT_EQ(set.Count(), 0);
        // The keyword gives the set something to save, yet both the explicit save and the one in
        // the destructor must leave the file alone.
        set.AddKeyword("new", 0, 0);
        EXPECT_FALSE(set.SaveLayout());
    }
    EXPECT_EQ(ReadFile(), "garbage\r\nx 1 2 3\r\n");
}

// A coordinate far off the pane is written in full, not cut to a number that reads
// back different.
TEST_F(KeywordLayoutTest, HugeNumbersComeBackUnchanged)
{
    WriteFile("1\r\nx 8e61 -1e300 1e-7\r\n");
    { KeywordPlacementSet set; }
    KeywordPlacementSet set;
    ASSERT_EQ(set.Count(), 1);
    EXPECT_EQ(set.Nodes[0].x, 8e61);
    EXPECT_EQ(set.Nodes[0].y, -1e300);
    EXPECT_EQ(set.Nodes[0].red, 0.0);
}

// Half-width katakana (one byte, 0xB1) sorts before a double-byte character whose lead
// byte is lower (0x82 0xA0), although a plain byte compare says otherwise.
TEST_F(KeywordLayoutTest, NamesSortInCp932CharacterOrder)
{
    WriteFile("4\r\n\x82\xa0\r\n\xb1\r\nb\r\nB\r\n");
    KeywordPlacementSet set;
    // Compared by character code, 0xB1 comes before 0x82A0, and upper case B before b.
    EXPECT_EQ(Names(set), (std::vector<std::string>{"B", "b", "\xb1", "\x82\xa0"}));
    EXPECT_LT(CompareCp932("ab", "abc"), 0);
    EXPECT_EQ(CompareCp932("\x82\xa0", "\x82\xa0"), 0);
}

class KeywordSetTest : public KeywordLayoutTest {
protected:
    void SetUp() override
    {
        set = std::make_unique<KeywordPlacementSet>();
        // Added in reverse so that tests can tell insertion order from name order; adding does not
        // sort.
        for (const char* name : {"d", "c", "b", "a"})
            set->AddKeyword(name, 30, 70);
    }
    // Belongs to the derived class, so it is destroyed before dir and its last save still finds
    // the directory.
    std::unique_ptr<KeywordPlacementSet> set;
};

TEST_F(KeywordSetTest, AddingAPresentNameChangesNothing)
{
    EXPECT_EQ(set->AddKeyword("c", 1, 2), -1);
    EXPECT_EQ(set->Count(), 4);
    // A new name goes to the end and its index is returned, here 4 after the four present. Lookups
    // tell upper from lower case.
    EXPECT_EQ(set->AddKeyword("e", 1, 2), 4);
    EXPECT_EQ(set->FindNode("C"), -1);
    EXPECT_FALSE(set->SetMarkByName("C", true));
}

TEST_F(KeywordSetTest, RemoveMarkedKeepsTheOrderOfTheRest)
{
    // Marks d and b, the first and third of d, c, b, a.
    set->SetMark(0, true);
    set->SetMark(2, true);
    set->RemoveMarked();
    EXPECT_EQ(Names(*set), (std::vector<std::string>{"c", "a"}));
}

TEST_F(KeywordSetTest, ArrangingPlacesAColumnAndClearsMarks)
{
    set->SetAllMarks(true);
    // Keeps the current order and only assigns positions, 16 apart from 4 down, whereas
    // ArrangeByName sorts first. That puts d last, at 4 + 16 * 3 = 52.
    set->ArrangeInColumn();
    EXPECT_EQ(Names(*set), (std::vector<std::string>{"d", "c", "b", "a"}));
    for (int i = 0; i < set->Count(); ++i) {
        EXPECT_EQ(set->Nodes[size_t(i)].x, 0.0);
        EXPECT_EQ(set->Nodes[size_t(i)].y, 4.0 + 16.0 * i);
    }
    EXPECT_FALSE(set->AnyMarked());
    set->ArrangeByName();
    EXPECT_EQ(Names(*set), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(set->Nodes[3].y, 52.0);
}

TEST_F(KeywordSetTest, IndicesOutsideTheSetAreRefused)
{
    KeywordNode node;
    // The values just outside either end of a set of four.
    for (int index : {-1, 4}) {
        EXPECT_FALSE(set->GetNode(index, node));
        EXPECT_FALSE(set->SetNode(index, node));
        EXPECT_FALSE(set->SetMark(index, true));
        EXPECT_FALSE(set->IsMarked(index));
    }
}

}  // namespace
