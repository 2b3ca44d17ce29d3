#include "library/capture_helper.h"

#include "library/capture_request.h"
#include "platform/message_pump.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>

namespace {

constexpr int kSliceMs = 50;
// The helper ends as soon as its input does; one that takes longer is not waited for.
constexpr int kEndLimitMs = 5000;

}  // namespace

CaptureHelper::CaptureHelper() = default;

CaptureHelper::~CaptureHelper()
{
    Stop();
}

int CaptureHelper::Capture(const QString& program, const QStringList& arguments, int limitMs)
{
    if (!EnsureRunning(program))
        return kNoAnswer;
    m_process->write(CaptureRequestLine(arguments));
    int exitCode = kNoAnswer;
    if (!WaitForAnswer(limitMs, &exitCode)) {
        Kill();
        return kNoAnswer;
    }
    return exitCode;
}

void CaptureHelper::Stop()
{
    if (!m_process)
        return;
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(kEndLimitMs))
        Kill();
    m_process.reset();
}

// A helper that ended (killed, crashed, or answered and left) is replaced, never
// written to: a request to a dead helper would cost its page for nothing.
bool CaptureHelper::EnsureRunning(const QString& program)
{
    if (m_process && m_process->state() == QProcess::Running && m_process->program() == program)
        return true;
    Stop();
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(program);
    m_process->setArguments({QString::fromLatin1(kCapturePagesOption)});
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start();
    if (m_process->waitForStarted())
        return true;
    m_process.reset();
    return false;
}

// False on a stop, the time limit or the helper's end without an answer.
bool CaptureHelper::WaitForAnswer(int limitMs, int* exitCode)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        while (m_process->canReadLine()) {
            if (ReadCaptureAnswer(m_process->readLine(), exitCode))
                return true;
        }
        const int left = limitMs - int(clock.elapsed());
        if (m_process->state() == QProcess::NotRunning || left <= 0)
            return false;
        if (!IsBusy()) {
            m_process->waitForReadyRead(left);
            continue;
        }
        m_process->waitForReadyRead(std::min(kSliceMs, left));
        PumpMessages();
        if (AbortRequested())
            return false;
    }
}

void CaptureHelper::Kill()
{
    if (!m_process)
        return;
    m_process->kill();
    m_process->waitForFinished();
    m_process.reset();
}
