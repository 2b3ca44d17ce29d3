#include "browser/html_view.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/web_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Event {
    int serial;
    HtmlEventCode code;
    std::string text;
    int a;
    int b;
};

LoopbackOnlyInterceptor& Interceptor()
{
    static LoopbackOnlyInterceptor interceptor;
    return interceptor;
}

std::string Page(const std::string& title, const std::string& body = "<p>text</p>")
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

class HtmlViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WebTestProgramDir();
        SharedWebProfile()->setUrlRequestInterceptor(&Interceptor());
    }

    void SetUp() override
    {
        m_view = MakeView();
        m_view->resize(400, 300);
        m_view->show();
    }

    void TearDown() override
    {
        for (const QPointer<HtmlView>& view : m_views) {
            if (view)
                view->Destroy();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList refused = Interceptor().TakeRefusedHosts();
        EXPECT_TRUE(refused.isEmpty()) << refused.join(u' ').toStdString();
    }

    HtmlView* MakeView()
    {
        auto* view = new HtmlView;
        view->EventCallback = [this](int serial, HtmlEventCode code, const std::string& text, int a, int b) {
            m_events.push_back({serial, code, text, a, b});
        };
        m_views.push_back(view);
        return view;
    }

    bool Load(const std::string& path)
    {
        m_view->Navigate(m_server.Url(path));
        return WaitForLoad(m_view->page());
    }

    std::vector<Event> EventsOf(HtmlEventCode code) const
    {
        std::vector<Event> found;
        for (const Event& event : m_events) {
            if (event.code == code)
                found.push_back(event);
        }
        return found;
    }

    LoopbackHttpServer m_server;
    std::vector<QPointer<HtmlView>> m_views;
    std::vector<Event> m_events;
    HtmlView* m_view = nullptr;
};

}  // namespace

TEST_F(HtmlViewTest, APageLoadReportsTitleUrlAndHistory)
{
    m_server.Serve("/news/today.html", Page("Loopback news"));
    const std::string url = m_server.Url("/news/today.html");
    m_view->SetTabSiteRoot(url);
    ASSERT_TRUE(Load("/news/today.html"));

    for (const Event& event : m_events)
        EXPECT_EQ(event.serial, m_view->Serial);
    ASSERT_FALSE(EventsOf(kHtmlTitleChange).empty());
    EXPECT_EQ(EventsOf(kHtmlTitleChange).back().text, "Loopback news");
    ASSERT_EQ(EventsOf(kHtmlDocumentComplete).size(), 1u);
    EXPECT_EQ(EventsOf(kHtmlDocumentComplete)[0].text, url);
    ASSERT_FALSE(EventsOf(kHtmlNavigateComplete).empty());
    EXPECT_EQ(EventsOf(kHtmlNavigateComplete).back().text, url);
    EXPECT_FALSE(EventsOf(kHtmlDownloadBegin).empty());
    EXPECT_FALSE(EventsOf(kHtmlDownloadComplete).empty());
    const std::vector<Event> history = EventsOf(kHtmlCommandStateChange);
    ASSERT_GE(history.size(), 2u);
    for (const Event& event : history)
        EXPECT_EQ(event.b, 0) << "command " << event.a;

    EXPECT_EQ(m_view->Title, "Loopback news");
    EXPECT_EQ(m_view->URL, url);
    EXPECT_EQ(m_view->SiteRoot, m_server.Url(""));
    EXPECT_EQ(m_view->PreviousURL, "");  // the address did not change
    EXPECT_FALSE(m_view->bBusy);
}

TEST_F(HtmlViewTest, ASecondPageEnablesBackAndKeepsThePreviousAddress)
{
    m_server.Serve("/one.html", Page("One"));
    m_server.Serve("/two.html", Page("Two"));
    ASSERT_TRUE(Load("/one.html"));
    m_events.clear();
    ASSERT_TRUE(Load("/two.html"));

    bool backEnabled = false;
    for (const Event& event : EventsOf(kHtmlCommandStateChange))
        backEnabled = backEnabled || (event.a == kHtmlCommandBack && event.b == 1);
    EXPECT_TRUE(backEnabled);
    EXPECT_EQ(m_view->PreviousURL, m_server.Url("/one.html"));
    EXPECT_EQ(m_view->URL, m_server.Url("/two.html"));

    m_view->triggerPageAction(QWebEnginePage::Reload);
    ASSERT_TRUE(WaitForLoad(m_view->page()));
    EXPECT_EQ(m_view->PreviousURL, m_server.Url("/one.html"));  // a reload changes nothing
}

TEST_F(HtmlViewTest, CancellingBeforeNavigateKeepsTheRequestFromLeaving)
{
    m_server.Serve("/blocked.html", Page("Blocked"));
    m_server.Serve("/allowed.html", Page("Allowed"));
    std::vector<std::string> asked;
    m_view->OnBeforeNavigateCallback = [&](int serial, const std::string& url, QWebEnginePage::NavigationType type,
                                           bool mainFrame, bool* cancel) {
        EXPECT_EQ(serial, m_view->Serial);
        EXPECT_EQ(type, QWebEnginePage::NavigationTypeTyped);
        EXPECT_TRUE(mainFrame);
        asked.push_back(url);
        *cancel = url.find("/blocked") != std::string::npos;
    };

    m_view->SetTabSiteRoot(m_server.Url("/blocked.html"));
    EXPECT_FALSE(Load("/blocked.html"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], m_server.Url("/blocked.html"));
    // The cancelled navigation never loaded: no document completes, the tab keeps its address.
    EXPECT_TRUE(EventsOf(kHtmlDocumentComplete).empty());
    EXPECT_EQ(m_view->URL, m_server.Url("/blocked.html"));
    EXPECT_FALSE(m_view->bBusy);

    ASSERT_TRUE(Load("/allowed.html"));
    EXPECT_EQ(m_server.RequestCount("/blocked.html"), 0);
    EXPECT_EQ(m_server.RequestCount("/allowed.html"), 1);
    EXPECT_EQ(m_view->Title, "Allowed");
    ASSERT_EQ(EventsOf(kHtmlDocumentComplete).size(), 1u);
    EXPECT_EQ(EventsOf(kHtmlDocumentComplete)[0].text, m_server.Url("/allowed.html"));
}

TEST_F(HtmlViewTest, AScriptClosingItsWindowLetsTheOwnerCloseTheTab)
{
    m_server.Serve("/closing.html", Page("Closing"));
    ASSERT_TRUE(Load("/closing.html"));
    QPointer<HtmlView> view = m_view;
    const int serial = m_view->Serial;
    m_view->EventCallback = [&](int serial, HtmlEventCode code, const std::string& text, int a, int b) {
        m_events.push_back({serial, code, text, a, b});
        if (code == kHtmlCloseWindow)
            view->Destroy();  // inside the page's own signal, as the web window's close does
    };
    m_view->page()->runJavaScript(QStringLiteral("window.close();"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.isNull(); }, 10000));
    ASSERT_EQ(EventsOf(kHtmlCloseWindow).size(), 1u);
    EXPECT_EQ(EventsOf(kHtmlCloseWindow)[0].serial, serial);
}

TEST_F(HtmlViewTest, ALinkUnderTheMouseIsShownAndAClickOnItCanBeCancelled)
{
    m_server.Serve("/links.html",
                   Page("Links", "<a href='/target.html' style='display:block;width:100%;height:300px'>go</a>"));
    ASSERT_TRUE(Load("/links.html"));
    QWidget* surface = m_view->focusProxy();
    ASSERT_NE(surface, nullptr);
    const std::string target = m_server.Url("/target.html");
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QTest::mouseMove(surface, QPoint(50, 50));
        return m_view->StatusText == target;
    }, 10000));
    ASSERT_FALSE(EventsOf(kHtmlStatusTextChange).empty());
    EXPECT_EQ(EventsOf(kHtmlStatusTextChange).back().text, target);

    // A locked tab cancels a followed link this way and opens it elsewhere.
    std::vector<QWebEnginePage::NavigationType> types;
    m_view->OnBeforeNavigateCallback = [&](int, const std::string& url, QWebEnginePage::NavigationType type, bool,
                                           bool* cancel) {
        types.push_back(type);
        *cancel = url == target;
    };
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !types.empty(); }, 10000));
    EXPECT_EQ(types[0], QWebEnginePage::NavigationTypeLinkClicked);
    m_server.Serve("/next.html", Page("Next"));
    ASSERT_TRUE(Load("/next.html"));
    EXPECT_EQ(m_server.RequestCount("/target.html"), 0);
}

TEST_F(HtmlViewTest, ANewWindowOpensInTheViewTheOwnerHandsOver)
{
    m_server.Serve("/opener.html", Page("Opener"));
    m_server.Serve("/popup.html", Page("Popup"));
    HtmlView* popup = nullptr;
    int askedBy = 0;
    bool background = true;
    m_view->OnNewWindowCallback = [&](int serial, bool backgroundTab) {
        askedBy = serial;
        background = backgroundTab;
        popup = MakeView();
        popup->show();
        return popup;
    };
    ASSERT_TRUE(Load("/opener.html"));
    m_view->page()->runJavaScript(QStringLiteral("window.open('/popup.html');"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup != nullptr; }, 10000));
    EXPECT_EQ(askedBy, m_view->Serial);
    EXPECT_FALSE(background);  // the page asked for a window, not the user for a tab
    EXPECT_NE(popup->Serial, m_view->Serial);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->URL == m_server.Url("/popup.html"); }, 10000));
    EXPECT_EQ(popup->Title, "Popup");
}

TEST_F(HtmlViewTest, TheInterceptorRefusesHostsBeyondThisMachine)
{
    m_view->Navigate("http://example.invalid/");
    WaitForLoad(m_view->page(), 10000);
    EXPECT_TRUE(Interceptor().TakeRefusedHosts().contains(QStringLiteral("example.invalid")));
}
