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
    // make it from, or whose new carrier could not be written or, the disk being full,
    // was not tried.
    int failed = 0;
    // Thumbnails found damaged were among them: the user sees those grey.
    bool damageFound = false;
};

// screenShotsFolder in stored form, ending in "\". Nothing is done for a library that
// is only read.
ThumbnailRemake RemakeLostThumbnails(PictureDb& db, const std::string& screenShotsFolder, int jpegQuality);

// What a remake did, each thing on a line of its own that the line break before it
// starts; empty where it did nothing.
std::string ThumbnailRemakeText(const ThumbnailRemake& remake);

// Tells the user once what a remake did, where it found something to do. A damaged
// thumbnail that could not be made again is told so once: the remake lets its carrier
// go, and later starts count it among those that never had a source.
void TellThumbnailRemake(const ThumbnailRemake& remake);
