#pragma once
// Pixel operations with which the button bar composes its picture. All work in
// the image's bottom-up coordinates: a box is (left, top, right, bottom) with
// top >= bottom, both ends inclusive. A face of height h pasted at (x, y) puts
// its pixel (i, j) on (x + i, y - h + j), so (x, y) is the top-left corner of
// the button frame the face was cut from. Face pixels with alpha 0 are never
// pasted; only the destination's colours are written, never its alpha, and
// writes outside the destination are dropped.
#include "image/lorix_image.h"

void PasteOpaque(LorixImage& dest, int x, int y, const LorixImage& face);
// dest + (face - dest) * factor
void PasteBlend(LorixImage& dest, int x, int y, const LorixImage& face, double factor);
// dest + face * factor, capped at 255
void PasteAdd(LorixImage& dest, int x, int y, const LorixImage& face, double factor);
// face * factor, capped at 255
void PasteScaled(LorixImage& dest, int x, int y, const LorixImage& face, double factor);
// The face with its saturation scaled (through the image's HSL), then its
// channels scaled by valueFactor.
void PasteDimmed(LorixImage& dest, int x, int y, const LorixImage& face, double saturationFactor,
                 double valueFactor);
// The face resampled by factor, growing around its own place.
void PasteZoomed(LorixImage& dest, int x, int y, const LorixImage& face, double factor);

void FillBox(LorixImage& dest, int left, int top, int right, int bottom, RgbColor color);
// A one-pixel outline on the box's own border.
void FrameBox(LorixImage& dest, int left, int top, int right, int bottom, RgbColor color);

// Raises the contrast in a disc of radius 32 around the middle of the box and
// pulls its mid-tone toward 127 times the channel factors: the glow behind a
// checked or pressed button.
void RadialBurst(LorixImage& dest, int x0, int y0, int x1, int y1, double redFactor,
                 double greenFactor, double blueFactor);
