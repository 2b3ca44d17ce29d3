#include "browser/page_capture.h"

#include "platform/message_pump.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>

int CaptureSide(int width, int height)
{
    return std::min({width, height, kMaxCaptureSide});
}

bool IsBlankFrame(const QImage& frame, QRgb background)
{
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
    const QRgb blank = background | 0xFF000000u;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        if (!std::all_of(line, line + rgb.width(), [blank](QRgb pixel) { return (pixel | 0xFF000000u) == blank; }))
            return false;
    }
    return true;
}

QRgb PageBackground(const QWebEngineView& view)
{
    return view.page() ? view.page()->backgroundColor().rgb() : qRgb(255, 255, 255);
}

namespace {

QImage GrabSquare(QWebEngineView& view, int side)
{
    return view.grab(QRect(0, 0, side, side)).toImage().convertToFormat(QImage::Format_RGB888);
}

// The wait is a long loop of the program's own kind: a close of the main window asked
// for meanwhile is carried out once the capture has returned. Input held back with
// ExcludeUserInputEvents instead stayed in Qt's queue, the window manager's close among
// it, until some later event happened to wake that queue: now and then a close clicked
// during a capture did nothing for minutes. False once the view is gone.
bool WaitForFrame(QWebEngineView& view, int side, QRgb background, int settleLimitMs, QImage* frame)
{
    BusyState settling;
    const QPointer<QWebEngineView> alive(&view);
    QElapsedTimer clock;
    clock.start();
    while (IsBlankFrame(*frame, background) && clock.elapsed() < settleLimitMs) {
        PumpMessages();
        if (!alive)
            return false;
        QThread::msleep(5);
        *frame = GrabSquare(view, side);
    }
    return true;
}

}  // namespace

bool CapturePage(QWebEngineView& view, QImage* image, int settleLimitMs)
{
    const int side = CaptureSide(view.width(), view.height());
    if (!view.isVisible() || side < 1)
        return false;
    const QRgb background = PageBackground(view);
    QImage frame = GrabSquare(view, side);
    if (IsBlankFrame(frame, background) && settleLimitMs > 0 && !WaitForFrame(view, side, background, settleLimitMs, &frame))
        return false;
    if (frame.isNull())
        return false;
    *image = frame;
    return true;
}

bool ShowsItsPage(QWebEngineView& view)
{
    QImage frame;
    return CapturePage(view, &frame, 0) && !IsBlankFrame(frame, PageBackground(view));
}

int TabThumbnailSide(int tabHeight)
{
    return std::max(tabHeight - 2, 48);
}

QImage ShrinkCapture(const QImage& capture, int side)
{
    return capture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
