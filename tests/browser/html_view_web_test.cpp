/*
 * Drives real web views against a loopback HTTP server and checks what they report: titles,
 * addresses, history, navigation requests, new windows and close requests. The fixture hooks a
 * recorder to a view as soon as it is made, so a test loads a page, waits, and then reads the
 * recorded events beside the view's own getters. Views may die in the middle of a test, so the
 * fixture tracks them through guarded pointers and destroys the survivors at the end. The relay
 * test follows two views in turn and checks which one's events come through.
 */
#include "browser/current_tab_relay.h"
#include "browser/html_view.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/web_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One signal of a view as the test saw it; back and forward only for HistoryChanged.
struct Event {
    // Serial of the sending view as the signal carried it, so a test can tell which view spoke.
    int serial;
    std::string signal;
    // The title, address or status text that came with the signal; empty for signals that carry
    // only a serial.
    std::string text;
    bool back = false;
    bool forward = false;
};

// Owns the server, the views and one event log shared by the views. Events are appended in the
// order they arrive, whichever view sent them, so a test with two views must look at the serial to
// tell them apart.
class HtmlViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        PrepareWebTests();
    }

    void SetUp() override
    {
        // The size matters to the mouse test: its points around (50, 50) must lie inside the 400
        // by 300 view.
        m_view = MakeView();
        m_view->resize(400, 300);
        m_view->show();
    }

    void TearDown() override
    {
        // A view the test already destroyed has become null here and is skipped; destroying it
        // through a plain pointer would touch freed memory.
        for (const QPointer<HtmlView>& view : m_views) {
            if (view)
                view->Destroy();
        }
        // Runs pending deferred deletions now, while the fixture still exists: the recorder's
        // handlers write into m_events and must not outlive it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ExpectNoRefusedHosts();
    }

    // Records before returning, so no event of a later navigation is missed. The view also joins
    // m_views, which is how TearDown finds it; a test need not delete it.
    HtmlView* MakeView()
    {
        auto* view = new HtmlView;
        Record(view);
        m_views.push_back(view);
        return view;
    }

    // Connects the signals to handlers that append to m_events. Calling it twice for one view
    // would log its events twice and break the tests that expect exactly one.
    void Record(HtmlView* view)
    {
        // Two steps: the outer call fixes the signal's name, the inner function is the handler.
        // Only the name's pointer is kept, so it must be a string literal.
        const auto text = [this](const char* signal) {
            return [this, signal](int serial, const std::string& text) { m_events.push_back({serial, signal, text}); };
        };
        const auto bare = [this](const char* signal) {
            return [this, signal](int serial) { m_events.push_back({serial, signal, std::string()}); };
        };
        QObject::connect(view, &HtmlView::TitleChanged, text("TitleChanged"));
        QObject::connect(view, &HtmlView::UrlChanged, text("UrlChanged"));
        QObject::connect(view, &HtmlView::DocumentComplete, text("DocumentComplete"));
        QObject::connect(view, &HtmlView::StatusTextChanged, text("StatusTextChanged"));
        QObject::connect(view, &HtmlView::LoadStarted, bare("LoadStarted"));
        QObject::connect(view, &HtmlView::LoadEnded, bare("LoadEnded"));
        QObject::connect(view, &HtmlView::CloseRequested, bare("CloseRequested"));
        QObject::connect(view, &HtmlView::HistoryChanged, [this](int serial, bool back, bool forward) {
            m_events.push_back({serial, "HistoryChanged", std::string(), back, forward});
        });
    }

    // Navigates the main view and gives back the result of the wait: true for a finished page,
    // false for a cancelled one, as the blocked page shows. Other views need their own wait.
    bool Load(const std::string& path)
    {
        m_view->Navigate(m_server.Url(path));
        return WaitForLoad(m_view->page());
    }

    // Returns copies in order of arrival, so back() is the latest. The result may be empty:
    // callers assert that it is not before they use back() or an index.
    std::vector<Event> EventsOf(const std::string& signal) const
    {
        std::vector<Event> found;
        for (const Event& event : m_events) {
            if (event.signal == signal)
                found.push_back(event);
        }
        return found;
    }

    LoopbackHttpServer m_server;
    // Guarded pointers: an entry turns null when its view is deleted.
    std::vector<QPointer<HtmlView>> m_views;
    std::vector<Event> m_events;
    HtmlView* m_view = nullptr;
};

}  // namespace

TEST_F(HtmlViewTest, APageLoadReportsTitleUrlAndHistory)
{
    m_server.Serve("/news/today.html", TestPage("Loopback news"));
    const std::string url = m_server.Url("/news/today.html");
    // Gives the tab its address before the load. The load then arrives at the same address, which
    // is why PreviousURL is still empty below.
    m_view->SetTabSiteRoot(url);
    ASSERT_TRUE(Load("/news/today.html"));

    for (const Event& event : m_events)
        EXPECT_EQ(event.serial, m_view->Serial);
    ASSERT_FALSE(EventsOf("TitleChanged").empty());
    EXPECT_EQ(EventsOf("TitleChanged").back().text, "Loopback news");
    ASSERT_EQ(EventsOf("DocumentComplete").size(), 1u);
    EXPECT_EQ(EventsOf("DocumentComplete")[0].text, url);
    ASSERT_FALSE(EventsOf("UrlChanged").empty());
    EXPECT_EQ(EventsOf("UrlChanged").back().text, url);
    EXPECT_FALSE(EventsOf("LoadStarted").empty());
    EXPECT_FALSE(EventsOf("LoadEnded").empty());
    // With a single page visited there is nowhere to go, so both flags must be false in each
    // report, not just in the last.
    const std::vector<Event> history = EventsOf("HistoryChanged");
    ASSERT_FALSE(history.empty());
    for (const Event& event : history)
        EXPECT_FALSE(event.back || event.forward);
    EXPECT_FALSE(m_view->CanGoBack() || m_view->CanGoForward());

    EXPECT_EQ(m_view->Title(), "Loopback news");
    EXPECT_EQ(m_view->URL(), url);
    EXPECT_EQ(m_view->SiteRoot(), m_server.Url(""));
    EXPECT_EQ(m_view->PreviousURL(), "");  // the address did not change
    EXPECT_FALSE(m_view->Busy());
}

TEST_F(HtmlViewTest, ASecondPageEnablesBackAndKeepsThePreviousAddress)
{
    m_server.Serve("/one.html", TestPage("One"));
    m_server.Serve("/two.html", TestPage("Two"));
    ASSERT_TRUE(Load("/one.html"));
    // Drops the first page's reports, so the history events checked below belong to the second
    // load.
    m_events.clear();
    ASSERT_TRUE(Load("/two.html"));

    // The engine may report history more than once during a load; one report with back on and
    // forward off is enough.
    bool backEnabled = false;
    for (const Event& event : EventsOf("HistoryChanged"))
        backEnabled = backEnabled || (event.back && !event.forward);
    EXPECT_TRUE(backEnabled);
    EXPECT_TRUE(m_view->CanGoBack());
    EXPECT_EQ(m_view->PreviousURL(), m_server.Url("/one.html"));
    EXPECT_EQ(m_view->URL(), m_server.Url("/two.html"));

    m_view->triggerPageAction(QWebEnginePage::Reload);
    ASSERT_TRUE(WaitForLoad(m_view->page()));
    EXPECT_EQ(m_view->PreviousURL(), m_server.Url("/one.html"));  // a reload changes nothing
}

TEST_F(HtmlViewTest, CancellingBeforeNavigateKeepsTheRequestFromLeaving)
{
    m_server.Serve("/blocked.html", TestPage("Blocked"));
    m_server.Serve("/allowed.html", TestPage("Allowed"));
    std::vector<std::string> asked;
    QObject::connect(m_view, &HtmlView::NavigationRequested, [&](int serial, NavigationRequest& request) {
        EXPECT_EQ(serial, m_view->Serial);
        EXPECT_EQ(request.type, QWebEnginePage::NavigationTypeTyped);
        EXPECT_TRUE(request.mainFrame);
        asked.push_back(request.url);
        // Set on every request: true for /blocked.html, false for /allowed.html, so the same
        // handler lets the second load through.
        request.cancel = request.url.find("/blocked") != std::string::npos;
    });

    m_view->SetTabSiteRoot(m_server.Url("/blocked.html"));
    EXPECT_FALSE(Load("/blocked.html"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], m_server.Url("/blocked.html"));
    // The cancelled navigation never loaded: no document completes, the tab keeps its address.
    EXPECT_TRUE(EventsOf("DocumentComplete").empty());
    EXPECT_EQ(m_view->URL(), m_server.Url("/blocked.html"));
    EXPECT_FALSE(m_view->Busy());

    ASSERT_TRUE(Load("/allowed.html"));
    EXPECT_EQ(m_server.RequestCount("/blocked.html"), 0);
    EXPECT_EQ(m_server.RequestCount("/allowed.html"), 1);
    EXPECT_EQ(m_view->Title(), "Allowed");
    // The log was not cleared between the loads, so a count of one also shows that the blocked
    // page added nothing.
    ASSERT_EQ(EventsOf("DocumentComplete").size(), 1u);
    EXPECT_EQ(EventsOf("DocumentComplete")[0].text, m_server.Url("/allowed.html"));
}

TEST_F(HtmlViewTest, AScriptClosingItsWindowLetsTheOwnerCloseTheTab)
{
    m_server.Serve("/closing.html", TestPage("Closing"));
    ASSERT_TRUE(Load("/closing.html"));
    QPointer<HtmlView> view = m_view;
    // Read now, because m_view dangles once the view is destroyed; only the guarded copy may be
    // asked afterwards.
    const int serial = m_view->Serial;
    // Destroyed inside the page's own signal, as the web window's close does.
    QObject::connect(m_view, &HtmlView::CloseRequested, [&] { view->Destroy(); });
    m_view->page()->runJavaScript(QStringLiteral("window.close();"));
    EXPECT_TRUE(WaitFor([&] { return view.isNull(); }, 60000));
    ASSERT_EQ(EventsOf("CloseRequested").size(), 1u);
    EXPECT_EQ(EventsOf("CloseRequested")[0].serial, serial);
}

TEST_F(HtmlViewTest, ALinkUnderTheMouseIsShownAndAClickOnItCanBeCancelled)
{
    m_server.Serve("/links.html",
                   TestPage("Links", "<a href='/target.html' style='display:block;width:100%;height:300px'>go</a>"));
    ASSERT_TRUE(Load("/links.html"));
    // The web view hands its input to an inner widget, so mouse events go to that widget instead
    // of the view.
    QWidget* surface = m_view->focusProxy();
    ASSERT_NE(surface, nullptr);
    const std::string target = m_server.Url("/target.html");
    // Each try moves the mouse somewhere else on the link: a move to where it already
    // is reaches the page as no move at all.
    int tries = 0;
    // The x position alternates between 60 and 50, both on the link, which fills the width and is
    // 300 pixels high.
    EXPECT_TRUE(WaitFor([&] {
        QTest::mouseMove(surface, QPoint(50 + (++tries % 2) * 10, 50));
        return m_view->StatusText() == target;
    }, 60000));
    ASSERT_FALSE(EventsOf("StatusTextChanged").empty());
    EXPECT_EQ(EventsOf("StatusTextChanged").back().text, target);

    // A locked tab cancels a followed link this way and opens it elsewhere.
    std::vector<QWebEnginePage::NavigationType> types;
    QObject::connect(m_view, &HtmlView::NavigationRequested, [&](int, NavigationRequest& request) {
        types.push_back(request.type);
        // Cancels the link's target only; the later navigation to /next.html passes through the
        // same handler.
        request.cancel = request.url == target;
    });
    // On a loaded machine the engine now and then loses a click outright; a click that
    // brings no request after a while is given again.
    for (int click = 0; click < 6 && types.empty(); ++click) {
        // At most six clicks with up to ten seconds each; the loop ends at the first request.
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(50, 50));
        WaitFor([&] { return !types.empty(); }, 10000);
    }
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types[0], QWebEnginePage::NavigationTypeLinkClicked);

    // The cancelled load ends a moment after the refusal, and on a loaded machine the
    // engine may report the next load's end before that page is in: the tab is seen
    // to go on by the page it shows.
    m_server.Serve("/next.html", TestPage("Next"));
    m_view->Navigate(m_server.Url("/next.html"));
    EXPECT_TRUE(WaitFor([&] { return m_view->Title() == "Next"; }, 60000));
    EXPECT_EQ(m_server.RequestCount("/target.html"), 0);
}

TEST_F(HtmlViewTest, ANewWindowOpensInTheViewTheOwnerHandsOver)
{
    // Held in a named variable so that it lasts for the whole test: window.open below runs from a
    // script, without a click.
    const ScriptsMayOpenWindows scripted;
    m_server.Serve("/opener.html", TestPage("Opener"));
    m_server.Serve("/popup.html", TestPage("Popup"));
    HtmlView* popup = nullptr;
    int askedBy = 0;
    bool background = true;
    QObject::connect(m_view, &HtmlView::NewWindowRequested, [&](int serial, NewWindowRequest& request) {
        askedBy = serial;
        background = request.Background();
        // Made through the fixture, so the popup is recorded and destroyed like the main view.
        popup = MakeView();
        popup->show();
        // Answered inside the handler, while the request passed by reference is still there.
        request.OpenIn(popup);
    });
    ASSERT_TRUE(Load("/opener.html"));
    m_view->page()->runJavaScript(QStringLiteral("window.open('/popup.html');"));
    ASSERT_TRUE(WaitFor([&] { return popup != nullptr; }, 60000));
    EXPECT_EQ(askedBy, m_view->Serial);
    EXPECT_FALSE(background);  // the page asked for a window, not the user for a tab
    EXPECT_NE(popup->Serial, m_view->Serial);
    ASSERT_TRUE(WaitFor([&] { return popup->URL() == m_server.Url("/popup.html"); }, 60000));
    EXPECT_EQ(popup->Title(), "Popup");
}

// The relay passes on the events of the view it follows and of no other; a switch
// moves it whole, and a view that goes away leaves it following nothing.
TEST_F(HtmlViewTest, TheCurrentTabRelayPassesOnTheFollowedViewsEventsOnly)
{
    m_server.Serve("/one.html", TestPage("One"));
    m_server.Serve("/two.html", TestPage("Two"));
    m_server.Serve("/three.html", TestPage("Three"));
    HtmlView* other = MakeView();
    CurrentTabRelay relay;
    std::vector<std::string> titles;
    std::vector<std::string> completed;
    int lastProgress = -1;
    int icons = 0;
    // The handlers hang on the relay, not on a view, so they stay connected while the followed
    // view changes.
    QObject::connect(&relay, &CurrentTabRelay::TitleChanged, [&](const std::string& t) { titles.push_back(t); });
    QObject::connect(&relay, &CurrentTabRelay::DocumentComplete,
                     [&](const std::string& url) { completed.push_back(url); });
    QObject::connect(&relay, &CurrentTabRelay::ProgressChanged, [&](int percent) { lastProgress = percent; });
    QObject::connect(&relay, &CurrentTabRelay::IconChanged, [&] { ++icons; });
    const auto load = [&](HtmlView* view, const std::string& path) {
        view->Navigate(m_server.Url(path));
        return WaitForLoad(view->page());
    };

    relay.Follow(m_view);
    ASSERT_TRUE(load(m_view, "/one.html"));
    ASSERT_TRUE(load(other, "/two.html"));
    // This view is not followed yet, so its icon must not reach the relay: icons stays 0.
    other->SetFavicon(QImage(16, 16, QImage::Format_RGB32));
    // The engine may name a page by its address first: the last title is the page's.
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), "One");
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Two"), 0);
    EXPECT_EQ(completed, std::vector<std::string>{m_server.Url("/one.html")});
    EXPECT_EQ(lastProgress, 100);
    EXPECT_EQ(icons, 0);

    relay.Follow(other);
    relay.Follow(other);  // following the same view again connects nothing twice
    // Only the titles start afresh; completed keeps /one.html, so the list checked below holds two
    // addresses.
    titles.clear();
    ASSERT_TRUE(load(m_view, "/two.html"));
    other->SetFavicon(QImage(16, 16, QImage::Format_RGB32));
    ASSERT_TRUE(load(other, "/three.html"));
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), "Three");
    // A doubled connection would give two here, and two icon changes as well.
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Three"), 1);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Two"), 0);
    EXPECT_EQ(completed, (std::vector<std::string>{m_server.Url("/one.html"), m_server.Url("/three.html")}));
    EXPECT_EQ(icons, 1);
    EXPECT_TRUE(other->HasFavicon());

    other->Destroy();
    // Destroy alone may leave the deletion pending; this carries it out before the relay is asked
    // for its view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(relay.View(), nullptr);
    relay.Follow(nullptr);
    const size_t titleCount = titles.size();
    // The first view still loads and completes, but with nothing followed the titles and the
    // completed list must not grow.
    ASSERT_TRUE(load(m_view, "/one.html"));
    EXPECT_EQ(titles.size(), titleCount);
    EXPECT_EQ(completed.size(), 2u);
}

TEST_F(HtmlViewTest, TheInterceptorRefusesHostsBeyondThisMachine)
{
    m_view->Navigate("http://example.invalid/");
    // The result is ignored, since the load is expected to fail; the wait only gives the request
    // time to reach the interceptor.
    WaitForLoad(m_view->page(), 10000);
    // Takes the refused host out here, because TearDown expects none to be left.
    EXPECT_TRUE(TestInterceptor().TakeRefusedHosts().contains(QStringLiteral("example.invalid")));
}
