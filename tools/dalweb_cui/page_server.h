#pragma once
// The helper serving one page after another for the import engine: each request line
// on the standard input is one page, captured in the one view of the one web engine,
// and answered on the standard output with the exit code a run of the helper for that
// page alone would have ended with. The end of the input ends the helper.
#include "tools/dalweb_cui/page_capture.h"

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QStringList>

#include <deque>

class QWebEngineProfile;

class PageServer : public QObject {
public:
    explicit PageServer(QWebEngineProfile* profile);

private:
    void ReadRequests();
    void StartNext();
    void Answer(int exitCode);

    QWebEngineProfile* m_profile;
    QSocketNotifier m_input;
    QByteArray m_pending;  // what came of a line not yet ended
    std::deque<QStringList> m_requests;
    PageCapture m_capture;
    bool m_busy = false;
};
