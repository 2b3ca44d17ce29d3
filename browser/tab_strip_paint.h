#pragma once
// Painting of the tab strip onto any painter: the background, the family lines, every
// tab with its thumbnail, favicon, texts, busy bar, countdown and frame, the drop marks
// of a drag and the box of a closing tab. It reads a snapshot of the strip and knows
// nothing of windows, so tests and benchmarks paint it into an image.
#include "common/color_helpers.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

class QPainter;

// What the strip shows of one tab. Texts are CP932.
struct TabStripTab {
    int Serial = 0;
    int OpenerSerial = -1;  // -1 when the tab has no opener
    std::string Title;
    std::string URL;
    double FadeAlpha = 1.0;  // below 1 while the tab grows in
    int SpinnerTicks = 0;    // the busy bar's strength, 8 at a fresh load event
    bool bBusy = false;
    bool bLocked = false;
    QImage Thumbnail;  // null when the tab has none
    QImage Favicon;
    int AutoRefreshSeconds = 0;  // 0 for off
    std::int64_t LastRefreshTick = 0;
};

// Drag states of the strip's mouse handling.
enum StripDragState { kDragIdle = 0, kDragSplitter = 1, kDragTab = 2, kDragTabSize = 3 };

// One paint's worth of the strip and its mouse state.
struct TabStripScene {
    std::vector<TabStripTab> tabs;
    int current = -1;
    int tabWidth = 140;
    int tabMinWidth = 140;  // the setting the layout shares the width by
    int tabHeight = 28;
    bool quickTab = false;
    std::int64_t now = 0;  // monotonic milliseconds, for the countdowns

    int hoverTab = -1;
    int dragState = kDragIdle;
    int dragSource = -1;
    int dropTab = -1;
    QPoint dragOffset;

    int closingTab = -1;  // -1 unless the close animation runs
    double closingScale = 0.0;
    std::string closingTitle;
};

struct TabStripLook {
    QImage background;  // tiled; null leaves the plain band colour
    QFont normalFont;
    QFont boldFont;
};

// The strip's fonts: 12 pixels high, by the language of the resources.
TabStripLook MakeTabStripLook(bool english, const QImage& background);

// Paints the whole strip into an image of the given size, then copies it in one piece.
void PaintTabStrip(QPainter& painter, const QPoint& origin, const QSize& size, const TabStripScene& scene,
                   const TabStripLook& look);
// Paints the strip with its top-left corner at (0, 0).
void DrawTabs(QPainter& painter, const QSize& size, const TabStripScene& scene, const TabStripLook& look);
// The box of a closing tab in its slot.
void DrawClosingTab(QPainter& painter, const QRect& slot, double scale, const std::string& text,
                    const QFont& font);

// The mouse-gesture overlay in the page area's top-right corner: the recognised
// command's name (CP932) and the stroke so far, each "2", "4", "6" or "8" a step of 20
// pixels down, left, right or up. Green with a command, red without. Nothing for an
// empty stroke.
void DrawGestureOverlay(QPainter& painter, const QRect& page, const std::string& command, const std::string& stroke,
                        const QFont& font);

// Colours of the strip, for the tests' pixel probes.
constexpr ColorRef kCurrentTabColor = MakeColorRef(255, 255, 64);
constexpr ColorRef kOtherTabColor = MakeColorRef(200, 200, 200);
constexpr ColorRef kLockedOuterFrame = MakeColorRef(128, 0, 128);
constexpr ColorRef kLockedInnerFrame = MakeColorRef(255, 160, 255);
constexpr ColorRef kBusyFullColor = MakeColorRef(255, 96, 10);
constexpr ColorRef kDropMarkColor = MakeColorRef(255, 0, 0);
