#include "library/csv_transfer.h"

#include "common/csv.h"
#include "common/sjis_text.h"
#include "library/db_commit.h"
#include "platform/codepage_text.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/safe_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::string_view kCsvHeader = "FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT,URL";
constexpr std::string_view kLineEnd = "\r\n";
constexpr int kLinesPerStatus = 100;

std::string CsvLine(const PictureRecord& record)
{
    return JoinCsvLine({record.path.Str(), record.title.Str(), std::string(record.keywords.Text()), std::to_string(record.Stars()),
                        std::to_string(record.entry.openCount), record.url.Str()});
}

std::string Format(const char* format, auto... values)
{
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, values...);
    return buffer.data();
}

// A time the C library cannot convert prints as the old listing did: -1 for the
// clock and 0 for the date.
std::string DateLine(int32_t fileTime)
{
    const std::time_t time = fileTime;
    std::tm local{};
    if (!localtime_r(&time, &local)) {
        local.tm_sec = local.tm_min = local.tm_hour = -1;
        local.tm_mday = 0;
        local.tm_mon = -1;
        local.tm_year = -1900;
    }
    return Format("Date: %4d.%02d.%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
}

std::string TextEntry(const PictureRecord& record, int number, int total)
{
    std::string text = Format("Number: %d/%d", number, total);
    text += kLineEnd;
    text += "Fullpath:" + record.path;
    text += kLineEnd;
    text += "URI: " + record.url;
    text += kLineEnd;
    text += DateLine(record.entry.time);
    text += kLineEnd;
    text += "Title: " + record.title;
    text += kLineEnd;
    text += "Keywords: ";
    for (std::string_view keyword : record.keywords)
        (text += keyword) += ' ';
    text += kLineEnd;
    text += kLineEnd;
    return text;
}

// The three headers an import accepts, byte for byte, with the largest field count
// each allows and whether stars and open counts are read.
struct CsvHeaderKind {
    std::string_view header;
    size_t maxFields;
    bool readsCounts;
    const char* status;
};
constexpr CsvHeaderKind kHeaders[] = {
    {kCsvHeader, 6, true, "Importing CSV file(5)..."},
    {"FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT", 5, true, "Importing CSV file(5)..."},
    {"FULLPATH,CAPTION,KEYWORDS", 3, false, "Importing CSV file(3)..."},
};

const CsvHeaderKind* FindHeader(std::string_view line)
{
    for (const CsvHeaderKind& kind : kHeaders) {
        if (kind.header == line)
            return &kind;
    }
    return nullptr;
}

// Whole lines, CR LF or LF, the last one with or without its line end. A quoted field
// may hold a line end (the export quotes it), so a record goes on while a quote is open.
class CsvLineReader {
public:
    explicit CsvLineReader(std::string text) : m_text(std::move(text)) {}

    bool NextLine(std::string& line)
    {
        if (m_at >= m_text.size())
            return false;
        size_t end = m_text.find('\n', m_at);
        if (end == std::string::npos)
            end = m_text.size() - 1;
        line.assign(m_text, m_at, end + 1 - m_at);
        m_at = end + 1;
        return true;
    }

    bool NextRecord(std::string& record)
    {
        if (!NextLine(record))
            return false;
        std::string more;
        while (CsvRecordOpen(record) && NextLine(more))
            record += more;
        StripLineEnd(record);
        return true;
    }

private:
    std::string m_text;
    size_t m_at = 0;
};

// Leading digits as atoi reads them, 0 when there are none. A number beyond int is
// held at the end of its range: atoi would leave that undefined.
int AtoiLike(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

void ApplyCsvFields(PictureRecord& record, const std::vector<std::string>& fields, bool readsCounts)
{
    if (readsCounts) {
        const int stars = AtoiLike(fields[3]);
        // Only the three low bits count: unsigned, so a huge number cannot overflow.
        record.entry.flags = uint8_t(record.entry.flags ^ (((2u * unsigned(stars)) ^ record.entry.flags) & 0x0E));
        record.entry.openCount = uint16_t(AtoiLike(fields[4]));
    }
    record.title = fields[1];
    record.keywords.clear();
    record.keywords.Add(fields[2]);
}

bool ReadWholeFile(const std::string& path, std::string& text)
{
    QFile file(NativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    text.assign(bytes.constData(), size_t(bytes.size()));
    return file.error() == QFileDevice::NoError;
}

}  // namespace

bool ExportCsv(const PictureDb& db, const std::string& path)
{
    SafeFileWriter writer(NativePath(path));
    bool written = writer.Write(kCsvHeader) && writer.Write(kLineEnd);
    for (int i = 0; written && i < db.Count(); ++i) {
        const PictureRecord& record = db.Record(i);
        if (record.entry.kind == kKindFusen)
            continue;
        written = writer.Write(CsvLine(record)) && writer.Write(kLineEnd);
    }
    return written && writer.Commit();
}

namespace {

// The backup this run last left on the disk: the library's change number it lists
// and the file's size then.
struct BackupWritten {
    std::string path;
    uint64_t changes = 0;
    qint64 size = -1;
};

BackupWritten& LastBackup()
{
    static BackupWritten last;
    return last;
}

// Only a file this run wrote for the very same state of the library is trusted;
// anything else, a file gone or of another size included, is built and compared.
bool BackupIsCurrent(const PictureDb& db, const std::string& path)
{
    const BackupWritten& last = LastBackup();
    return last.size >= 0 && last.changes == db.ChangeCount() && last.path == path &&
           QFileInfo(NativePath(path)).size() == last.size;
}

// A backup is written after the commit of the library it lists, so one last written
// after every library file still lists the records, as long as they are what the
// files hold. A modification time equal to a library file's proves nothing: a
// file system that keeps whole seconds gives both the same one.
bool BackupNewerThanLibrary(const PictureDb& db, const std::string& path)
{
    if (!db.SavedSinceLastChange())
        return false;
    const QDateTime written = QFileInfo(NativePath(path)).lastModified();
    if (!written.isValid())
        return false;
    for (const char* name : DbCommit::UnitFiles()) {
        const QFileInfo file(NativePath(db.DbFolder() + name));
        if (file.exists() && file.lastModified() >= written)
            return false;
    }
    return true;
}

// Whether the backup at hand lists an item the new text does not, or a caption,
// keywords or URL the new text has lost.
bool WouldLoseFromBackup(const QByteArray& present, const std::string& text)
{
    std::unordered_map<std::string, std::vector<std::string>> next;
    for (std::vector<std::string>& fields : SplitCsvBackup(text)) {
        std::string path = fields[0];
        next[std::move(path)] = std::move(fields);
    }
    for (const std::vector<std::string>& fields : SplitCsvBackup(present.toStdString())) {
        auto line = next.find(fields[0]);
        if (line == next.end())
            return true;
        for (size_t column : {size_t(1), size_t(2), size_t(5)}) {
            if (!fields[column].empty() && line->second[column].empty())
                return true;
        }
    }
    return false;
}

// A backup that lists what the files hold is noted so beside them: a later start
// that finds a file damaged knows whether the backup is in step with the library or
// older (a run killed between a commit and its close).
bool NotedInStep(const PictureDb& db, const std::string& path)
{
    if (db.FilesHoldRecords())
        DbCommit::NoteBackup(DefaultDbFiles(), db.DbFolder(), path);
    return true;
}

}  // namespace

// The backup is for restoring the texts by hand, so it only has to follow the
// library; rewriting an unchanged one would only cost the close its time. In a run
// that found the library damaged it may be the one copy of what the damage took:
// then it is kept as it is rather than written with less than it holds.
bool WriteCsvBackup(const PictureDb& db, const std::string& path)
{
    if (BackupIsCurrent(db, path) || BackupNewerThanLibrary(db, path))
        return NotedInStep(db, path);
    LastBackup() = BackupWritten{};
    std::string text = std::string(kCsvHeader) + std::string(kLineEnd);
    for (int i = 0; i < db.Count(); ++i) {
        const PictureRecord& record = db.Record(i);
        if (record.entry.kind != kKindFusen)
            text += CsvLine(record) + std::string(kLineEnd);
    }
    QFile present(NativePath(path));
    // Read only where it is needed: a large library's backup runs to megabytes.
    const bool read = (present.size() == qint64(text.size()) || db.IsDamaged()) && present.open(QIODevice::ReadOnly);
    const QByteArray held = read ? present.readAll() : QByteArray();
    const bool same = read && held == QByteArrayView(text.data(), qsizetype(text.size()));
    if (!same && db.IsDamaged() && WouldLoseFromBackup(held, text))
        return true;
    if (!same && !WriteFileAtomically(NativePath(path), text))
        return false;
    LastBackup() = BackupWritten{path, db.ChangeCount(), qint64(text.size())};
    return NotedInStep(db, path);
}

std::vector<std::vector<std::string>> SplitCsvBackup(std::string text)
{
    std::vector<std::vector<std::string>> lines;
    CsvLineReader reader(std::move(text));
    std::string line;
    reader.NextLine(line);
    StripLineEnd(line);
    if (line != kCsvHeader)
        return lines;
    while (reader.NextRecord(line)) {
        std::vector<std::string> fields = SplitCsvLine(line);
        if (fields.size() == 6)
            lines.push_back(std::move(fields));
    }
    return lines;
}

bool ExportText(const PictureDb& db, const std::string& path)
{
    SafeFileWriter writer(NativePath(path));
    bool written = writer.IsOpen();
    for (int i = 0; written && i < db.Count(); ++i) {
        const PictureRecord& record = db.Record(i);
        if (record.entry.kind != kKindFusen)
            written = writer.Write(TextEntry(record, i + 1, db.Count()));
    }
    return written && writer.Commit();
}

// The path sort moves the records under the selection's indices, so the selection
// rides across it on the records' select marks.
CsvImportReport ImportCsv(PictureDb& db, const std::string& path, std::vector<int>& selection,
                          const TransferStatus& status)
{
    CsvImportReport report;
    db.FixFusenNames();
    db.FlushDb();
    std::string text;
    if (!ReadWholeFile(path, text))
        return report;
    // Spreadsheets on Linux save UTF-8; the library keeps CP932.
    CsvLineReader reader(OutsideTextToCp932(text));
    reader.NextLine(report.header);
    StripLineEnd(report.header);
    const CsvHeaderKind* kind = FindHeader(report.header);
    if (!kind) {
        Prompter().MessageBox("Read Header error\n" + report.header, PromptButtons::kOk, PromptIcon::kNone);
        report.result = CsvImportResult::kBadHeader;
        return report;
    }
    status(kind->status);

    db.Setselectmarkvector(selection);
    db.SetDirty();
    db.SortByPath();
    const size_t fieldsRead = kind->readsCounts ? 5 : 3;
    std::string line;
    std::string lastPath;
    while (reader.NextRecord(line)) {
        const std::vector<std::string> fields = SplitCsvLine(line);
        if (fields.size() > kind->maxFields || fields.size() < fieldsRead)
            continue;
        const int index = db.FindByPath(fields[0]);
        PictureRecord record;
        if (index < 0 || !db.GetRecord(index, record))
            continue;
        ApplyCsvFields(record, fields, kind->readsCounts);
        db.SetRecord(index, record);
        ++report.updated;
        // Nothing paints while the loop runs, so only every hundredth line and the
        // last one are shown: a status line set per line would cost more than the import.
        if (report.updated % kLinesPerStatus == 0)
            status(Format("Line %d: ", report.updated) + record.path);
        lastPath = record.path;
    }
    if (report.updated % kLinesPerStatus != 0)
        status(Format("Line %d: ", report.updated) + lastPath);
    db.GetSelectMarks(selection);

    status("Finishing...");
    db.SetDirty();
    db.FlushDb();
    report.result = CsvImportResult::kDone;
    return report;
}
