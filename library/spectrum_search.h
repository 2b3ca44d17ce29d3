#pragma once
// The precise colour search: the head of the colour-similarity order re-ranked by how
// closely the Fourier spectra of the stored thumbnails match the first item's.
#include "library/csv_transfer.h"
#include "library/picture_db.h"

class LorixImage;

// The refinement looks at least this far down the list, whatever the page shows.
inline constexpr int kMinRefinedItems = 60;

// The spectrum magnitude image of one item's stored thumbnail; with `edge` the edge
// filter runs first. False, silently, for an index out of range or an item without a
// JPEG thumbnail; false with a message box when the thumbnail cannot be read or decoded.
bool FftMagnitudeImage(PictureDb& db, int index, LorixImage& out, bool edge);

// Sorts by similarity key when that order is stale. Only then, and only when `precise`
// is set, the first max(drawnCount, 60) items (never more than the library holds)
// get their spectrum distance to record 0 as key, and every later item its colour
// key raised by that of the last refined item, so the tail keeps its colour order
// behind the refined head. Returns whether the order changed.
bool RefineByFft(PictureDb& db, bool precise, bool edge, int drawnCount, const TransferStatus& status);
