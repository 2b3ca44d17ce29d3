/*
 * Checks the window title, the folder copy and the passing of preferences to and from the dialog's
 * values, all without opening a window. Titles are built from CP932 text, so the tables hold UTF-8
 * and both sides are converted before comparing. The copy tests lay out small folder trees in a
 * temporary directory and read the results back. The preference tests follow the dialog's path:
 * settings are copied in, a value is changed as a user would change it, and the values are copied
 * back, with clamping as a separate last step.
 */
#include "common/program_settings.h"
#include "common/ui_strings.h"
#include "common/frame_panes.h"
#include "picture_commands/export_plan.h"
#include "picture_commands/window_dlgs.h"
#include "picture_view/status_text.h"
#include "platform/codepage.h"
#include "resources/builtin_resources.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct TitleCase {
    const char* text;
    int mode;
    const char* title;
    friend void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.mode << "_"; case_name::PrintText(c.text, os); }
};

class ViewTitleTest : public ::testing::TestWithParam<TitleCase> {
protected:
    // The expected view names come from the UI strings, so these are loaded once, after the
    // built-in resources are installed, before any title is asked for.
    static void SetUpTestSuite()
    {
        InstallBuiltInResources();
        LoadUiStrings();
    }
};

TEST_P(ViewTitleTest, NamesTheTextOrTheView)
{
    EXPECT_EQ(ViewTitle(Utf8ToCp932(GetParam().text), GetParam().mode), Utf8ToCp932(GetParam().title));
}

// Empty text falls back to the view's name, and mode 1 has none, which leaves the bare suffix. A
// single blank is returned alone without the suffix, while two blanks count as ordinary text and
// get it.
INSTANTIATE_TEST_SUITE_P(Titles, ViewTitleTest, ::testing::Values(
    TitleCase{"", kViewSearch, "検索ビュー - Lorix"},
    TitleCase{"", kViewFree, "履歴ビュー - Lorix"},
    TitleCase{"", 1, " - Lorix"},
    TitleCase{" ", kViewSearch, " "},
    TitleCase{"  ", kViewSearch, "   - Lorix"},
    TitleCase{"Dogs", kViewFolder, "Dogs - Lorix"}));

class ExportTest : public ::testing::Test {
protected:
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    QString Make(const QString& relative, const QByteArray& bytes)
    {
        const QString path = m_dir.File(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QByteArray Read(const QString& relative) const
    {
        QFile file(m_dir.File(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    TempProgramDir m_dir;
};

TEST_F(ExportTest, CopiesFileByFileReplacingButNeverDeleting)
{
    Make(QStringLiteral("lib/a.url"), "new a");
    Make(QStringLiteral("lib/sub/b.url"), "b");
    Make(QStringLiteral("user/a.url"), "old a");
    Make(QStringLiteral("user/only_mine.url"), "mine");
    const ExportOutcome outcome = CopyFolderInto(m_dir.File(QStringLiteral("lib")), m_dir.File(QStringLiteral("user")));
    EXPECT_FALSE(outcome.refused);
    // Both a.url, which replaces an older file, and sub/b.url, whose folder did not exist in the
    // target, count as copied.
    EXPECT_EQ(outcome.copied, 2);
    EXPECT_EQ(outcome.failed, 0);
    EXPECT_EQ(Read(QStringLiteral("user/a.url")), "new a");
    EXPECT_EQ(Read(QStringLiteral("user/sub/b.url")), "b");
    EXPECT_EQ(Read(QStringLiteral("user/only_mine.url")), "mine");
}

TEST_F(ExportTest, OntoItselfOrInsideItselfIsRefused)
{
    Make(QStringLiteral("lib/a.url"), "a");
    const QString lib = m_dir.File(QStringLiteral("lib"));
    // The targets are the folder itself, the same folder spelled differently, a folder inside it
    // that does not exist yet, and its parent.
    for (const QString& target : {lib, lib + QStringLiteral("/./"), lib + QStringLiteral("/inner"), m_dir.Path()}) {
        const ExportOutcome outcome = CopyFolderInto(lib, target);
        EXPECT_TRUE(outcome.refused) << target.toStdString();
        EXPECT_EQ(outcome.copied, 0);
    }
    EXPECT_EQ(Read(QStringLiteral("lib/a.url")), "a");
    // The refusal comes before any folder is made in the target.
    EXPECT_FALSE(QDir(lib + QStringLiteral("/inner")).exists());
}

struct CacheCase {
    const char* text;
    int stored;
    friend void PrintTo(const CacheCase& c, std::ostream* os) { case_name::PrintText(c.text, os); }
};

class PrefsCacheTest : public ::testing::TestWithParam<CacheCase> {};

TEST_P(PrefsCacheTest, CacheCountIsReadAsANumberAndBroughtIntoRange)
{
    ProgramSettings settings;
    PrefsValues values;
    // Fills all the values from the settings first, so that copying back changes nothing but the
    // cache count.
    CopyPrefsIn(settings, nullptr, values);
    values.cacheCount = GetParam().text;
    CopyPrefsBack(values, settings, nullptr);
    settings.Clamp();
    EXPECT_EQ(settings.m_NUMBEROFCACHE, GetParam().stored);
}

// The range is 400 to 32768: 200 is raised, 99999 is lowered and 1200 stays. Text that is empty or
// not a number ends at the lower bound.
INSTANTIATE_TEST_SUITE_P(Texts, PrefsCacheTest, ::testing::Values(
    CacheCase{"200", 400}, CacheCase{"", 400}, CacheCase{"abc", 400}, CacheCase{"1200", 1200},
    CacheCase{"99999", 32768}));

TEST(PrefsCopyTest, HiddenCaptureSwitchIsShownAndStoredOn)
{
    ProgramSettings settings;
    WebPrefs web;
    web.capture = 0;
    web.deleteHistoryAtExit = 1;
    PrefsValues values;
    CopyPrefsIn(settings, &web, values);
    EXPECT_EQ(values.capture, 1);
    EXPECT_EQ(values.deleteHistory, 1);
    // Even a switch turned off in the values is stored as 1.
    values.capture = 0;
    CopyPrefsBack(values, settings, &web);
    EXPECT_EQ(web.capture, 1);
}

TEST(PrefsCopyTest, WithoutAWebWindowItsControlsKeepTheirFirstValues)
{
    ProgramSettings settings;
    settings.m_JPEGQUALITY = 77;
    PrefsValues values;
    // A null web pointer skips the web part only: the quality of 77 still arrives from the
    // program's settings.
    CopyPrefsIn(settings, nullptr, values);
    EXPECT_EQ(values.quality, 77);
    EXPECT_EQ(values.capture, 0);
    EXPECT_EQ(values.deleteHistory, -1);
    EXPECT_EQ(values.captureSize, 0);
}

}  // namespace
