#pragma once
// Paints the free view: the time axis with its day and hour lines and their dates,
// then the items where their dates and vertical positions put them, turned and sized
// by their own placement, the deepest first. Geometry comes from ItemQuad, so the
// picture and the hit tests agree.
#include "library/picture_db.h"
#include "picture_view/list_painter.h"
#include "picture_view/view_camera.h"

#include <QFont>
#include <QRect>

#include <string>
#include <vector>

class QPainter;

struct FreeViewPaintState {
    std::vector<int> items;  // in drawing order
    const std::vector<int>* selection = nullptr;
    int hotItem = -1;
    double timeStepDays = 1.0 / 6.0;
    bool whiteBackground = false;
    bool showBand = false;
    BandCorners band;  // client coordinates
    QRect area;        // the item area in client coordinates
    QFont font;
    QFont noteFont;  // the glyph cells' face, in which a note's box was measured
    // Sticky notes: their text on the background colour of the settings.
    ColorRef noteBack = 0xFFFFFF;
    ColorRef noteText = 0x000000;
};

// The label of a day line: year, month and day of the day's start (UTC).
std::string DayLabel(double day);

void PaintFreeView(QPainter& painter, const PictureDb& db, const ViewCamera& camera, const FreeViewPaintState& state);
