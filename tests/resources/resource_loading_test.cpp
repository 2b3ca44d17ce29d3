// Which tables start-up makes current, with and without "lorix_en.dll" beside the
// program.
#include "platform/codepage.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "resources/command_ids.h"
#include "resources/resource_ids.h"
#include "tests/support/temp_program_dir.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Qt takes a message handler as a plain function pointer with no room for context, so what it
// collects has to live in a global. It carries over from one test to the next unless it is
// cleared.
QStringList g_messages;

void RecordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages << message;
}

class ResourceLoadingTest : public ::testing::Test {
protected:
    void SetUp() override { InstallBuiltInResources(); }

    // The ASSERT here returns from this helper only, not from the calling test. QFile::copy
    // refuses to overwrite, so a test can place one file under this name.
    void PlaceModule(const QString& source)
    {
        ASSERT_TRUE(QFile::copy(source, m_dir.File(QStringLiteral("lorix_en.dll"))));
    }

    void PlaceModuleBytes(const QByteArray& bytes)
    {
        // The destructor closes the file and flushes it, so the bytes are on disk before the
        // start-up step looks for them.
        QFile file(m_dir.File(QStringLiteral("lorix_en.dll")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Runs the start-up step and returns its flag, failing on any message it logs.
    int InstallEnglishQuietly()
    {
        g_messages.clear();
        // The recorder is in place only around the one call, and the earlier handler goes back
        // before the check, so messages logged elsewhere neither count here nor get lost.
        QtMessageHandler previous = qInstallMessageHandler(RecordMessage);
        int flag = InstallEnglishResources();
        qInstallMessageHandler(previous);
        EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join(QLatin1Char('\n')).toStdString();
        return flag;
    }

    // Checks the flag, a string and a menu text, because a half-applied module could leave the
    // flag at 0 and still have swapped one of the tables.
    void ExpectBuiltInTexts()
    {
        EXPECT_EQ(CurrentResources().EnglishFlag(), 0);
        EXPECT_EQ(CurrentResources().String(62008), Utf8ToCp932("お気に入り"));
        EXPECT_EQ(CurrentResources().FindMenu(kMainFrameResource)->items[0].text, Utf8ToCp932("ファイル(&F)"));
    }

    TempProgramDir m_dir;
};

}  // namespace

TEST_F(ResourceLoadingTest, WithoutTheModuleTheBuiltInTablesStay)
{
    EXPECT_EQ(InstallEnglishQuietly(), 0);
    ExpectBuiltInTexts();
}

TEST_F(ResourceLoadingTest, AGarbageFileLeavesTheBuiltInTablesSilently)
{
    // The length is passed because the text holds a zero byte: built from the pointer alone, the
    // array would end after three bytes. The "- 1" drops only the terminator the compiler adds.
    static const char kGarbage[] = "MZ\x90\0 this is no shared object";
    PlaceModuleBytes(QByteArray(kGarbage, sizeof kGarbage - 1));
    EXPECT_EQ(InstallEnglishQuietly(), 0);
    ExpectBuiltInTexts();
}

TEST_F(ResourceLoadingTest, ALibraryWithoutTheEntryPointLeavesTheBuiltInTables)
{
    PlaceModule(QStringLiteral(LORIX_TEST_FOREIGN_LIBRARY));
    EXPECT_EQ(InstallEnglishQuietly(), 0);
    ExpectBuiltInTexts();
}

TEST_F(ResourceLoadingTest, TheEnglishModuleReplacesStringsAndMenus)
{
    PlaceModule(QStringLiteral(LORIX_TEST_ENGLISH_MODULE));
    EXPECT_EQ(InstallEnglishQuietly(), 1);
    EXPECT_EQ(CurrentResources().EnglishFlag(), 1);
    EXPECT_EQ(CurrentResources().String(62008), "Favorites");
    // An id that is blank in the built-in table is blank in the English one too, rather than
    // filled from elsewhere.
    EXPECT_EQ(CurrentResources().String(62074), "");
    EXPECT_EQ(CurrentResources().FindMenu(kMainFrameResource)->items[0].text, "&File");
    EXPECT_EQ(CurrentResources().FindDialog(kAboutDialog)->caption, "About Lorix");
}

TEST_F(ResourceLoadingTest, BuiltInTablesCanBeRestoredAfterEnglish)
{
    // The flag must be 1 first, or the restored texts would prove nothing. SetUp relies on the
    // same restoring, since the current tables outlive a single test.
    PlaceModule(QStringLiteral(LORIX_TEST_ENGLISH_MODULE));
    ASSERT_EQ(InstallEnglishQuietly(), 1);
    InstallBuiltInResources();
    ExpectBuiltInTexts();
}

TEST(KeySequenceOf, MapsModifiersAndKeys)
{
    // The expected sequence depends on key and modifiers alone; the last case gives an arbitrary
    // command and combines two modifiers.
    struct Case { Accelerator accelerator; QKeySequence expected; };
    const Case cases[] = {
        {{Qt::Key_D, kAccelCtrl, kCmdAddBookmark}, QKeySequence(Qt::CTRL | Qt::Key_D)},
        {{Qt::Key_D, kAccelAlt, kCmdAddressInput}, QKeySequence(Qt::ALT | Qt::Key_D)},
        {{Qt::Key_Left, kAccelAlt, kCmdBack}, QKeySequence(Qt::ALT | Qt::Key_Left)},
        {{Qt::Key_Escape, 0, kCmdStop}, QKeySequence(Qt::Key_Escape)},
        {{Qt::Key_F1, kAccelShift | kAccelCtrl, 1}, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeySequenceOf(c.accelerator), c.expected) << c.expected.toString().toStdString();
}
