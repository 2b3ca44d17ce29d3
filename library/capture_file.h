#pragma once
// Where the full-size capture of an item's page lies in the captures folder. A capture
// is named after the item's file with ".jpg" for its extension. Where another item of
// the library has the same file name in another folder, the import saves the capture
// under a name of the item's own instead, the plain name followed by a mark of the
// item's folder, so that each item shows its own page; a name no other item has stays
// plain, and the captures saved under plain names before keep working.
#include <string>

class PictureDb;

// The capture shown for the item at that path (relative to the library folder) from
// the folder given (stored form, ending in "\"): its own where that file exists, else
// the plain one. False for a file name without an extension, which has no capture.
bool CaptureFileOf(const std::string& path, const std::string& folder, std::string* file);

// The file an import saves the capture of the file at that path (stored form) in: the
// plain one unless another item of the library has the same file name. A file outside
// the library takes the plain one.
std::string CaptureFileToSave(const PictureDb& db, const std::string& path, const std::string& folder);
