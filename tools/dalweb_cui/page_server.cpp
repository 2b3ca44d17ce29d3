#include "tools/dalweb_cui/page_server.h"

#include "library/capture_request.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

PageServer::PageServer(QWebEngineProfile* profile)
    : m_profile(profile)
    , m_input(STDIN_FILENO, QSocketNotifier::Read)
    , m_capture(profile)
{
    connect(&m_input, &QSocketNotifier::activated, this, &PageServer::ReadRequests);
}

void PageServer::ReadRequests()
{
    char buffer[4096];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (count <= 0) {
        m_input.setEnabled(false);
        QCoreApplication::exit(kDone);
        return;
    }
    m_pending.append(buffer, count);
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        m_requests.push_back(CaptureRequestArguments(m_pending.left(end)));
        m_pending.remove(0, end + 1);
    }
    StartNext();
}

// Each page is a first visit, as it was when every page had a run of its own: no
// cookie one page set reaches the next.
void PageServer::StartNext()
{
    while (!m_busy && !m_requests.empty()) {
        CaptureArguments args;
        const bool valid = ParseCaptureArguments(m_requests.front(), &args);
        m_requests.pop_front();
        if (!valid) {
            Answer(kBadArguments);
            continue;
        }
        m_busy = true;
        m_profile->cookieStore()->deleteAllCookies();
        m_capture.Capture(args, [this](int exitCode) {
            Answer(exitCode);
            // The capture reports from inside its own handlers; the view is emptied after.
            QTimer::singleShot(0, this, [this] {
                m_capture.Clear([this] {
                    m_busy = false;
                    StartNext();
                });
            });
        });
    }
}

void PageServer::Answer(int exitCode)
{
    const QByteArray line = CaptureAnswerLine(exitCode);
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}
