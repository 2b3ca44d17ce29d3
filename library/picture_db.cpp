#include "library/picture_db.h"

#include "common/sjis_text.h"
#include "library/db_file_names.h"
#include "library/db_messages.h"
#include "platform/codepage.h"
#include "platform/huge_pages.h"
#include "platform/native_path.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

std::atomic<uint64_t> LastChangeNumber{0};

constexpr int kUiIndexIsFolder = 63178;
constexpr int kUiIndexNotOpened = 63179;

}  // namespace

PictureDb::PictureDb() : PictureDb(DefaultDbFiles()) {}

PictureDb::PictureDb(DbFiles& files) : m_files(files)
{
    NoteChange();
}

PictureDb::~PictureDb()
{
    if (m_open)
        Close();
}

void PictureDb::SetDbFolder(const std::string& folder)
{
    m_dbFolder = folder;
    m_libraryFolder = folder + kLibraryFolderName;
}

bool PictureDb::WriteBareHeader(const std::string& path, const char* magic)
{
    uint8_t bytes[kDbHeaderSize] = {};
    WriteFileHeader(DbFileHeader::WithMagic(magic), bytes);
    auto file = m_files.BeginReplace(path);
    return file && file->Write(bytes, kDbHeaderSize) == kDbHeaderSize && file->Commit();
}

// A unit of library files stopped half-way is finished (or withdrawn) first: the
// empty files made below would otherwise stand in for a data file that was only
// waiting for its last rename.
bool PictureDb::CreateDbFiles()
{
    DbCommit::Recover(m_files, m_dbFolder);
    bool ok = true;
    const bool indexed = HoldsIndexedFiles();
    for (auto [name, magic] : {std::pair{kIndexFileName, kIndexMagic}, std::pair{kDataFileName, kDataMagic}}) {
        std::string path = DbPath(name);
        // An empty index made beside them would say the library holds nothing, and
        // the close would compact every carrier away.
        if (name == kIndexFileName && indexed)
            continue;
        if (!m_files.Exists(path) && !WriteBareHeader(path, magic))
            ok = false;
    }
    return ok;
}

// Files only a library that had an index leaves: carriers in the data file, side
// files, the record of what was written.
bool PictureDb::HoldsIndexedFiles() const
{
    if (m_files.FileSize(DbPath(kDataFileName)) > kDbHeaderSize)
        return true;
    for (const char* name : DbCommit::UnitFiles()) {
        if (name != std::string_view(kIndexFileName) && name != std::string_view(kDataFileName) &&
            m_files.Exists(DbPath(name)))
            return true;
    }
    return false;
}

bool PictureDb::ChangedOutside(std::string_view name) const
{
    return std::find(m_damage.changedOutside.begin(), m_damage.changedOutside.end(), name) !=
           m_damage.changedOutside.end();
}

// The records, their pictures and texts and the data file let go, as before an
// opening or after a close.
void PictureDb::ForgetRecords()
{
    m_open = false;
    CloseDataFile();
    for (PictureRecord& record : m_records)
        DropImages(record);
    m_records.clear();
    m_texts.Clear();
    m_damagedThumbnails.clear();
    m_damagedThumbnailsNoted.clear();
}

bool PictureDb::Connect()
{
    ForgetRecords();
    m_damage = {};
    m_diskFull = false;
    m_savedAt = kNotSaved;
    NoteChange();
    // A unit stopped half-way is finished by the next run that may write.
    if (m_readOnlyCause.empty())
        DbCommit::Recover(m_files, m_dbFolder);
    const bool recordKnown = DbCommit::ChangedSinceWritten(m_files, m_dbFolder, m_damage.changedOutside);
    int64_t claimedCount = 0;
    int64_t presentCount = 0;
    if (!ReadIndexFile(&claimedCount, &presentCount))
        return false;
    if (!OpenDataFile())
        return false;
    ReadSideFiles();
    if (!recordKnown)
        NoteTextsOnlyTheBackupHolds();
    m_open = true;
    CheckAgreement(claimedCount, presentCount);
    // Read back, the files give these records again: until something changes, a close
    // has nothing to write. Side files matched to the records through an earlier save
    // are written once, so the library is whole again without that detour.
    if (m_earlierSave.empty())
        m_savedAt = m_changes;
    if (!recordKnown && !m_damage.found && m_earlierSave.empty() && !IsReadOnly())
        WriteRecordOfFiles();
    return true;
}

// Without the record of what was written, a file cut at a line end or with lines
// swapped passes every check of its own, and a close with nothing to save would
// leave it so for good. Files that passed their checks now are what the library
// holds: the record is written of them at once.
void PictureDb::WriteRecordOfFiles()
{
    DbCommit unit(m_files, m_dbFolder);
    for (const char* name : DbCommit::UnitFiles()) {
        if (name != std::string_view(kDataFileName) && name != std::string_view(kWrittenFileName) &&
            m_files.Exists(DbPath(name)))
            unit.Vouch(name);
    }
    unit.Commit();
}

void PictureDb::NoteChange()
{
    m_changes = ++LastChangeNumber;
    m_contentChanges = m_changes;
}

void PictureDb::NoteReorder()
{
    m_changes = ++LastChangeNumber;
}

// An index whose header is not the one this format writes (a damaged magic, a cut
// file, one of another format) gives no entries: they may lie anywhere in it. It is
// damage like any other, and the records come back from the data file's carriers.
bool PictureDb::ReadIndexFile(int64_t* claimedCount, int64_t* presentCount)
{
    std::string path = DbPath(kIndexFileName);
    auto file = m_files.OpenForReading(path);
    // Missing, the index of a library only read was never made: it lists nothing yet.
    // Missing in one that may be written, it could not be made, and the caller says so.
    // Missing beside the files it indexed, it is damaged like an emptied one.
    if (!file && !m_files.Exists(path)) {
        *claimedCount = 0;
        *presentCount = 0;
        m_damage.unreadableIndex = HoldsIndexedFiles();
        return !m_readOnlyCause.empty() || m_damage.unreadableIndex;
    }
    uint8_t raw[kDbHeaderSize] = {};
    const bool whole = file && file->Read(raw, kDbHeaderSize) == kDbHeaderSize;
    m_indexHeader = ReadFileHeader(raw);
    // There but not to be opened (a folder in its place, say), it also cannot be
    // replaced by a save: the rest of the library is read as a damaged index's is,
    // and written by no one.
    if (!file)
        m_damage.indexNotOpened = QFileInfo(NativePath(path)).isDir() ? kUiIndexIsFolder : kUiIndexNotOpened;
    if (!whole || !m_indexHeader.IsUnderstood(kIndexMagic)) {
        m_damage.unreadableIndex = true;
        m_indexHeader = DbFileHeader::WithMagic(kIndexMagic);
        *claimedCount = 0;
        *presentCount = 0;
        return true;
    }
    m_damage.indexChanged = ChangedOutside(kIndexFileName);
    // The header's count is only a claim: a file cut short (or a count gone wrong)
    // yields the complete entries the file really holds, never more.
    const int64_t first = kDbHeaderSize;
    int64_t complete = std::max<int64_t>(0, (file->Size() - first) / kIndexEntrySize);
    int64_t count = std::min<int64_t>(m_indexHeader.count, complete);
    // More entries than claimed disagree as much as fewer: either may be the damage.
    *claimedCount = m_indexHeader.count;
    *presentCount = complete;
    if (count <= 0 || !file->Seek(first))
        return true;
    // Each record is built once, from its entry: neither the read buffer nor the list
    // is zeroed or filled with defaults before the real values overwrite them. The
    // entries come in pieces (see kDbReadPiece).
    if (m_records.capacity() < size_t(count)) {
        m_records.reserve(size_t(count));
        AdviseHugePages(m_records.data(), m_records.capacity() * sizeof(PictureRecord));
    }
    constexpr int64_t kPieceEntries = int64_t(kDbReadPiece) / kIndexEntrySize;
    auto piece = std::make_unique_for_overwrite<uint8_t[]>(size_t(std::min(count, kPieceEntries) * kIndexEntrySize));
    for (int64_t read = 0; read < count;) {
        const int64_t wanted = std::min(count - read, kPieceEntries);
        const int64_t got = std::max<int64_t>(0, file->Read(piece.get(), wanted * kIndexEntrySize)) / kIndexEntrySize;
        for (int64_t i = 0; i < got; ++i)
            m_records.emplace_back(ReadIndexEntry(piece.get() + i * kIndexEntrySize));
        read += got;
        if (got < wanted)
            break;
    }
    return true;
}

// Missing in a library only read, the data file was never made (a first start in a
// folder that cannot be written): there is no carrier to read, and no library is
// lost by showing it empty.
bool PictureDb::OpenDataFile()
{
    m_dataFilePath = DbPath(kDataFileName);
    m_dataFile = IsReadOnly() ? m_files.OpenForReading(m_dataFilePath) : m_files.OpenForUpdate(m_dataFilePath);
    return m_dataFile != nullptr || (IsReadOnly() && !m_files.Exists(m_dataFilePath));
}

void PictureDb::CloseDataFile()
{
    if (m_dataFile)
        m_dataFile->Commit();
    m_dataFile.reset();
}

// A library only read was never to be saved, and the user heard why when that was
// found: its close writes nothing and says nothing.
bool PictureDb::Close()
{
    if (!m_open)
        return false;
    const bool mayWrite = !IsReadOnly();
    const bool saved = mayWrite && SaveAtClose();
    ForgetRecords();
    SetDirty();
    if (mayWrite && !saved)
        ShowSaveFailure(UiString(kUiSaveIndexFailedAtClose));
    return saved;
}

bool PictureDb::SaveAtClose()
{
    FixFusenNames();
    if (NeedsSort(kSortPath)) {
        SortByPathWithProgress(nullptr);
        MarkSorted(kSortPath);
    }
    RemoveDuplicateNames();
    FillEmptyPaths();
    // The carriers the index will point to reach the disk before the index does.
    if (m_dataFile)
        m_dataFile->Sync();
    // Nothing changed since the last commit of this opening: the files hold it all.
    // Damaged files that could not be copied aside are not written over.
    DbCommit unit(m_files, m_dbFolder);
    return SavedSinceLastChange() || (MaySave() && CommitLibrary(unit, CurrentEntries()));
}

// Only an open library may lose its data file: after a failed open the old file may
// be all that is left of the user's thumbnails.
bool PictureDb::RecreateDataFile()
{
    if (!m_open || IsReadOnly())
        return false;
    CloseDataFile();
    m_files.Remove(DbPath(kDataFileName));
    NoteChange();
    SetDirty();
    m_open = CreateDbFiles() && OpenDataFile();
    return m_open;
}

std::string PictureDb::ReadOnlyCause() const
{
    if (!m_readOnlyCause.empty() || !m_damage.indexNotOpened)
        return m_readOnlyCause;
    return FormatWithText(UiString(m_damage.indexNotOpened), ToCp932(NativePath(DbPath(kIndexFileName))));
}

bool PictureDb::MakeFavoritesRelative(std::string& path) const
{
    std::string lowerPath = SjisToLower(path);
    std::string lowerFolder = SjisToLower(m_libraryFolder);
    if (lowerPath.compare(0, lowerFolder.size(), lowerFolder) != 0)
        return false;
    path.erase(0, lowerFolder.size());
    return true;
}

void PictureDb::DropImages(PictureRecord& record)
{
    if (record.Thumbnail())
        --m_loadedThumbnails;
    record.images.reset();
    record.faviconState = kFaviconNotTried;
}

void PictureDb::SetThumbnail(PictureRecord& record, std::shared_ptr<const ThumbnailBuffer> thumbnail)
{
    if (!record.Thumbnail() && thumbnail)
        ++m_loadedThumbnails;
    else if (record.Thumbnail() && !thumbnail)
        --m_loadedThumbnails;
    record.SetThumbnail(std::move(thumbnail));
}
