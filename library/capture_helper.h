#pragma once
// The capture helper kept running for the pages of an import: its web engine starts
// once, and each page is a request it answers with the exit code its own run for the
// page would have ended with. A helper that dies or stops answering costs its page
// only; the next page starts a new one.
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

class CaptureHelper {
public:
    // No answer for the page: the helper did not start, died, ran out of the time limit,
    // or the user stopped the import.
    static constexpr int kNoAnswer = -1;

    CaptureHelper();
    ~CaptureHelper();
    CaptureHelper(const CaptureHelper&) = delete;
    CaptureHelper& operator=(const CaptureHelper&) = delete;

    // The arguments are those of the helper's one-shot command line. Inside a long loop
    // the window keeps painting and taking Esc while the helper works.
    int Capture(const QString& program, const QStringList& arguments, int limitMs);
    // Lets a running helper end once it has read its last request.
    void Stop();

private:
    bool EnsureRunning(const QString& program);
    bool WaitForAnswer(int limitMs, int* exitCode);
    void Kill();

    std::unique_ptr<QProcess> m_process;
};
