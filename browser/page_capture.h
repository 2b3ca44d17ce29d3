#pragma once
// Pictures of a tab's page, taken from the tab's own view rather than from the screen,
// so a window or menu over the page, or the picture window while the browser side is
// hidden, never lands in them.
#include <QImage>

class QWebEngineView;

inline constexpr int kMaxCaptureSide = 512;
// A view grabbed right at the end of a load is still blank; its first real frame comes
// well within this. On two cores drawing in software it came 350-460 ms after the load's
// end, so a quarter of a second gave blank captures there.
inline constexpr int kCaptureSettleLimitMs = 1000;
// A tab never shown, or a page whose load just ended, has made no frame yet: its first
// comes much later than a shown page's next one.
inline constexpr int kFirstFrameLimitMs = 3000;

// The side of the square taken from the top-left of a page area of that size: the
// smaller side, at most 512; below 1 when the area is empty.
int CaptureSide(int width, int height);

// True when every pixel has the background colour: what a view shows before its first
// frame.
bool IsBlankFrame(const QImage& frame, QRgb background);

// The top-left square of the page as 24-bit RGB. A view that is hidden or has no area
// gives false and leaves *image alone. A view whose grab is still blank is grabbed
// again, with the events processed meanwhile as in any long loop (platform/message_pump.h),
// until a frame shows or the settle limit has passed; then the last grab is taken as it
// is (a page may well be all background). Those events may close the view's tab: a view deleted meanwhile gives false, and a
// caller that goes on with the view after a true answer must hold it by QPointer.
bool CapturePage(QWebEngineView& view, QImage* image, int settleLimitMs = kCaptureSettleLimitMs);

// The colour a page shows before its first frame.
QRgb PageBackground(const QWebEngineView& view);

// True when the view is shown and a grab of it has more than its page's background:
// its first frame has come.
bool ShowsItsPage(QWebEngineView& view);

// The tab strip's square: TAB_HEIGHT - 2, at least 48.
int TabThumbnailSide(int tabHeight);
QImage ShrinkCapture(const QImage& capture, int side);
