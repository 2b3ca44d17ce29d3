#pragma once
// The picture library as a CSV file and as a plain-text listing: the exports the user
// asks for, the backup that every run leaves beside the program, and the CSV import
// that updates the items a file names.
#include "library/picture_db.h"

#include <functional>
#include <string>
#include <vector>

// The backup written into the program folder at the end of every run.
inline constexpr char kCsvBackupFileName[] = "lorix_dat.csv";
// The names the file dialogs propose.
inline constexpr char kCsvExportFileName[] = "lorix_database.csv";
inline constexpr char kTextExportFileName[] = "lorix_database.txt";

// Writes every item that is not a sticky note, in the library's current order, under
// the header "FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT,URL", CP932 text with CR LF
// line ends. The path is in stored form. The file is replaced only when it was
// written whole: false, with an existing file left as it was, otherwise.
// Paths are taken as the records hold them, so a library whose paths may still
// sit only in the data file needs FixFusenNames first.
bool ExportCsv(const PictureDb& db, const std::string& path);
// The same file as ExportCsv, written only when it would differ from the one there.
bool WriteCsvBackup(const PictureDb& db, const std::string& path);

// The lines of a CSV backup as WriteCsvBackup writes them, each split into its six
// fields; none when the text does not start with the backup's header.
std::vector<std::vector<std::string>> SplitCsvBackup(std::string text);

// The listing of seven lines an item ("Number: i/n", path, URL, local file time,
// caption, keywords, an empty line); sticky notes are left out but keep their numbers.
// Written whole or not at all, like ExportCsv.
bool ExportText(const PictureDb& db, const std::string& path);

using TransferStatus = std::function<void(const std::string& text)>;

enum class CsvImportResult { kDone, kUnreadable, kBadHeader };

struct CsvImportReport {
    CsvImportResult result = CsvImportResult::kUnreadable;
    std::string header;  // the first line as read, without its line end
    int updated = 0;
};

// Updates caption and keywords, and with a five- or six-column header the stars and
// the open count, of every item whose path (letter case ignored) a line names; the URL
// column is never read. The library is left sorted by path and marked stale, with the
// records flushed. The selection names the same records afterwards as before, though
// the sort moved them. Lines with more fields than the header or fewer than it reads,
// and lines naming no item, are skipped. A file whose first line is none of the three
// headers changes nothing and is reported: "Read Header error" and the line.
// The file may be CP932 or UTF-8 (OutsideTextToCp932).
CsvImportReport ImportCsv(PictureDb& db, const std::string& path, std::vector<int>& selection,
                          const TransferStatus& status);
