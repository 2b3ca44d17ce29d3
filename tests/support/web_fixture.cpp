/*
 * Sets up one program folder, one engine profile and one request interceptor that all web tests of
 * a process share. PrepareWebTests comes first and ties them together; OpenWebTestIni then gives a
 * test its own settings and cleared caches within that folder. The interceptor gathers refused
 * hosts while pages load, and ExpectNoRefusedHosts empties that list and turns it into a test
 * failure.
 */
#include "tests/support/web_fixture.h"

#include "common/ui_strings.h"
#include "browser/html_view.h"
#include "browser/page_capture.h"
#include "platform/ini_profile.h"
#include "resources/builtin_resources.h"
#include "tests/support/wait_for_value.h"

#include <QDir>
#include <QFile>
#include <QWebEngineSettings>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <string>

#include <utility>

void LoopbackOnlyInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QString host = info.requestUrl().host();
    if (host.isEmpty() || host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost"))
        return;
    info.block(true);
    QMutexLocker lock(&m_mutex);
    m_refused.append(host);
}

QStringList LoopbackOnlyInterceptor::TakeRefusedHosts()
{
    QMutexLocker lock(&m_mutex);
    // Reading and emptying happen under one lock, so no host is lost or reported twice.
    return std::exchange(m_refused, {});
}

namespace {

// The member dir is constructed before the constructor's body runs, so the folder exists and
// LORIX_PROGRAM_DIR points at it when the ini is written.
struct FeedlessProgramDir {
    FeedlessProgramDir()
    {
        QFile ini(dir.File(QStringLiteral("Lorix.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(("[WebDlg]\r\nm_CHECK_RSS=0\r\nm_CHECK_RSS_AUTOLOAD=0\r\n[QuickLink]\r\n" +
                       std::string(kLoopbackChip)).c_str());
    }

    TempProgramDir dir;
};

}  // namespace

const TempProgramDir& WebTestProgramDir()
{
    static FeedlessProgramDir folder;
    return folder.dir;
}

bool WaitForLoad(QWebEnginePage* page, int timeoutMs)
{
    // The spy sees only signals sent after this line, so call this right after starting a load;
    // one that has already finished is missed and the wait runs out.
    QSignalSpy finished(page, &QWebEnginePage::loadFinished);
    return finished.wait(timeoutMs) && finished.first().first().toBool();
}

bool WaitUntilPainted(QWebEngineView& view, int timeoutMs)
{
    return WaitFor([&view] { return ShowsItsPage(view); }, timeoutMs);
}

LoopbackOnlyInterceptor& TestInterceptor()
{
    static LoopbackOnlyInterceptor interceptor;
    return interceptor;
}

void PrepareWebTests()
{
    // The folder comes first because the shared profile used below keeps its storage there.
    WebTestProgramDir();
    InstallBuiltInResources();
    LoadUiStrings();
    SharedWebProfile()->setUrlRequestInterceptor(&TestInterceptor());
}

// The web tests of one process share the folder; the pages an earlier test visited
// must not turn up in a later test's graphs, visited pages or text search.
void ClearWebTestCaches()
{
    for (const char* cache : {"Graph", "GraphCache", "TextCache"})
        QDir(WebTestProgramDir().File(QString::fromLatin1(cache))).removeRecursively();
}

// Title and body go in unescaped, so the body may hold markup and scripts.
std::string TestPage(std::string_view title, std::string_view body)
{
    std::string page = "<html><head><title>";
    page.append(title).append("</title></head><body>").append(body).append("</body></html>");
    return page;
}

bool OpenWebTestIni(std::string_view webDlgLines, std::string_view quickLinkLines)
{
    ClearWebTestCaches();
    const QString path = WebTestProgramDir().File(QStringLiteral("Lorix.ini"));
    QFile ini(path);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The caller's lines follow directly on the defaults; without a closing CR LF the [QuickLink]
    // header would join the last of them.
    const std::string text = "[WebDlg]\r\nm_CHECK_RSS=0\r\nm_CHECK_RSS_AUTOLOAD=0\r\n" + std::string(webDlgLines) +
                             "[QuickLink]\r\n" + std::string(quickLinkLines);
    if (ini.write(text.data(), qint64(text.size())) != qint64(text.size()))
        return false;
    // Closing flushes QFile's buffer, so the profile reads the whole text.
    ini.close();
    return Profile().Open(path);
}

void ExpectNoRefusedHosts()
{
    // Taking the list empties it, so a refused host counts against one check only.
    const QStringList refused = TestInterceptor().TakeRefusedHosts();
    EXPECT_TRUE(refused.isEmpty()) << refused.join(u' ').toStdString();
}

ScriptsMayOpenWindows::ScriptsMayOpenWindows()
{
    // The setting belongs to the shared profile, so it reaches beyond a single page.
    SharedWebProfile()->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
}

ScriptsMayOpenWindows::~ScriptsMayOpenWindows()
{
    // This sets false rather than an earlier value, so two of these objects must not overlap: the
    // first to end switches it off for both.
    SharedWebProfile()->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
}
