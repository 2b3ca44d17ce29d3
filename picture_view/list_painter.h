#pragma once
// Paints a laid-out list: background, group headers, the hot bar, thumbnails or
// favicons, captions or detail texts, frames and the rubber band. Everything is
// drawn where the layout put it, so the picture and the hit tests always agree.
#include "common/color_helpers.h"
#include "library/picture_db.h"
#include "picture_view/list_layout.h"

#include <QFont>

#include <vector>

class QPainter;

inline constexpr ColorRef kPageFoundBackground = 0xFFFFFF;
inline constexpr ColorRef kPageNotFoundBackground = 0xF0F0F0;
inline constexpr ColorRef kHotBarColor = 0xFFC8C8;
inline constexpr ColorRef kCaptionColor = 0x000000;
inline constexpr ColorRef kSelectedCaptionColor = 0x0000C0;
inline constexpr ColorRef kFrameColor = 0x404040;
inline constexpr ColorRef kSelectedFrameColor = 0x0000FF;
inline constexpr ColorRef kShadowColor = 0x909090;
inline constexpr ColorRef kSelectedShadowColor = 0x0000C0;

// The rubber band's corners as the pointer made them, in item-area coordinates.
struct BandCorners {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

struct ListPaintState {
    const std::vector<int>* selection = nullptr;
    int hotItem = -1;
    bool whiteBackground = false;
    bool showBand = false;
    BandCorners band;
    QFont fontNormal;
    QFont fontBig;
    // Sticky notes: their text on the background colour.
    ColorRef noteBack = 0xFFFFFF;
    ColorRef noteText = 0x000000;
};

ColorRef ListBackgroundColor(bool whiteBackground);

// The whole item area in the background colour; the walk draws on top of it.
void PaintListBackground(QPainter& painter, const ItemRect& area, bool whiteBackground);

// Headers, items and the band of a layout. The painter holds the normal font.
void PaintListLayout(QPainter& painter, const ListLayout& layout, const PictureDb& db, const ListPaintState& state);

// A sticky note's text, held in its thumbnail buffer, with its line ends as LF only.
std::string NoteTextOf(const PictureRecord& record);

// The top-left part of a 128 x 128 thumbnail (bottom-up, blue-green-red), as much as
// the rectangle holds, unscaled. Nothing without pixels.
void BlitThumbnail128(QPainter& painter, const ItemRect& rect, const ThumbnailBuffer* pixels);
