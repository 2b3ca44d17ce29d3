#pragma once
// Fixtures for tests that run Qt WebEngine: no page may reach beyond this machine,
// and the program folder the engine profile keeps its storage in lives for the run.
#include "tests/support/temp_program_dir.h"

#include <QMutex>
#include <QStringList>
#include <QWebEngineUrlRequestInterceptor>

#include <string>
#include <string_view>

class QWebEnginePage;
class QWebEngineView;

// Lets requests to 127.0.0.1 and localhost through and blocks every other host,
// keeping a list of the hosts it blocked so a test can tell that a page tried.
class LoopbackOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
    // The hosts refused since the last call.
    QStringList TakeRefusedHosts();

private:
    QMutex m_mutex;
    QStringList m_refused;
};

// The program folder of a web test run, made on first use and kept until the process
// ends, because the one engine profile keeps its storage there for the whole run.
// Its "Lorix.ini" switches feed receipt off, so no test fetches a feed.
const TempProgramDir& WebTestProgramDir();

// Waits for the next finished load of a view's page; false when none finished within
// the limit or the load failed.
bool WaitForLoad(QWebEnginePage* page, int timeoutMs = 15000);

// Waits until the view shows more than its page's background: its first frame comes
// some time after the load, and a click before it reaches nothing in the page.
bool WaitUntilPainted(QWebEngineView& view, int timeoutMs = 20000);

// A small page with the given title and body, as the loopback server hands it out.
std::string TestPage(std::string_view title, std::string_view body = "<p>text</p>");

// The run's one interceptor, installed on the shared engine profile by PrepareWebTests.
LoopbackOnlyInterceptor& TestInterceptor();

// Once per suite: the run's program folder, the built-in resources and UI strings, and
// the loopback-only interceptor on the shared engine profile.
void PrepareWebTests();

// One quick-link chip on a closed loopback port. Without any chip the pane makes its
// samples on first start, and the sample feed chip would fetch from the Internet.
inline constexpr std::string_view kLoopbackChip = "U0=http://127.0.0.1:1/\r\nT0=loopback\r\nC0=16777215\r\n";

// Writes the program folder's "Lorix.ini" afresh, with no page caches left from an
// earlier test of the process: feed receipt off and the given
// [WebDlg] lines, then the [QuickLink] lines (each line ending in CR LF), and opens it
// as the program's profile. False when the file cannot be written or read.
bool OpenWebTestIni(std::string_view webDlgLines = {}, std::string_view quickLinkLines = kLoopbackChip);

// The program lets scripts open windows only from the user's click. A test about what
// happens to a script's window once it is open lets page scripts open it alone while
// this object lives.
class ScriptsMayOpenWindows {
public:
    ScriptsMayOpenWindows();
    ~ScriptsMayOpenWindows();
};

// A gtest failure naming every host a page tried to reach beyond this machine since
// the last call.
void ExpectNoRefusedHosts();
