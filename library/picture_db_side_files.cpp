// The side files beside the index: keywords, paths, URLs, captions (text, CR LF) and
// colour histograms (fixed layout). Each refers to records by index and so is read
// only against the index it was written with: a magic or count that does not match
// makes its reader ignore it whole.
#include "library/picture_db.h"

#include "library/db_file_names.h"
#include "library/le_bytes.h"
#include "common/url_shortcut.h"
#include "platform/codepage.h"
#include "platform/huge_pages.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace {

constexpr char kKeywordMagic[] = "LORIX_KWD_001";
constexpr char kPathMagic[] = "LORIX_FNM_001";
constexpr char kUrlMagic[] = "LORIX_URL_001";
constexpr char kTitleMagic[] = "LORIX_TTL_001";
constexpr int kColorHeaderSize = 272;
constexpr int kColorRecordSize = kHistogramBins * 2;

// A stored value is one line: a line break inside it would end the line early and
// make the rest read as a line of its own. Copied in runs between breaks, since the
// side files of a large library are rewritten at every save.
void AppendValueLine(std::string& out, int index, std::string_view value)
{
    char number[16];
    out.append(number, std::to_chars(number, number + sizeof number, index).ptr);
    out += ' ';
    for (size_t at = 0; at < value.size();) {
        const size_t brk = std::min(value.find('\r', at), value.find('\n', at));
        const size_t end = std::min(brk, value.size());
        out.append(value.data() + at, end - at);
        if (end < value.size())
            out += ' ';
        at = end + 1;
    }
    out += "\r\n";
}

// A whole decimal number, nothing else on it.
bool ParseInt(std::string_view text, int64_t& value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Hands out the lines of a file, CR LF or LF, the last one also without a line end.
// A file is either read piece by piece through one buffer that stays in the cache, or
// handed over whole, already in memory. A line holds until the next call.
class FileLines {
public:
    explicit FileLines(DbFile* file) : m_file(file) {}
    // Lines of text read whole: the byte after each line (its CR, its LF, or the
    // byte past the text) is the caller's to overwrite once the line is handed out.
    FileLines(char* text, size_t size) : m_text(text), m_filled(size), m_atEnd(true) {}

    bool Next(std::string_view& line)
    {
        for (size_t searched = m_at;;) {
            const void* brk = searched < m_filled ? std::memchr(m_text + searched, '\n', m_filled - searched) : nullptr;
            if (brk || m_atEnd) {
                const size_t end = brk ? size_t(static_cast<const char*>(brk) - m_text) : m_filled;
                if (!brk && m_at >= m_filled)
                    return false;
                line = std::string_view(m_text + m_at, end - m_at);
                if (!line.empty() && line.back() == '\r')
                    line.remove_suffix(1);
                m_at = brk ? end + 1 : end;
                m_ended = brk != nullptr;
                return true;
            }
            searched = Refill();
        }
    }

    // The last line handed out ended with its line feed: every line the writers put
    // down does, so one without it is where the file was cut.
    bool LastLineEnded() const { return m_ended; }

private:
    // Keeps the unfinished line at the front, reads on behind it and returns where the
    // search for its end goes on. A line longer than the buffer grows it.
    size_t Refill()
    {
        const size_t kept = m_filled - m_at;
        if (m_at > 0)
            std::memmove(m_text, m_text + m_at, kept);
        m_at = 0;
        m_filled = kept;
        if (m_size - kept < kDbReadPiece / 2) {
            const size_t grown = std::max(kDbReadPiece, 2 * m_size);
            auto buffer = std::make_unique_for_overwrite<char[]>(grown);
            std::copy_n(m_text, kept, buffer.get());
            m_buffer = std::move(buffer);
            m_text = m_buffer.get();
            m_size = grown;
        }
        const int64_t got = m_file ? m_file->Read(m_text + kept, int64_t(m_size - kept)) : 0;
        // A read that fails ends the file where it stands, as one cut short would.
        if (got <= 0)
            m_atEnd = true;
        else
            m_filled += size_t(got);
        return kept;
    }

    DbFile* m_file = nullptr;
    std::unique_ptr<char[]> m_buffer;
    char* m_text = nullptr;
    size_t m_size = 0;
    size_t m_filled = 0;
    size_t m_at = 0;
    bool m_atEnd = false;
    bool m_ended = false;
};

// The whole of a file in one block with a byte to spare behind it; the size is what
// was read, shorter than the block when the file was cut short or a read failed.
struct WholeFile {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
};

WholeFile ReadWholeFile(DbFile& file)
{
    const size_t room = size_t(std::max<int64_t>(0, file.Size()));
    WholeFile whole{std::make_unique_for_overwrite<char[]>(room + 1), 0};
    AdviseHugePages(whole.bytes.get(), room + 1);
    while (whole.size < room) {
        const int64_t got = file.Read(whole.bytes.get() + whole.size, int64_t(room - whole.size));
        if (got <= 0)
            break;
        whole.size += size_t(got);
    }
    return whole;
}

// The magic and the count of a text side file: its first two lines.
bool ReadSideFileHead(FileLines& lines, const char* magic, int64_t& count)
{
    std::string_view first;
    std::string_view second;
    return lines.Next(first) && first == magic && lines.Next(second) && ParseInt(second, count);
}

// An "index value" line; false when it does not start with a number and a blank.
// The number is walked to its end rather than the blank searched for: a large
// library's side files hold hundreds of thousands of lines.
bool SplitValueLine(std::string_view row, int64_t& index, std::string_view& value)
{
    size_t blank = row.starts_with('-') ? 1 : 0;
    while (blank < row.size() && row[blank] >= '0' && row[blank] <= '9')
        ++blank;
    if (blank == row.size() || row[blank] != ' ' || !ParseInt(row.substr(0, blank), index))
        return false;
    value = row.substr(blank + 1);
    return true;
}

// The file a text side file's magic heads.
const char* SideFileName(const char* magic)
{
    const std::pair<const char*, const char*> files[] = {{kKeywordMagic, kKeywordFileName},
                                                         {kPathMagic, kPathFileName},
                                                         {kUrlMagic, kUrlFileName},
                                                         {kTitleMagic, kTitleFileName}};
    for (const auto& [known, name] : files) {
        if (std::string_view(magic) == known)
            return name;
    }
    return "";
}

// Follows the value lines of a text side file as the writers put them down: numbered
// below the count, in rising order, each ended; the paths and URL files give every
// record a line, the others only the records that have a value. The values before the
// first line that breaks this are as written; those from there on may not be.
class SideFileLineCheck {
public:
    SideFileLineCheck(int64_t count, bool everyRecord) : m_count(count), m_everyRecord(everyRecord) {}

    void Line(bool wellFormed, int64_t index)
    {
        if (m_broken)
            return;
        const bool inOrder = m_everyRecord ? index == m_next : index >= m_next;
        if (!wellFormed || !inOrder || index >= m_count) {
            m_broken = true;
            return;
        }
        m_next = index + 1;
    }
    bool Sound() const { return !m_broken && (!m_everyRecord || m_next == m_count); }
    // A line may give its value only where the values are not known to be as written
    // already: once a line breaks the order, a later one naming an earlier record is
    // damage, not a correction.
    bool MayApply(int64_t index) const { return index >= m_next; }
    int64_t TrustedBefore() const { return Sound() ? m_count : m_next; }

private:
    int64_t m_count;
    bool m_everyRecord;
    int64_t m_next = 0;
    bool m_broken = false;
};

}  // namespace

// A side file's pass over a large library's records misses the cache at every
// record: asking for the record a few lines on while this one is worked on lets the
// misses overlap. The fields name the first and the last byte the pass writes.
template <typename First, typename Last>
void PictureDb::FetchAhead(int record, First PictureRecord::*first, Last PictureRecord::*last) const
{
    constexpr int kAhead = 8;
    if (record + kAhead < Count()) {
        const PictureRecord& ahead = m_records[size_t(record + kAhead)];
        __builtin_prefetch(&(ahead.*first), 1);
        __builtin_prefetch(&(ahead.*last), 1);
    }
}

// A side file belongs to the index saved with it: its count equals the index
// header's. When the index was cut short, the records it still holds take their
// values from it; when only the header's count was damaged, a count equal to the
// records really read identifies it as well.
bool PictureDb::MatchesIndex(int64_t count) const
{
    return m_linesByName || count == int64_t(m_indexHeader.count) || count == int64_t(Count()) ||
           (!m_earlierSave.empty() && count == int64_t(m_earlierSave.size()));
}

// The record a line or slot of a side file with this count belongs to; -1 for none.
int PictureDb::SideFileRecord(int64_t count, int64_t index) const
{
    if (index < 0)
        return -1;
    if (m_linesByName)
        return index < int64_t(m_linesByName->size()) ? (*m_linesByName)[size_t(index)] : -1;
    if (count != int64_t(m_indexHeader.count) && count != int64_t(Count()))
        return index < int64_t(m_earlierSave.size()) ? m_earlierSave[size_t(index)] : -1;
    return index < Count() ? int(index) : -1;
}

// A run that ended between writing the index and writing its side files leaves side
// files of the save before, whose count no longer matches: records were added or
// dropped since, or the order changed. The paths file, written last of all side
// files, says which item each of their lines was about: a line reaches the record
// whose carrier names that path, and no record when none or several do. A paths file
// changed outside the library is still used so: each of its lines is held against a
// carrier, and the values the lines give are only kept where no other copy has them.
std::vector<int> PictureDb::EarlierSave()
{
    auto file = m_dataFile ? m_files.OpenForReading(DbPath(kPathFileName)) : nullptr;
    if (!file)
        return {};
    FileLines lines(file.get());
    int64_t count = -1;
    if (!ReadSideFileHead(lines, kPathMagic, count) || count <= 0 || MatchesIndex(count))
        return {};
    std::vector<std::string> paths;
    for (std::string_view line; lines.Next(line);)
        paths.emplace_back(line);
    if (int64_t(paths.size()) != count)
        return {};
    std::unordered_map<std::string, int> byName;
    for (int i = 0; i < Count(); ++i) {
        const DbIndexEntry& entry = m_records[size_t(i)].entry;
        uint8_t raw[kCarrierHeaderSize];
        if (entry.carrierOffset < kDbHeaderSize || !m_dataFile->Seek(entry.carrierOffset) ||
            m_dataFile->Read(raw, kCarrierHeaderSize) != kCarrierHeaderSize)
            continue;
        const DbCarrierHeader header = ReadCarrierHeader(raw);
        if (header.signature[0] != 'D' || header.signature[1] != 'A')
            continue;
        auto [at, added] = byName.emplace(header.Name(), i);
        if (!added)
            at->second = -1;
    }
    std::vector<int> where(size_t(count), -1);
    bool any = false;
    for (int64_t i = 0; i < count; ++i) {
        std::string_view line = paths[size_t(i)];
        size_t blank = line.find(' ');
        int64_t index = -1;
        if (blank == std::string_view::npos || !ParseInt(line.substr(0, blank), index) || index != i)
            return {};
        const std::string_view path = line.substr(blank + 1);
        auto found = path.empty() ? byName.end() : byName.find(std::string(path));
        if (found != byName.end() && found->second >= 0) {
            where[size_t(i)] = found->second;
            any = true;
        }
    }
    return any ? where : std::vector<int>();
}

bool PictureDb::WriteTextSideFile(DbCommit& unit, const char* name, const char* magic,
                                  const std::function<void(std::string&)>& lines)
{
    std::string text = std::string(magic) + "\r\n" + std::to_string(Count()) + "\r\n";
    lines(text);
    return unit.Stage(name, text);
}

// A text side file read whole into a block the records' texts can stay in; no block
// when the file is missing.
PictureDb::LoadedSideFile PictureDb::LoadSideFile(const char* name)
{
    auto file = m_files.OpenForReading(DbPath(name));
    if (!file)
        return {};
    WholeFile whole = ReadWholeFile(*file);
    return {std::move(whole.bytes), whole.size};
}

// Applies the value lines of a side file whose magic and count match the index, and
// checks every line against what the writers put down (see SideFileLineCheck). Each
// value gets its closing zero in place of its line end, so a text the records keep
// costs no copy. Lines naming no record of the list are skipped; apply is called
// while the record is still in the cache, and says whether the value is one its
// writer writes. Touches no file and nothing of the database but the records' fields
// apply sets, so the side files can be applied side by side.
template <typename Apply>
PictureDb::SideFileCheck PictureDb::ApplySideFile(LoadedSideFile& file, const char* magic, bool everyRecord,
                                                  Apply apply)
{
    SideFileCheck check;
    if (!file.bytes)
        return check;
    check.present = true;
    char* text = file.bytes.get();
    FileLines lines(text, file.size);
    if (!ReadSideFileHead(lines, magic, check.count) || !lines.LastLineEnded())
        return check;
    check.headed = true;
    if (!MatchesIndex(check.count))
        return check;
    check.applied = true;
    if (ChangedOutside(SideFileName(magic))) {
        ApplyWholeLines(lines, text, check, everyRecord, apply);
        return check;
    }
    SideFileLineCheck lineCheck(check.count, everyRecord);
    int64_t index = -1;
    std::string_view value;
    for (std::string_view row; lines.Next(row);) {
        const bool ended = lines.LastLineEnded();
        if (!SplitValueLine(row, index, value)) {
            lineCheck.Line(false, index);
            continue;
        }
        const int record = lineCheck.MayApply(index) ? SideFileRecord(check.count, index) : -1;
        if (record >= 0) {
            FetchAhead(record, &PictureRecord::path, &PictureRecord::url);
            text[value.data() + value.size() - text] = 0;
        }
        lineCheck.Line(apply(record, value) && ended && IsStoredText(value), index);
    }
    check.sound = lineCheck.Sound();
    check.trustedBefore = lineCheck.TrustedBefore();
    return check;
}

// A file unlike what the last commit wrote to it: a line cut short, with bytes no
// writer puts down or naming a record another line named first is no value; every
// whole line still names its record by its number, wherever the damage moved it, and
// gives it its value. Which records then lack a line is for the caller to judge.
template <typename Lines, typename Apply>
void PictureDb::ApplyWholeLines(Lines& lines, char* text, SideFileCheck& check, bool everyRecord, Apply apply)
{
    check.everyRecord = everyRecord;
    check.lines.assign(size_t(std::clamp<int64_t>(check.count, 0, int64_t(1) << 24)), kLineNone);
    check.noneKnownBefore = -1;
    int64_t previous = -1;
    int64_t highest = -1;
    int64_t index = -1;
    std::string_view value;
    for (std::string_view row; lines.Next(row);) {
        const bool ended = lines.LastLineEnded();
        const bool split = SplitValueLine(row, index, value) && index >= 0 && index < int64_t(check.lines.size());
        const bool whole = split && ended && IsStoredText(value) && apply(-1, value);
        if (!whole && check.noneKnownBefore < 0)
            check.noneKnownBefore = highest + 1;
        if (!split)
            continue;
        uint8_t& state = check.lines[size_t(index)];
        if (state != kLineNone) {
            if (state == kLineGiven)
                state = kLineMoved;
            continue;
        }
        // A line that is not whole still gives what it holds, for where no other copy
        // has the value.
        const int record = SideFileRecord(check.count, index);
        if (record >= 0) {
            text[value.data() + value.size() - text] = 0;
            apply(record, value);
        }
        state = whole ? kLineGiven : kLineBroken;
        if (!whole)
            continue;
        if (index < previous) {
            state = kLineMoved;
            if (check.lines[size_t(previous)] == kLineGiven)
                check.lines[size_t(previous)] = kLineMoved;
        }
        previous = index;
        highest = std::max(highest, index);
    }
    if (check.noneKnownBefore < 0)
        check.noneKnownBefore = highest + 1;
}

PictureDb::SideFileCheck PictureDb::ApplyTexts(LoadedSideFile& file, const char* magic, bool everyRecord,
                                               RecordText PictureRecord::*field)
{
    return ApplySideFile(file, magic, everyRecord, [&](int record, std::string_view value) {
        if (record >= 0)
            m_texts.Point(m_records[size_t(record)].*field, value);
        return true;
    });
}

// A file whose lines were applied holds the records' texts from then on.
bool PictureDb::KeepSideFile(LoadedSideFile& file, const SideFileCheck& check)
{
    if (check.applied)
        m_texts.Adopt(std::move(file.bytes));
    return check.applied;
}

bool PictureDb::ReadTexts(const char* name, const char* magic, bool everyRecord, RecordText PictureRecord::*field,
                          uint8_t unknown)
{
    LoadedSideFile file = LoadSideFile(name);
    const SideFileCheck check = ApplyTexts(file, magic, everyRecord, field);
    NoteSideFileCheck(name, check, unknown);
    return KeepSideFile(file, check);
}

// The paths of the last save, by the line numbers its side files use, as far as the
// paths file gives them as written; false when it does not give them all. count is
// the number of records that save held, -1 when the file cannot tell.
bool PictureDb::LastSavedPaths(std::vector<std::string>& paths, int64_t& count)
{
    paths.clear();
    count = -1;
    if (ChangedOutside(kPathFileName))
        return false;
    LoadedSideFile file = LoadSideFile(kPathFileName);
    if (!file.bytes)
        return false;
    FileLines lines(file.bytes.get(), file.size);
    int64_t claimed = -1;
    if (!ReadSideFileHead(lines, kPathMagic, claimed) || !lines.LastLineEnded() || claimed < 0)
        return false;
    count = claimed;
    SideFileLineCheck lineCheck(claimed, true);
    int64_t index = -1;
    std::string_view value;
    for (std::string_view row; lines.Next(row);) {
        const bool ended = lines.LastLineEnded();
        const bool split = SplitValueLine(row, index, value);
        lineCheck.Line(split && ended && IsStoredText(value), index);
        // Bounded, so that a damaged line number cannot claim the memory.
        if (!split || index < 0 || index >= std::min<int64_t>(claimed, int64_t(1) << 24) ||
            index >= lineCheck.TrustedBefore())
            continue;
        if (size_t(index) >= paths.size())
            paths.resize(size_t(index) + 1);
        paths[size_t(index)] = value;
    }
    return lineCheck.Sound();
}

// Each side file gives the records fields of their own, and a large library's opening
// is mostly that work, not the reading: so the text files are read here one after
// another and each file's lines applied on a thread of its own as soon as it is in,
// while this thread reads the colour file. Only this thread uses the file layer, and
// threads that took fresh memory for their files at the same time mostly waited for
// each other. Without threads to spare, or for a library so small that starting a
// thread costs more than its lines, the work is done here.
void PictureDb::ReadSideFiles()
{
    m_earlierSave.clear();
    m_earlierSave = EarlierSave();
    const bool urlsStored = m_files.Exists(DbPath(kUrlFileName));
    LoadedSideFile paths, keywords, urls, titles;
    SideFileCheck pathsRead, keywordsRead, urlsRead, titlesRead;
    std::vector<std::thread> workers;
    constexpr int kRecordsWorthAThread = 2000;
    const bool threaded = Count() >= kRecordsWorthAThread;
    auto apply = [&workers, threaded](auto work) {
        if (!threaded)
            return work();
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            work();
        }
    };
    // The keywords go first: their lines take the longest to apply.
    keywords = LoadSideFile(kKeywordFileName);
    apply([&] { keywordsRead = ApplyKwdFile(keywords); });
    paths = LoadSideFile(kPathFileName);
    apply([&] { pathsRead = ApplyFnmFile(paths); });
    if (urlsStored) {
        urls = LoadSideFile(kUrlFileName);
        apply([&] { urlsRead = ApplyTexts(urls, kUrlMagic, true, &PictureRecord::url); });
    }
    titles = LoadSideFile(kTitleFileName);
    apply([&] { titlesRead = ApplyTexts(titles, kTitleMagic, false, &PictureRecord::title); });
    ReadColFile();
    for (std::thread& worker : workers)
        worker.join();
    KeepSideFile(paths, pathsRead);
    KeepSideFile(keywords, keywordsRead);
    KeepSideFile(urls, urlsRead);
    KeepSideFile(titles, titlesRead);
    NoteSideFileCheck(kPathFileName, pathsRead, kUnknownPath);
    NoteSideFileCheck(kKeywordFileName, keywordsRead, kUnknownKeywords);
    NoteSideFileCheck(kUrlFileName, urlsRead, kUnknownUrl);
    NoteSideFileCheck(kTitleFileName, titlesRead, kUnknownCaption);
    // Without a URL file the URLs come from the shortcuts, which needs the paths. One
    // that was written and is gone is damage: the URLs come back from the CSV backup,
    // and only those it does not give from the shortcuts, at the close.
    if (!urlsStored && !ChangedOutside(kUrlFileName))
        ReadUrlFile();
}

void PictureDb::ReadSideFilesByName(const std::vector<int>& rebuilt, const std::vector<std::string>& saved)
{
    std::unordered_map<std::string, int> byPath;
    for (int record : rebuilt)
        byPath.emplace(m_records[size_t(record)].path, record);
    std::vector<int> where(saved.size(), -1);
    for (size_t i = 0; i < saved.size(); ++i) {
        auto found = byPath.find(saved[i]);
        if (found != byPath.end())
            where[i] = found->second;
    }
    m_linesByName = &where;
    ReadKwdFile();
    ReadTexts(kUrlFileName, kUrlMagic, true, &PictureRecord::url, kUnknownUrl);
    ReadTtlFile();
    ReadColFile();
    m_linesByName = nullptr;
}

// A side file that failed its check is damage, and the records whose values it may
// not give as written are noted, so that their values are taken back from elsewhere.
// A file whose count names another index is damage only where the index it was read
// against is sound: an index that could not be read gives no records to match, and
// the side files are read again by name for those rebuilt from the carriers.
void PictureDb::NoteSideFileCheck(const char* name, const SideFileCheck& check, uint8_t unknown)
{
    if (ChangedOutside(name)) {
        NoteChangedSideFile(name, check, unknown);
        return;
    }
    if (!check.present || (check.headed && check.applied && check.sound))
        return;
    if (check.headed && !check.applied && m_damage.unreadableIndex && !m_linesByName)
        return;
    NoteDamagedSideFile(name);
    const int64_t from = check.applied ? check.trustedBefore : 0;
    const int64_t reach = m_linesByName ? int64_t(m_linesByName->size()) : Count();
    const int64_t count = check.applied ? std::min(check.count, reach) : reach;
    for (int64_t line = from; line < count; ++line) {
        const int record = check.applied ? SideFileRecord(check.count, line)
                                         : (m_linesByName ? (*m_linesByName)[size_t(line)] : int(line));
        if (record >= 0)
            MarkUnknown(record, unknown);
    }
}

// A file unlike what the last commit wrote to it keeps the values of its whole lines:
// each still names its record. A record no whole line named takes its value from
// elsewhere where it may have had a line: in a file with a line for every record,
// and past the last line before the damage. A file whose lines could not be read so
// may give any record any value, or none: every record it reaches takes its values
// from elsewhere.
void PictureDb::NoteChangedSideFile(const char* name, const SideFileCheck& check, uint8_t unknown)
{
    NoteDamagedSideFile(name);
    if (!check.lines.empty()) {
        for (int64_t line = 0; line < int64_t(check.lines.size()); ++line) {
            const int record = SideFileRecord(check.count, line);
            const uint8_t state = check.lines[size_t(line)];
            if (record < 0 || state == kLineGiven)
                continue;
            if (state == kLineMoved)
                MarkUnknown(record, kMovedLine);
            else if (state == kLineBroken || check.everyRecord || line >= check.noneKnownBefore)
                MarkUnknown(record, unknown);
        }
        return;
    }
    const int64_t reach = m_linesByName ? int64_t(m_linesByName->size()) : Count();
    for (int64_t line = 0; line < reach; ++line) {
        const int record = m_linesByName ? (*m_linesByName)[size_t(line)] : int(line);
        if (record >= 0)
            MarkUnknown(record, unknown);
    }
}

void PictureDb::NoteDamagedSideFile(const char* name)
{
    if (std::find(m_damage.sideFiles.begin(), m_damage.sideFiles.end(), name) == m_damage.sideFiles.end())
        m_damage.sideFiles.push_back(name);
}

void PictureDb::MarkUnknown(int record, uint8_t unknown)
{
    if (m_damage.unknown.size() <= size_t(record))
        m_damage.unknown.resize(size_t(record) + 1, 0);
    m_damage.unknown[size_t(record)] |= unknown;
}

bool PictureDb::WriteKwdFile(DbCommit& unit)
{
    return WriteTextSideFile(unit, kKeywordFileName, kKeywordMagic, [this](std::string& out) {
        for (int i = 0; i < Count(); ++i) {
            const KeywordList& keywords = m_records[size_t(i)].keywords;
            if (keywords.empty())
                continue;
            AppendValueLine(out, i, (std::to_string(keywords.size()) + ' ').append(keywords.Text()));
        }
    });
}

// The count must equal the number of keywords that follow; -1 empties the list.
// Words as the file writes them, one blank apart, stay where they were read.
bool PictureDb::ReadKwdFile()
{
    LoadedSideFile file = LoadSideFile(kKeywordFileName);
    const SideFileCheck check = ApplyKwdFile(file);
    NoteSideFileCheck(kKeywordFileName, check, kUnknownKeywords);
    return KeepSideFile(file, check);
}

PictureDb::SideFileCheck PictureDb::ApplyKwdFile(LoadedSideFile& file)
{
    return ApplySideFile(file, kKeywordMagic, false, [this](int index, std::string_view value) {
        // The count is a number and a blank, as the line's own index is.
        int64_t n = 0;
        std::string_view words;
        if (!SplitValueLine(value, n, words))
            return false;
        bool written = false;
        if (n != -1 && n != KeywordList::CountBlanks(words, written) + 1)
            return false;
        if (index < 0)
            return true;
        auto& keywords = m_records[size_t(index)].keywords;
        if (n == -1) {
            keywords.clear();
        } else if (written) {
            m_texts.Point(keywords, words);
        } else {
            keywords.clear();
            keywords.Add(words);
        }
        return true;
    });
}

bool PictureDb::WriteFnmFile(DbCommit& unit)
{
    return WriteTextSideFile(unit, kPathFileName, kPathMagic, [this](std::string& out) {
        for (int i = 0; i < Count(); ++i) {
            if (m_records[size_t(i)].path.empty() && m_dataFile)
                FillEmptyPathFromCarrier(i);
            AppendValueLine(out, i, m_records[size_t(i)].path);
        }
    });
}

bool PictureDb::ReadFnmFile()
{
    LoadedSideFile file = LoadSideFile(kPathFileName);
    const SideFileCheck check = ApplyFnmFile(file);
    NoteSideFileCheck(kPathFileName, check, kUnknownPath);
    return KeepSideFile(file, check);
}

PictureDb::SideFileCheck PictureDb::ApplyFnmFile(LoadedSideFile& file)
{
    return ApplySideFile(file, kPathMagic, true, [this](int record, std::string_view path) {
        if (record >= 0) {
            m_texts.Point(m_records[size_t(record)].path, path);
            SplitRecordPath(record);
        }
        return true;
    });
}

bool PictureDb::WriteUrlFile(DbCommit& unit)
{
    return WriteTextSideFile(unit, kUrlFileName, kUrlMagic, [this](std::string& out) {
        for (int i = 0; i < Count(); ++i) {
            PictureRecord& record = m_records[size_t(i)];
            std::string url;
            if (record.url.empty() && ReadUrlShortcut(m_libraryFolder + record.path, &url))
                record.url = url;
            AppendValueLine(out, i, record.url);
        }
    });
}

bool PictureDb::ReadUrlFile()
{
    if (!m_files.Exists(DbPath(kUrlFileName))) {
        DbCommit unit(m_files, m_dbFolder);
        WriteUrlFile(unit) && unit.Commit();
        return true;
    }
    return ReadTexts(kUrlFileName, kUrlMagic, true, &PictureRecord::url, kUnknownUrl);
}

bool PictureDb::WriteTtlFile(DbCommit& unit)
{
    return WriteTextSideFile(unit, kTitleFileName, kTitleMagic, [this](std::string& out) {
        for (int i = 0; i < Count(); ++i) {
            if (!m_records[size_t(i)].title.empty())
                AppendValueLine(out, i, m_records[size_t(i)].title);
        }
    });
}

bool PictureDb::ReadTtlFile()
{
    return ReadTexts(kTitleFileName, kTitleMagic, false, &PictureRecord::title, kUnknownCaption);
}

bool PictureDb::WriteColFile(DbCommit& unit)
{
    std::vector<uint8_t> bytes(kColorHeaderSize + size_t(Count()) * kColorRecordSize, 0);
    bytes[0] = 'C';
    bytes[1] = 'L';
    bytes[2] = '2';
    le::PutU32(bytes.data() + 4, uint32_t(Count()));
    uint8_t* at = bytes.data() + kColorHeaderSize;
    for (const PictureRecord& record : m_records) {
        for (uint16_t bin : record.histogram.bins) {
            le::PutU16(at, bin);
            at += 2;
        }
    }
    return unit.Stage(kColorFileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The fourth magic byte is not looked at. A file cut short, or longer than its
// count, is damage; the histograms it does not give are absent, and are computed
// again from the thumbnails where they are needed.
bool PictureDb::ReadColFile()
{
    auto file = m_files.OpenForReading(DbPath(kColorFileName));
    uint8_t header[kColorHeaderSize];
    SideFileCheck check;
    check.present = file != nullptr;
    check.headed = file && file->Read(header, kColorHeaderSize) == kColorHeaderSize && header[0] == 'C' &&
                   header[1] == 'L' && header[2] == '2';
    const int64_t count = check.headed ? int64_t(le::GetU32(header + 4)) : -1;
    check.count = count;
    const bool valid = check.headed && MatchesIndex(count) && !ChangedOutside(kColorFileName);
    check.applied = valid;
    check.sound = valid && file->Size() == kColorHeaderSize + count * kColorRecordSize;
    const bool inOrder = valid && !m_linesByName && (count == int64_t(m_indexHeader.count) || count == int64_t(Count()));
    // Records the file gives no histogram have none. A file in the list's order gives
    // the first records theirs, so only the records after those are marked: marking
    // every record first would be one more pass over a large library's whole list.
    if (!m_linesByName && !inOrder) {
        for (PictureRecord& record : m_records)
            record.histogram.MarkAbsent();
    }
    if (!valid) {
        NoteSideFileCheck(kColorFileName, check, kUnknownColor);
        return false;
    }
    size_t records = m_linesByName ? m_linesByName->size() : inOrder ? m_records.size() : m_earlierSave.size();
    // Read in pieces through one buffer (see kDbReadPiece): the histograms are copied
    // into the records, so unlike the text files the bytes need not be kept.
    constexpr size_t kPieceRecords = kDbReadPiece / kColorRecordSize;
    auto piece = std::make_unique_for_overwrite<uint8_t[]>(std::min(records, kPieceRecords) * kColorRecordSize);
    size_t r = 0;
    while (r < records) {
        const size_t wanted = std::min(records - r, kPieceRecords);
        const int64_t got = file->Read(piece.get(), int64_t(wanted * kColorRecordSize));
        const size_t complete = got > 0 ? size_t(got) / kColorRecordSize : 0;
        for (size_t k = 0; k < complete; ++k, ++r) {
            const int record = SideFileRecord(count, int64_t(r));
            if (record < 0)
                continue;
            FetchAhead(record, &PictureRecord::histogram, &PictureRecord::similarityKey);
            const uint8_t* at = piece.get() + k * kColorRecordSize;
            auto& bins = m_records[size_t(record)].histogram.bins;
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(bins.data(), at, kColorRecordSize);
            } else {
                for (int b = 0; b < kHistogramBins; ++b)
                    bins[size_t(b)] = le::GetU16(at + 2 * b);
            }
        }
        if (complete < wanted)
            break;
    }
    if (inOrder) {
        for (size_t i = r; i < m_records.size(); ++i)
            m_records[i].histogram.MarkAbsent();
    }
    check.trustedBefore = check.sound ? count : int64_t(r);
    NoteSideFileCheck(kColorFileName, check, kUnknownColor);
    return true;
}
