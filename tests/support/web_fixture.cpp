#include "tests/support/web_fixture.h"

#include <QFile>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QWebEnginePage>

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
    return std::exchange(m_refused, {});
}

namespace {

struct FeedlessProgramDir {
    FeedlessProgramDir()
    {
        QFile ini(dir.File(QStringLiteral("Lorix.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[WebDlg]\r\nm_CHECK_RSS=0\r\nm_CHECK_RSS_AUTOLOAD=0\r\n");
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
    QSignalSpy finished(page, &QWebEnginePage::loadFinished);
    return finished.wait(timeoutMs) && finished.first().first().toBool();
}
