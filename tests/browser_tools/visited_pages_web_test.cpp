#include "common/frame_panes.h"
#include "common/shell_services.h"
#include "common/ui_strings.h"
#include "browser/html_view.h"
#include "browser/search_bar.h"
#include "browser/web_dlg.h"
#include "browser_tools/graph.h"
#include "browser_tools/page_cache.h"
#include "browser_tools/visited_search.h"
#include "browser_tools/visited_pages_dlg.h"
#include "lorix/browser_tools_wiring.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/support/fake_panes.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/menu_driving.h"
#include "tests/browser_tools/tools_frame.h"
#include "tests/support/web_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <map>
#include <string>

namespace {

// The window loads its list inside its own opening; act gets it once the list stands.
void WhenVisitedPagesListed(std::function<void(VisitedPagesDlg*)> act)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act), ticks = 0]() mutable {
        auto* dialog = qobject_cast<VisitedPagesDlg*>(QApplication::activeModalWidget());
        if (!dialog || dialog->IsLoading()) {
            if (++ticks > 1000)
                timer->deleteLater();
            return;
        }
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

class VisitedPagesTest : public ToolsFrameTest {
protected:
    void Start(int paneMode)
    {
        ASSERT_TRUE(OpenWebTestIni("m_NaviDlg=0\r\nThePaneMode=" + std::to_string(paneMode) + "\r\n"));
        ASSERT_TRUE(StartToolsFrame(frame, web, {}, &picture));
        // What the preferences switch on: the page texts go to the text cache.
        web->Settings().m_CHECK_GET_HTML_TEXT = true;
    }

    // Opens the page in a new tab and waits until its graph node holds the tab's
    // capture, which the thumbnail cache needs. Visit times are kept to the second: a
    // visit starts in a second of its own, so that the later of two visits is also the
    // newer one.
    void Visit(const std::string& url)
    {
        const std::time_t previous = std::time(nullptr);
        ASSERT_TRUE(WaitFor([previous] { return std::time(nullptr) != previous; }, kWaitMs));
        ASSERT_TRUE(web->OpenURL(url, true, true));
        ASSERT_TRUE(Shows(url));
        const Graph* graph = web->CurrentView()->PageGraph().get();
        ASSERT_NE(graph, nullptr);
        ASSERT_TRUE(WaitFor([graph] { return !graph->nodes.empty() && graph->nodes[0].hasThumbnail; },
                                    15000));
    }

    LoopbackHttpServer m_server;
    FakePicturePane* picture = nullptr;
};

// Two visited pages, the View menu's window, a word typed into its search: only the
// page holding it is listed, and a click on it opens it in a new tab.
TEST_F(VisitedPagesTest, SearchTypedInTheWindowListsThePageAndAClickOpensIt)
{
    Start(2);
    m_server.Serve("/a.html", TestPage("Stripes", "<p>A zebra crossing, and another Zebra.</p>"));
    m_server.Serve("/b.html", TestPage("Mane", "<p>A lion sleeps.</p>"));
    const std::string zebra = m_server.Url("/a.html");
    const std::string lion = m_server.Url("/b.html");
    Visit(zebra);
    Visit(lion);
    const int tabs = web->Tabs().Count();

    std::vector<std::string> listed;
    std::string firstSearched, snippet;
    int secondScore = -1;
    bool buttonOffMeanwhile = false;
    bool clicked = false;
    int hoverState = -1;
    WhenVisitedPagesListed([&](VisitedPagesDlg* dialog) {
        for (const VisitedPage& page : dialog->List().Pages())
            listed.push_back(page.URL);
        buttonOffMeanwhile = !picture->enabled[19];
        hoverState = frame->PageHoverState();
        auto* edit = qobject_cast<QLineEdit*>(dialog->Control(kVisitedQueryEdit));
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, QStringLiteral("ZEBRA"));
        QTest::keyClick(edit, Qt::Key_Return);
        const std::vector<VisitedPage>& pages = dialog->List().Pages();
        firstSearched = pages.at(0).URL;
        snippet = pages.at(0).snippet;
        secondScore = pages.at(1).score;
        const QPoint firstRow(150, dialog->ListTop() + 5 + 20);
        QTest::mouseMove(dialog, firstRow);
        QTest::mouseClick(dialog, Qt::LeftButton, {}, firstRow);
        clicked = true;
    });
    QMenuBar* bar = frame->menuBar();
    QAction* view = FindAction(bar->actions(), "表示(&V)");
    ASSERT_NE(view, nullptr);
    QMenu* menu = ClickOpen(bar, bar->actionGeometry(view), view);
    ASSERT_NE(menu, nullptr);
    QAction* item = FindAction(menu->actions(), "最近訪問したページ...");
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    ASSERT_TRUE(WaitFor([&] { return clicked; }, 60000));

    EXPECT_EQ(listed, (std::vector<std::string>{lion, zebra}));
    EXPECT_TRUE(buttonOffMeanwhile);
    EXPECT_EQ(hoverState, kPageHoverModalDialog);
    EXPECT_EQ(firstSearched, zebra);
    EXPECT_NE(snippet.find("zebra crossing"), std::string::npos) << snippet;
    EXPECT_NE(snippet.find("another Zebra"), std::string::npos) << snippet;
    EXPECT_EQ(secondScore, 0);
    EXPECT_TRUE(Shows(zebra));
    EXPECT_EQ(web->Tabs().Count(), tabs + 1);
    EXPECT_TRUE(picture->enabled[19]);
    EXPECT_EQ(frame->PageHoverState(), 0);
    EXPECT_FALSE(web->bHistoryDialogOpen);
}

// The search bar's full-text engine opens the window with its query already searched;
// Esc closes it and nothing opens.
TEST_F(VisitedPagesTest, SearchBarsVisitedPagesEngineOpensTheWindowSearched)
{
    Start(1);
    m_server.Serve("/c.html", TestPage("Stripes", "<p>A zebra crossing.</p>"));
    m_server.Serve("/d.html", TestPage("Mane", "<p>A lion sleeps.</p>"));
    Visit(m_server.Url("/c.html"));
    Visit(m_server.Url("/d.html"));
    const int tabs = web->Tabs().Count();

    std::map<std::string, int> scores;
    std::string best;
    bool closed = false;
    std::string query;
    WhenVisitedPagesListed([&](VisitedPagesDlg* dialog) {
        for (const VisitedPage& page : dialog->List().Pages())
            scores[page.URL] = page.score;
        best = dialog->List().Pages().at(0).URL;
        query = qobject_cast<QLineEdit*>(dialog->Control(kVisitedQueryEdit))->text().toStdString();
        QTest::keyClick(dialog, Qt::Key_Escape);
        closed = true;
    });
    SearchBar* searchBar = web->GetSearchBar();
    auto* engines = qobject_cast<QComboBox*>(searchBar->Control(kSearchEngineList));
    ASSERT_NE(engines, nullptr);
    engines->setCurrentIndex(13);
    QLineEdit* edit = searchBar->QueryBox()->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("crossing"));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return closed; }, 60000));

    EXPECT_EQ(query, "crossing ");
    EXPECT_EQ(best, m_server.Url("/c.html"));
    EXPECT_EQ(scores[m_server.Url("/c.html")], 1);
    EXPECT_EQ(scores[m_server.Url("/d.html")], 0);
    EXPECT_EQ(web->Tabs().Count(), tabs);
}

bool TextCacheFinds(const std::string& url, const char* word)
{
    std::string snippet;
    return ReadTextCache(ProgramDir() + "TextCache\\", {word}, url, std::string(), snippet) > 0;
}

void ChooseFromMenuBar(CMainFrame* frame, const char* menu, const char* entry)
{
    QMenuBar* bar = frame->menuBar();
    QAction* popup = FindAction(bar->actions(), menu);
    ASSERT_NE(popup, nullptr) << menu;
    ChooseFromNextMenu(frame, {QString::fromUtf8(entry)});
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(popup).center());
}

// Tabs loaded before the text switch was turned on have no text of their own; the
// text taken on an earlier visit stays searchable when the visited pages window
// opens and when the tab closes.
TEST_F(VisitedPagesTest, TextTakenEarlierSurvivesATabWithoutText)
{
    Start(2);
    web->Settings().m_CHECK_GET_HTML_TEXT = false;
    m_server.Serve("/a.html", TestPage("Stripes", "<p>A lion sleeps.</p>"));
    const std::string url = m_server.Url("/a.html");
    ASSERT_TRUE(TextCacheWriter().Write(ProgramDir() + "TextCache\\", url, "Stripes", "A zebra crossing."));
    Visit(url);
    web->Settings().m_CHECK_GET_HTML_TEXT = true;

    bool closed = false;
    WhenVisitedPagesListed([&](VisitedPagesDlg* dialog) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        closed = true;
    });
    ChooseFromMenuBar(frame, "表示(&V)", "最近訪問したページ...");
    ASSERT_TRUE(WaitFor([&] { return closed; }, 60000));
    EXPECT_TRUE(TextCacheFinds(url, "zebra")) << "after the visited pages window";

    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    const int tabs = web->Tabs().Count();
    QTest::keyClick(frame, Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(web->Tabs().Count(), tabs - 1);
    EXPECT_TRUE(TextCacheFinds(url, "zebra")) << "after the tab closed";
}

// A page loaded while the text switch was off has no text taken; the force-add
// command takes it then.
TEST_F(VisitedPagesTest, ForceAddTakesTheTextOfAPageLoadedWithTheSwitchOff)
{
    Start(2);
    web->Settings().m_CHECK_GET_HTML_TEXT = false;
    m_server.Serve("/a.html", TestPage("Stripes", "<p>A zebra crossing.</p>"));
    const std::string url = m_server.Url("/a.html");
    Visit(url);
    web->Settings().m_CHECK_GET_HTML_TEXT = true;

    ChooseFromMenuBar(frame, "タブ(&T)", "全文検索に強制追加");

    EXPECT_TRUE(WaitFor([&] { return TextCacheFinds(url, "zebra"); }, 60000));
}

}  // namespace
