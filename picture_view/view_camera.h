#pragma once
// The free view's time axis and the camera that maps it to the picture
// window. World x is in days since 1 January 1970 00:00 UTC; world y uses the
// same unit and grows upwards, with the axis line at y = 0.
#include <cstdint>

double SecondsToDays(double seconds);
// Truncated toward zero, saturated at the ends of the 64-bit range.
int64_t DaysToSeconds(double days);

class ViewCamera {
public:
    // Recomputes the view size, the aspect and the visible world window. A
    // view no wider or taller than the margins has size 0 and keeps the last
    // world window.
    void Update();
    void SetClientSize(int width, int height);

    int WorldToPixelX(double x) const;
    int WorldToPixelY(double y) const;
    double PixelToWorldX(int px) const;
    double PixelToWorldY(int py) const;
    double PixelsToWorldWidth(int pixels) const;
    double WorldWidthToPixels(double length) const;
    // Client x where the right margin (keyword pane) begins.
    double RightEdge() const { return clientWidth - marginRight; }
    // 1..9, left to right and top to bottom over the margins and the middle:
    // 1, 4, 7 the folder pane, 3, 6, 9 the keyword pane, 5 the item area.
    int HitRegion(int x, int y) const;

    double aspect = 510.0 / 380.0;
    int clientWidth = 640;
    int clientHeight = 480;
    int viewWidth = 510;
    int viewHeight = 380;
    int marginRight = 50;
    int marginBottom = 60;
    int marginLeft = 80;
    int marginTop = 40;
    double centerX = 100.0;
    double centerY = 0.0;
    // Scroll points of the panes drawn in the margins; the y values are
    // vertical scroll offsets in pixels.
    double folderPaneX = 0.0;
    double folderPaneY = 0.0;
    double keywordPaneX = 0.0;
    double keywordPaneY = 0.0;
    // The world window is 2 / zoom days wide.
    double zoom = 1.0;
    double worldLeft = 99.0;
    double worldRight = 101.0;
    double worldTop = 380.0 / 510.0;
    double worldBottom = -380.0 / 510.0;
};
