/*
 * Runs the visited pages window over a page cache written for each test, and checks loading,
 * pruning, searching, placing and choosing. PutPage stores pages with chosen ages, and RunWindow
 * opens the window and hands control to the test once the list has stopped loading. The action
 * must close the window, or Run does not return. Results are then read from the dialog object,
 * which outlives its run, and from the cache files on disk.
 */
#include "browser_tools/visited_pages_dlg.h"

#include "common/ui_strings.h"
#include "common/window_helpers.h"
#include "browser_tools/page_cache.h"
#include "image/lorix_image.h"
#include "library/favicon_lookup.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>

namespace {

class VisitedPagesDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallBuiltInResources();
        LoadUiStrings();
    }

    void SetUp() override
    {
        QDir().mkpath(NativePath(m_graphCache));
        QDir().mkpath(NativePath(m_textCache));
    }

    static std::string Url(int i) { return "http://example.com/" + std::to_string(i); }

    void PutPage(int i, int64_t time, const std::string& text = {})
    {
        ASSERT_TRUE(WritePageCache(m_graphCache, Url(i), "Page " + std::to_string(i), LorixImage(4, 4), time));
        TextCacheWriter writer;
        if (!text.empty()) {
            ASSERT_TRUE(writer.Write(m_textCache, Url(i), "Page " + std::to_string(i), text));
        }
    }

    // Runs the window; act is handed it once its list has loaded, and must end it.
    static int RunWindow(VisitedPagesDlg& dialog, std::function<void()> act)
    {
        // The timer ticks inside the dialog's own event loop. Both conditions are needed, as a
        // window not yet shown may not have begun to load. It stops before act runs, so a tick
        // during act's own events cannot start act a second time.
        auto* poll = new QTimer(&dialog);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, &dialog, [&dialog, poll, act] {
            if (dialog.isVisible() && !dialog.IsLoading()) {
                poll->stop();
                act();
            }
        });
        poll->start();
        return dialog.Run();
    }

    // Must stay the first member: members are built in order, and the two cache paths below call
    // ProgramDir() as they are built.
    TempProgramDir m_dir;
    std::string m_graphCache = ProgramDir() + "GraphCache\\";
    std::string m_textCache = ProgramDir() + "TextCache\\";
    int64_t m_now = std::time(nullptr);
    QRect m_place{40, 40, 700, 500};
};

// A click while the list loads stops the load, and a partial list deletes nothing:
// it cannot tell which pages are the oldest.
TEST_F(VisitedPagesDlgTest, LeftClickDuringTheLoadStopsItAndPrunesNothing)
{
    // Page i is 1005 - i minutes old, so page 0 is the oldest and would be among the first to go
    // if the list were pruned.
    for (int i = 0; i < 1005; ++i)
        PutPage(i, m_now - 60 * (1005 - i));
    VisitedPagesDlg dialog(ProgramDir(), m_place, {});
    // Queued before the window runs, so the click arrives when its event loop starts, while the
    // list is still loading. RunWindow's action follows once the load has stopped.
    QTimer::singleShot(0, &dialog, [&dialog] { QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(30, 200)); });
    RunWindow(dialog, [&dialog] { dialog.reject(); });

    EXPECT_LT(dialog.List().Pages().size(), 1005u);
    EXPECT_FALSE(dialog.List().Pages().empty());
    for (int i = 0; i < 1005; ++i)
        ASSERT_TRUE(QFile::exists(NativePath(m_graphCache + MakeCacheFileName(Url(i))))) << i;
}

// A saved place past the bottom of the work area, or taller than it: the window opens
// wholly inside, keeping its width, or widened as far as the work area lets it where
// its caption needs more.
TEST_F(VisitedPagesDlgTest, ASavedPlaceBeyondTheScreenOpensInsideTheWorkArea)
{
    PutPage(0, m_now);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The first place starts 100 pixels above the bottom edge but is 250 high, so it hangs out
    // below. The second is 200 pixels taller than the work area and must be shortened, not only
    // moved.
    for (const QRect& saved : {QRect(work.left() + 20, work.bottom() - 100, 300, 250),
                               QRect(work.left() + 20, work.top() + 80, 300, work.height() + 200)}) {
        VisitedPagesDlg dialog(ProgramDir(), saved, {});
        QRect shown;
        RunWindow(dialog, [&dialog, &shown] {
            shown = dialog.frameGeometry();
            dialog.reject();
        });
        EXPECT_TRUE(work.contains(shown)) << shown.y() << "+" << shown.height() << " in " << work.height();
        const int borders = shown.width() - dialog.width();
        // With a caption that needs 420 pixels, a work area 1280 wide and borders of 2 in all, the
        // width is min(max(300, 420), 1278) = 420.
        EXPECT_EQ(dialog.width(), std::min(std::max(300, WidthForWholeCaption(&dialog)), work.width() - borders));
    }
}

TEST_F(VisitedPagesDlgTest, CompleteLoadOfMoreThanAThousandPagesDeletesTheOldest)
{
    for (int i = 0; i < 1003; ++i)
        PutPage(i, m_now - 60 * (1003 - i));
    VisitedPagesDlg dialog(ProgramDir(), m_place, {});
    RunWindow(dialog, [&dialog] { dialog.reject(); });

    // Pruning removes files, not rows: the list still holds all 1003 pages, while the files of the
    // three oldest are gone and page 3 is the oldest one kept.
    EXPECT_EQ(dialog.List().Pages().size(), 1003u);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(QFile::exists(NativePath(m_graphCache + MakeCacheFileName(Url(i))))) << i;
    EXPECT_TRUE(QFile::exists(NativePath(m_graphCache + MakeCacheFileName(Url(3)))));
}

// The search bar's query: the matching pages best first, the others take no row; an
// emptied query lists every page again.
TEST_F(VisitedPagesDlgTest, PresetQueryShowsOnlyMatchesAndAnEmptyQueryListsAllAgain)
{
    PutPage(0, m_now - 10, "one Zebra");
    PutPage(1, m_now - 20, "nothing here");
    PutPage(2, m_now - 30, "zebra zebra");
    // The bytes 81 40 are the full-width blank of CP932. The edit field shows that it was dropped
    // from the front and that the comma became a blank.
    VisitedPagesDlg dialog(ProgramDir(), m_place, "\x81\x40ZEBRA,");
    std::vector<std::string> searched, listed;
    int hitBelowMatches = 0;
    RunWindow(dialog, [&] {
        for (const VisitedPage& page : dialog.List().Pages())
            searched.push_back(page.URL + ":" + std::to_string(page.score));
        const int top = dialog.ListTop() + 5;
        // This point lies in the third row. Page 1 scored 0 and is still in Pages(), but it takes
        // no row, so nothing is hit there.
        hitBelowMatches = dialog.HitTest(QPoint(30, top + 2 * VisitedPagesDlg::kRowStep + 10));
        auto* edit = qobject_cast<QLineEdit*>(dialog.Control(kVisitedQueryEdit));
        EXPECT_EQ(edit->text(), QStringLiteral("ZEBRA "));
        edit->setFocus();
        edit->selectAll();
        // The blank replaces the selected text, and a query of blanks alone counts as empty.
        // Scores go back to -1 and the order to newest first.
        QTest::keyClick(edit, Qt::Key_Space);
        QTest::keyClick(edit, Qt::Key_Return);
        for (const VisitedPage& page : dialog.List().Pages())
            listed.push_back(page.URL + ":" + std::to_string(page.score));
        dialog.reject();
    });
    EXPECT_EQ(searched, (std::vector<std::string>{Url(2) + ":2", Url(0) + ":1", Url(1) + ":0"}));
    EXPECT_EQ(hitBelowMatches, -1);
    EXPECT_EQ(listed, (std::vector<std::string>{Url(0) + ":-1", Url(1) + ":-1", Url(2) + ":-1"}));
}

TEST_F(VisitedPagesDlgTest, MiddleClickOnEmptySpaceClosesWithoutAPageAndTheWheelOnNothingIsHarmless)
{
    VisitedPagesDlg dialog(ProgramDir(), m_place, {});
    const int result = RunWindow(dialog, [&dialog] {
        const QPoint inside(200, dialog.ListTop() + 100);
        // A turn of -360 is three wheel notches downwards. sendEvent delivers it at once, so the
        // first visible row can be checked on the next line.
        QWheelEvent wheel(inside, dialog.mapToGlobal(inside), {}, QPoint(0, -360), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&dialog, &wheel);
        EXPECT_EQ(dialog.FirstVisible(), 0);
        QTest::mouseClick(&dialog, Qt::MiddleButton, {}, inside);
    });
    EXPECT_EQ(result, kIdCancel);
    EXPECT_TRUE(dialog.ChosenUrl().empty());
}

// A left press and release on the same row choose its page; the window keeps its frame.
TEST_F(VisitedPagesDlgTest, ClickOnARowChoosesItsPage)
{
    PutPage(0, m_now - 10);
    PutPage(1, m_now - 5);
    VisitedPagesDlg dialog(ProgramDir(), m_place, {});
    QRect shown;
    const int result = RunWindow(dialog, [&] {
        shown = dialog.geometry();
        // Newest comes first, so page 1 has the top row and this point, one row step further down,
        // falls on page 0.
        const QPoint secondRow(100, dialog.ListTop() + 5 + VisitedPagesDlg::kRowStep + 20);
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, secondRow);
    });
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(dialog.ChosenUrl(), Url(0));
    EXPECT_EQ(dialog.WindowRect(), shown);
}

}  // namespace
