#pragma once
// The library ordered by colour closeness to one colour the user picks.
#include "library/color_histogram.h"
#include "library/picture_db.h"

// Near black or near white the hue says nothing, so the tone-weighted distance
// (kDistanceToneWeighted) serves there and the hue-weighted one elsewhere. COLORREF.
int SingleColorDistanceMode(uint32_t colorref);

// Gives every record its distance to the single-colour histogram of the colour as
// similarity key (computing missing histograms first) and returns that histogram,
// the new similarity reference. The order is left stale.
ColorHistogram SearchBySingleColor(PictureDb& db, uint32_t colorref, const HistogramProgressCallback& progress);
