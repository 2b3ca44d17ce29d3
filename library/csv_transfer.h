#pragma once
// The picture library as a CSV file: the export the user asks for and the backup
// that every run leaves beside the program.
#include "library/picture_db.h"

#include <string>

// The backup written into the program folder at the end of every run.
inline constexpr char kCsvBackupFileName[] = "lorix_dat.csv";

// Writes every item that is not a sticky note, in the library's current order, under
// the header "FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT,URL", CP932 text with CR LF
// line ends. The path is in stored form. The file is replaced only when it was
// written whole: false, with an existing file left as it was, otherwise.
// Paths are taken as the records hold them, so a library whose paths may still
// sit only in the data file needs FixFusenNames first.
bool ExportCsv(const PictureDb& db, const std::string& path);
