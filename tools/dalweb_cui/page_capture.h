#pragma once
// One page rendered into a bitmap file (and on request its keywords into a text file)
// in a view of its own that is never shown on screen. Its end is reported once, with
// the helper's exit code for the page.
#include "tools/dalweb_cui/capture_arguments.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>
#include <QWebEngineView>

#include <functional>
#include <memory>
#include <optional>

class QWebEnginePage;
class QWebEngineProfile;

// Off the record, so nothing is left on disk, and with page scripts switched off.
std::unique_ptr<QWebEngineProfile> MakeCaptureProfile();

class PageCapture : public QObject {
public:
    PageCapture(QWebEngineProfile* profile, const CaptureArguments& args, std::function<void(int)> finished);
    ~PageCapture() override;

    void Start();

private:
    void OnLoadFinished(bool ok);
    bool IsBackdrop(const QImage& frame) const;
    void PollFrame();
    bool WriteBitmap(const QImage& frame) const;
    void Finish(int exitCode);

    CaptureArguments m_args;
    std::function<void(int)> m_finished;
    QWebEngineView m_view;
    QWebEnginePage* m_page = nullptr;
    QTimer m_limitTimer;
    QTimer m_pollTimer;
    QElapsedTimer m_sinceLoad;
    QImage m_lastFrame;  // the previous grab when it showed more than a backdrop
    std::optional<QRgb> m_pictureBackdrop;
    bool m_loaded = false;
    // Set once the end is reported: an answer of the engine still under way is dropped.
    bool m_done = false;
};
