#pragma once
#include "tools/skin_art/skin_layout.h"

class QPainter;

namespace skin_art {

// Draws the pictogram into the 16 x 16 box at the painter's origin, in light
// strokes meant for a mid-tone face.
void DrawPictogram(QPainter& painter, Pictogram pictogram);

}  // namespace skin_art
