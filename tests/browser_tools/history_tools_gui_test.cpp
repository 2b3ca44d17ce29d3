/*
 * Checks that clearing the history moves the right cache files to the trash, and that the tab
 * settings dialog hands back changes only on OK. The first test works on real files in temporary
 * folders, with the trash redirected before anything is deleted. The second drives a modal dialog
 * from a callback that must be registered before the dialog runs.
 */
#include "browser_tools/history_tools.h"

#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/support/menu_driving.h"
#include "tests/support/temp_program_dir.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Creates the file along with its missing folders. A failed ASSERT leaves only this helper, not
// the test that called it.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// The trash is a temporary folder, so that the test never reaches the user's.
TEST(DeleteHistoryCachesTest, TrashesTheGraphAndTextCachesOnly)
{
    TempProgramDir program;
    QTemporaryDir data;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // On Linux the user's trash lies under this folder, with trashed files in Trash/files, where
    // the checks below look for them.
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    const QStringList gone{u"GraphCache/002_00000001.dat"_s, u"TextCache/002_00000002.dat"_s};
    // Each name misses by one thing: a text file inside a cleared folder, and data files in
    // folders that are not cleared.
    const QStringList kept{u"TextCache/notes.txt"_s, u"FaviconCache/002_00000003.dat"_s, u"Graph/tab000.dat"_s};
    for (const QString& name : gone + kept)
        Touch(program.File(name));

    DeleteHistoryCaches(ProgramDir());

    for (const QString& name : gone) {
        EXPECT_FALSE(QFile::exists(program.File(name))) << name.toStdString();
        EXPECT_TRUE(QFile::exists(data.filePath(u"Trash/files/"_s + QFileInfo(name).fileName()))) << name.toStdString();
    }
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(program.File(name))) << name.toStdString();
    // The checks above are EXPECTs, so a failed one still gets here and the variable is put back
    // for later tests.
    qputenv("XDG_DATA_HOME", previous);
}

// Gives null when the control is no button; callers use the result unchecked, so the id must
// belong to one.
QAbstractButton* Check(QDialog* dialog, int id)
{
    return qobject_cast<QAbstractButton*>(ControlById(dialog, id));
}

// The "activate" checks show their values but cannot be changed; OK takes the
// "new tab" checks, Cancel nothing.
TEST(TabSettingsDlgTest, OkTakesTheNewTabChecksAndCancelNothing)
{
    InstallBuiltInResources();
    const std::array<int, 8> before{1, 0, 0, 1, 1, 0, 0, 1};
    for (const int button : {kIdOk, kIdCancel}) {
        SCOPED_TRACE(button == kIdOk ? "OK" : "Cancel");
        TabSettingsDlg dialog;
        dialog.flags = before;
        // Starts false, so it also tells whether the callback ran.
        bool activeShown = false;
        // RunModal returns only once the dialog closes, so the clicks are set up beforehand. The
        // state is read before the first click changes it.
        WhenDialogOpens([&](QDialog* shown) {
            activeShown = Check(shown, kTabAddressActiveCheck)->isChecked() &&
                          !Check(shown, kTabAddressActiveCheck)->isEnabled() &&
                          !Check(shown, kTabFavoritesActiveCheck)->isChecked();
            QTest::mouseClick(Check(shown, kTabAddressNewCheck), Qt::LeftButton);
            // This check is disabled, so the click must leave its flag at 1 even on OK.
            QTest::mouseClick(Check(shown, kTabAddressActiveCheck), Qt::LeftButton);
            QTest::mouseClick(Check(shown, kTabQuickLinkNewCheck), Qt::LeftButton);
            QTest::mouseClick(qobject_cast<QAbstractButton*>(ControlById(shown, button)), Qt::LeftButton);
        });
        EXPECT_EQ(dialog.RunModal(), button);
        EXPECT_TRUE(activeShown);
        // The two clicks on "new tab" checks flip entry 1 from 0 to 1 and entry 7 from 1 to 0.
        const std::array<int, 8> after = button == kIdOk ? std::array<int, 8>{1, 1, 0, 1, 1, 0, 0, 0} : before;
        EXPECT_EQ(dialog.flags, after);
    }
}

}  // namespace
