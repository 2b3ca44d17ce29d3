#pragma once
// Pages rendered into bitmap files (and on request their keywords into text files) in
// one view that is never shown on screen, one page after another. The end of each
// capture is reported once, with the helper's exit code for the page.
#include "tools/dalweb_cui/capture_arguments.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

// Off the record, so nothing is left on disk, and with page scripts switched off.
std::unique_ptr<QWebEngineProfile> MakeCaptureProfile();

class PageCapture : public QObject {
public:
    explicit PageCapture(QWebEngineProfile* profile);
    ~PageCapture() override;

    void Capture(const CaptureArguments& args, std::function<void(int)> finished);
    // Empties the view of the last page before the next one: ready is called once it
    // shows nothing of it, so no frame of one page is ever taken for the next.
    void Clear(std::function<void()> ready);

private:
    void MakeView();
    void OnLoadFinished(bool ok);
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);
    void WaitForPictures();
    bool IsEmpty(const QImage& frame) const;
    bool IsBackdrop(const QImage& frame) const;
    void PollFrame();
    void PollClear();
    bool WriteBitmap(const QImage& frame) const;
    void Finish(int exitCode);
    void Ready();

    QWebEngineProfile* m_profile;
    std::unique_ptr<QWebEngineView> m_view;
    QWebEnginePage* m_page = nullptr;
    QTimer m_limitTimer;
    QTimer m_pollTimer;
    QTimer m_clearTimer;
    QElapsedTimer m_sinceLoad;

    // The page being captured.
    CaptureArguments m_args;
    std::function<void(int)> m_finished;
    bool m_capturing = false;
    bool m_loaded = false;
    QImage m_lastFrame;  // the previous grab when it showed more than a backdrop
    std::optional<QRgb> m_pictureBackdrop;
    // Counts the captures: an answer of the engine for an earlier one is dropped.
    int m_serial = 0;

    // The view being emptied.
    std::function<void()> m_ready;
    bool m_blankLoaded = false;
};
