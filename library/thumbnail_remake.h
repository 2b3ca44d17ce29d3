#pragma once
// Thumbnails made again where the library lost them: items that came back from damage
// without their carrier, and items whose thumbnail was found damaged when it was read.
// Each is made again as an import makes it, from the page capture its import saved in
// the captures folder, or else from the item's own picture file.
#include <string>

class PictureDb;

struct ThumbnailRemake {
    int remade = 0;
    // Items that lost their thumbnail and have neither a capture nor a picture file to
    // make it from, or whose new carrier could not be written.
    int failed = 0;
    // Thumbnails found damaged were among them: the user sees those grey.
    bool damageFound = false;
};

// screenShotsFolder in stored form, ending in "\". Nothing is done for a library that
// is only read.
ThumbnailRemake RemakeLostThumbnails(PictureDb& db, const std::string& screenShotsFolder, int jpegQuality);

// Tells the user once what a remake did, where it found something to do.
void TellThumbnailRemake(const ThumbnailRemake& remake);
