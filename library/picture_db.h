#pragma once
// The picture library in memory: the record list, the open data file "lorix_dat.dat",
// the database and library folders, the current sort order and the count of
// thumbnails in memory. Records are addressed by their index in the list; every sort
// reorders the list in place, so an index holds only until the next sort.
#include "library/color_histogram.h"
#include "library/db_commit.h"
#include "library/db_files.h"
#include "library/db_format.h"
#include "library/picture_record.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Progress of the path sort with progress.
struct SortProgress {
    int32_t current = 0;
    uint32_t total = 0;
    std::string text;  // the path being filled in, or a UI string
};

// Progress of a compaction.
struct CompactionProgress {
    int32_t done = 0;     // records written or dropped so far
    uint32_t total = 0;   // record count at the start
    uint64_t oldSize = 0; // size of the old data file; all ones when missing
    uint64_t written = 0; // bytes in the new data file so far
    int32_t phase = 1;    // 1 while copying, 2 when the new file is complete
    int32_t dropped = 0;  // records removed because their file is gone
    // The bytes the disk lacked for the new data file: the old one is kept as it was,
    // nothing is reclaimed and no record is dropped, though the records are saved.
    int64_t lackingRoom = 0;
};

// Progress of the histogram computations.
struct ProgressInfo {
    int32_t done = 0;
    int32_t total = 0;
};

using SortProgressCallback = std::function<void(const SortProgress&)>;
using CompactionProgressCallback = std::function<void(const CompactionProgress&)>;
using HistogramProgressCallback = std::function<void(const ProgressInfo&)>;
using PrefixProgressCallback = std::function<void(int index, int count)>;

// Sort keys: which order the record list is in.
enum SortKey : int32_t {
    kSortNone = 0,
    kSortDate = 1,
    kSortTime = 2,
    kSortPath = 3,
    kSortOpenCount = 4,
    kSortNewest = 5,
    kSortSimilarity = 6,
    kSortStars = 7,
    kSortFileSize = 8,
    kSortPixels = 9,
    kSortExtension = 10,
    kSortAspect = 11,
    kSortFolderTitleAscending = 12,
    kSortUrlAscending = 13,
    kSortFolderTitleDescending = 14,
    kSortUrlDescending = 15,
};

// Distance modes of the similarity keys.
inline constexpr int kDistanceHueWeighted = 0;
inline constexpr int kDistanceToneWeighted = 1;

class PictureDb {
public:
    PictureDb();
    // A database on another file layer (tests inject failures through it).
    explicit PictureDb(DbFiles& files);
    virtual ~PictureDb();
    PictureDb(const PictureDb&) = delete;
    PictureDb& operator=(const PictureDb&) = delete;

    // --- Opening and closing ---------------------------------------------------
    // The folder of the database files, in stored form ending in "\"; the library
    // folder becomes folder + "Favorites\".
    void SetDbFolder(const std::string& folder);
    const std::string& DbFolder() const { return m_dbFolder; }
    const std::string& LibraryFolder() const { return m_libraryFolder; }
    bool CreateDbFiles();
    bool Connect();
    bool Close();
    bool RecreateDataFile();
    // Cuts the library folder off a full stored path (case-insensitively); false,
    // with the path unchanged, when the path lies outside the library.
    bool MakeFavoritesRelative(std::string& path) const;
    bool IsOpen() const { return m_open; }
    // A library whose files cannot be written this run (its folder read-only, its disk
    // full, its index's place taken by a folder): opened for reading alone, and never
    // saved, so nothing is rewritten with less. The user hears the cause once, when it
    // is found, and no save at every close says it again. The cause is given in the
    // words the user heard; empty, the folder may be written.
    void SetReadOnly(std::string cause) { m_readOnlyCause = std::move(cause); }
    bool IsReadOnly() const { return !m_readOnlyCause.empty() || m_damage.indexNotOpened != 0; }
    // Why a change asked for cannot be saved, in the words that named it; empty while
    // the library may be written.
    std::string ReadOnlyCause() const;
    int Count() const { return int(m_records.size()); }
    // The index header as read by Connect, its count updated by every save.
    const DbFileHeader& IndexHeader() const { return m_indexHeader; }
    // Moves on with every change of what the library's files hold (a record's fields,
    // the order, a carrier, another opening), never with what only the views keep
    // (marks, images). The numbers are drawn from one sequence for the whole process,
    // so two libraries, or two openings, never share one.
    uint64_t ChangeCount() const { return m_changes; }
    // The same for what the records hold and which records there are: a new order
    // alone leaves it, so what travels with the records (their search marks, their
    // folder-title ranks) stays good across a sort.
    uint64_t ContentChangeCount() const { return m_contentChanges; }
    // The files hold exactly what the records hold: read by Connect or committed since
    // the last change, and no damage waiting to be written out.
    bool SavedSinceLastChange() const { return FilesHoldRecords() && !m_damage.found; }
    // The files hold exactly what the records hold, damage found at the opening or not.
    bool FilesHoldRecords() const { return m_savedAt == m_changes; }

    // --- Damage --------------------------------------------------------------------
    // The index and the data file disagree (entries the index claims but does not
    // hold, carriers the data file cannot give), or a side file failed its check. The
    // damaged files are copied aside under names of their own before anything
    // rewrites them, and the user is told once; the records keep their texts and lose
    // only the carriers that are not there, and the values a damaged side file may not
    // have given come back from the carriers and the CSV backup.
    bool IsDamaged() const { return m_damage.found; }
    // What may be compacted at the end of the run: nothing of a damaged library whose
    // files could not be copied aside, nor a damaged data file no copy of it was kept
    // of for want of room, and never with the drop of vanished files.
    bool MayCompact() const { return MaySave() && !(m_damage.dataDamaged && m_damage.noRoomForData); }
    int DamagedRecords() const { return m_damage.records; }
    const std::vector<std::string>& DamageCopies() const { return m_damage.copies; }
    // Records a damaged index had lost that were rebuilt from their carriers, and
    // those the last save listed that could not be.
    int RecoveredRecords() const { return m_damage.recovered; }
    int UnrecoveredRecords() const { return m_damage.unrecovered; }
    // The window makes the thumbnails a damaged opening lost again before the user hears
    // of the damage, so that one message says both: while held, the damage's message
    // waits to be taken.
    void HoldDamageMessage(bool hold) { m_damageMessageHeld = hold; }
    std::string TakeDamageMessage() { return std::exchange(m_heldDamageMessage, {}); }
    // The last failed write of the library's files failed because the disk is full.
    bool DiskWasFull() const { return m_diskFull; }

    // --- Records and strings -----------------------------------------------------
    bool GetRecord(int index, PictureRecord& record) const;
    // Keeps the stored record's thumbnail and favicon: those belong to the database,
    // and a copy taken before an eviction must not bring a freed buffer back.
    void SetRecord(int index, const PictureRecord& record);
    // Read-only access in place, for loops over the whole library.
    const PictureRecord& Record(int index) const { return m_records[size_t(index)]; }
    void SplitRecordPath(int index);
    bool GetPath(int index, std::string& path);
    bool SetPath(int index, const std::string& path);
    bool GetTitle(int index, std::string& title) const;
    // The caption of the item at the stored path, written as given; the directory view
    // sorts by caption, so the order is stale whatever the view. False without such an item.
    bool SetTitleByPath(std::string_view path, const std::string& title);
    bool GetKeywordText(int index, std::string& text) const;
    bool GetUrl(int index, std::string& url) const;
    bool IsUnchanged(int index, int32_t time, uint32_t fileSize) const;

    // --- Adding and raw carrier access ------------------------------------------
    // Places the record (index -1 appends; otherwise replace or insert before index)
    // and appends its carrier to the data file. The payload's size becomes the
    // entry's payload length. False, with the list unchanged, when the database is
    // not open, the payload does not fit 65 535 bytes, the index is out of range or
    // the carrier could not be written whole.
    bool Add(std::string_view name, std::span<const uint8_t> payload, const PictureRecord& record,
             int sourceWidth, int sourceHeight, int storedWidth, int storedHeight, int index, bool replace);
    // Whether a carrier of payloadBytes can be appended and every record, this one
    // included, still be saved after it. When not, the disk is full: that is said
    // as a failed append says it, and DiskWasFull() holds.
    bool CheckRoomToAdd(size_t payloadBytes);
    // An import, or the compaction tool, names what of its run could not be saved in
    // the one message of a full disk: while it holds that message, the failed adds and
    // saves of a full disk leave it to TellDiskFull, which says it once with the run's
    // note (its own words, each beginning with a blank).
    void HoldDiskFullMessage(bool hold) { m_diskFullHeld = hold; }
    void TellDiskFull(const std::string& note);
    // The close's compaction fails as the close after it does, which says why: while
    // held, a failed save says nothing.
    void HoldSaveFailures(bool hold) { m_saveFailureHeld = hold; }
    bool GetData(int index, uint8_t* buffer, int length);
    bool SetData(int index, const uint8_t* buffer, int length);
    bool GetDataWO(int index, uint8_t* buffer, int length);
    int GetDataSize(int index) const;

    // --- Thumbnails and favicons ---------------------------------------------------
    bool LoadThumbnail(int index);
    bool UpdateList(int index);
    bool FreeThumbnail(int index);
    bool LoadFavicon(int index);
    void ReleaseImageCaches();
    // Thumbnail buffers in memory, counted exactly.
    int LoadedThumbnailCount() const { return m_loadedThumbnails; }
    // Items whose thumbnail read this run was no longer as its carrier was written (its
    // checksum differs, or it is no picture), by path: they show grey until made again
    // from their source. Handed out once.
    bool HasDamagedThumbnails() const { return !m_damagedThumbnails.empty(); }
    std::vector<std::string> TakeDamagedThumbnails();
    // A damaged thumbnail nothing could make again lets its carrier go: later openings
    // take it for lost, as one whose carrier the damage of the library took, rather
    // than find it damaged and tell it again at every start.
    void ForgetThumbnail(int index);

    // --- Select marks, open ranks, sticky-note names ------------------------------
    void ClearSelectMarks();
    void SetSelectMark(int index);
    int FindFirstSelectMark() const;
    void Setselectmarkvector(const std::vector<int>& indices);
    void GetSelectMarks(std::vector<int>& indices) const;
    void UpdateOpenRank(int index, bool toZero);
    void MakeFusenName(std::string& name);
    void FixFusenNames();

    // --- Sorting -------------------------------------------------------------------
    int32_t CurrentSortKey() const { return m_sortKey; }
    bool IsOrderStale() const { return m_orderStale; }
    void SetDirty() { m_orderStale = true; }
    bool SortByDateIfNeeded();
    bool SortByDate();
    bool SortByTimeIfNeeded();
    bool SortByPath();
    bool FetchAllPaths(const SortProgressCallback& callback);
    void SortByPathWithProgress(const SortProgressCallback& callback);
    bool SortByOpenCount(bool descending);
    bool SortByNewestIfNeeded();
    bool SortBySimilarity();
    bool SortByStars(bool descending);
    bool SortByFileSize(bool descending);
    bool SortByPixels(bool descending);
    bool SortByExtension(bool ascending);
    bool SortByAspect(bool descending);
    bool SortByFolderTitle(bool ascending);
    bool SortByUrl(bool ascending);
    void SortMatchesFirst();
    // While set, every sort that runs puts the search matches in front, in the sort's
    // order, and leaves the rest where it lies but for the places the matches left;
    // the records move once, not twice.
    void SetMatchesFirst(bool matchesFirst) { m_matchesFirst = matchesFirst; }
    // The search view lists its matches alone and leaves the rest where it lies; what
    // lists the whole library (the exports) first puts the rest behind the matches in
    // the order of the last sort. The matches stay where they lie.
    void SortTheRest();

    // --- Lookups ---------------------------------------------------------------------
    int FindByPath(const std::string& path) const;
    int FindInsertPosition(std::string_view path) const;
    int FindPathPosition(std::string_view path) const;
    int LowerBoundByDate(double date) const;
    int UpperBoundByDate(double date) const;
    bool QueryDateRange(double start, double end, std::vector<int>& indices) const;
    int FindPathLinear(std::string_view path) const;
    int FindByUrl(const std::string& url) const;

    // --- Flush and compaction --------------------------------------------------------
    // The index and the side files go to the disk as one unit (see DbCommit), and
    // only the files whose bytes changed are rewritten.
    bool FlushDb();
    // Rewrites the data file only when carriers are to be dropped or moved; the
    // check for vanished files runs either way.
    bool Compaction(const CompactionProgressCallback& callback, bool dropVanished);
    bool DeleteRecord(int index);
    void RemoveDuplicateNames();
    void ReplacePathPrefix(const std::string& oldPrefix, const std::string& newPrefix,
                           const PrefixProgressCallback& callback);

    // --- Side files ------------------------------------------------------------------
    // Each writer stages its file in the unit being committed.
    bool WriteKwdFile(DbCommit& unit);
    bool ReadKwdFile();
    bool WriteFnmFile(DbCommit& unit);
    bool ReadFnmFile();
    bool WriteUrlFile(DbCommit& unit);
    bool ReadUrlFile();
    bool WriteTtlFile(DbCommit& unit);
    bool ReadTtlFile();
    bool WriteColFile(DbCommit& unit);
    bool ReadColFile();

    // --- Colour histograms and similarity keys ---------------------------------------
    bool ComputeHistogram(int index, ColorHistogram* target);
    void UpdateColorDistances(const ColorHistogram* reference, const HistogramProgressCallback& callback, int mode,
                              bool recomputeAll);
    void UpdateColorDistancesOf(const ColorHistogram& reference, const HistogramProgressCallback& callback, int mode,
                                const std::vector<int>& indices);
    void SetSimilarityKey(int index, uint32_t value) { m_records[size_t(index)].similarityKey = value; }
    // In place: a search pass sets this on every record at each key press.
    void SetSearchMatch(int index, bool match) { m_records[size_t(index)].searchMatch = match ? 1 : 0; }
    // Whatever the caller does with the histogram counts as a change.
    ColorHistogram& GetHistogram(int index)
    {
        NoteChange();
        return m_records[size_t(index)].histogram;
    }

private:
    struct CompactionPlan;

    bool InRange(int index) const { return index >= 0 && index < Count(); }
    // A damaged library is saved once its damaged files are set aside, or where the
    // disk had no room for a copy, once that was said.
    bool MaySave() const { return !m_damage.found || m_damage.setAside; }
    void NoteChange();
    void NoteReorder();
    std::string DbPath(const char* name) const { return m_dbFolder + name; }
    bool WriteBareHeader(const std::string& path, const char* magic);
    bool ReadIndexFile(int64_t* claimedCount, int64_t* presentCount);
    bool HoldsIndexedFiles() const;
    bool ChangedOutside(std::string_view name) const;
    bool SaveAtClose();
    void WriteRecordOfFiles();
    void ReadSideFiles();
    bool OpenDataFile();
    void CloseDataFile();
    void FillEmptyPaths();
    bool StageSideFiles(DbCommit& unit);
    bool CommitLibrary(DbCommit& unit, const std::vector<DbIndexEntry>& entries);
    std::vector<DbIndexEntry> CurrentEntries() const;
    bool SaveAll(int failureMessage);
    // The given message, or the full disk named as such.
    void ShowSaveFailure(const std::string& otherwise);
    bool ReadCarrierName(int index, std::string& name);
    bool WriteCarrierName(int index, const std::string& name);
    bool AppendCarrier(std::span<const uint8_t> payload, const DbCarrierHeader& header, int64_t* offset);
    bool ReadPayload(int index, std::vector<uint8_t>& payload);
    bool ReadCheckedPayload(int index, std::vector<uint8_t>& payload);
    void NoteDamagedThumbnail(int index);
    std::shared_ptr<const ThumbnailBuffer> DecodeJpegThumbnail(const std::vector<uint8_t>& payload, bool* decoded) const;
    std::shared_ptr<const ThumbnailBuffer> FusenText(const std::vector<uint8_t>& payload) const;
    void SetThumbnail(PictureRecord& record, std::shared_ptr<const ThumbnailBuffer> thumbnail);
    void DropImages(PictureRecord& record);
    void FillEmptyPathFromCarrier(int index);
    bool NeedsSort(int32_t key) const
    {
        return m_sortKey != key || m_orderStale || m_matchesInFront != m_matchesFirst;
    }
    void MarkSorted(int32_t key);
    template <typename KeyOf, typename Less> void SortRecords(KeyOf keyOf, Less less, bool stable);
    template <typename KeyOf, typename Less>
    std::vector<int> KeyOrder(const std::vector<int>& records, KeyOf keyOf, Less less, bool stable) const;
    template <typename KeyOf, typename Less> void SortRestBehind(size_t front, KeyOf keyOf, Less less, bool stable);
    template <typename KeyOf, typename Less> bool SortWithKey(int32_t key, KeyOf keyOf, Less less, bool stable);
    std::vector<int> RecordsToOrder() const;
    void PartitionMatchesFirst(std::vector<int>& order) const;
    static void LeaveTheRestInPlace(std::vector<int>& order, size_t front);
    bool FolderTitleRanksAreCurrent() const { return m_folderTitleRanksAt == m_contentChanges; }
    std::vector<int> FolderTitleOrderByRanks(bool ascending) const;
    void ApplyOrder(std::vector<int>& order);
    bool MatchesIndex(int64_t count) const;
    int SideFileRecord(int64_t count, int64_t index) const;
    std::vector<int> EarlierSave();
    bool WriteTextSideFile(DbCommit& unit, const char* name, const char* magic,
                           const std::function<void(std::string&)>& lines);
    template <typename First, typename Last>
    void FetchAhead(int record, First PictureRecord::*first, Last PictureRecord::*last) const;
    struct LoadedSideFile {
        std::unique_ptr<char[]> bytes;
        size_t size = 0;
    };
    LoadedSideFile LoadSideFile(const char* name);
    // What reading a side file found: whether it is there, whether its magic and
    // count could be read, whether its lines were applied to the records, and from
    // which line number on (its own numbering) its values may not be as written.
    struct SideFileCheck {
        bool present = false;
        bool headed = false;
        bool applied = false;
        bool sound = false;
        int64_t count = -1;
        int64_t trustedBefore = 0;
        // Of a file changed outside the library, by line number: whether a whole line
        // gave that record its value (kLine...); empty where its lines were not read so.
        std::vector<uint8_t> lines;
        bool everyRecord = false;
        // Records from here on that no whole line names may have lost their line.
        int64_t noneKnownBefore = 0;
    };
    enum : uint8_t { kLineNone, kLineGiven, kLineMoved, kLineBroken };
    // The values of a record that a damaged file may not have given as written.
    enum : uint8_t {
        kUnknownCaption = 1,
        kUnknownKeywords = 2,
        kUnknownUrl = 4,
        kUnknownPath = 8,
        kUnknownColor = 16,
        // A record rebuilt from its carrier: its stars and open count were in the index.
        kUnknownEntry = 32,
        // Not unknown: a record whose line stood out of its writer's order, affected
        // by the damage though its value stands.
        kMovedLine = 64,
        kUnknownTexts = kUnknownCaption | kUnknownKeywords | kUnknownUrl,
    };
    template <typename Apply>
    SideFileCheck ApplySideFile(LoadedSideFile& file, const char* magic, bool everyRecord, Apply apply);
    template <typename Lines, typename Apply>
    void ApplyWholeLines(Lines& lines, char* text, SideFileCheck& check, bool everyRecord, Apply apply);
    SideFileCheck ApplyKwdFile(LoadedSideFile& file);
    SideFileCheck ApplyFnmFile(LoadedSideFile& file);
    SideFileCheck ApplyTexts(LoadedSideFile& file, const char* magic, bool everyRecord,
                             RecordText PictureRecord::*field);
    bool KeepSideFile(LoadedSideFile& file, const SideFileCheck& check);
    bool ReadTexts(const char* name, const char* magic, bool everyRecord, RecordText PictureRecord::*field,
                   uint8_t unknown);
    void NoteSideFileCheck(const char* name, const SideFileCheck& check, uint8_t unknown);
    void NoteDamagedSideFile(const char* name);
    void NoteChangedSideFile(const char* name, const SideFileCheck& check, uint8_t unknown);
    void MarkUnknown(int record, uint8_t unknown);
    bool LastSavedPaths(std::vector<std::string>& paths, int64_t& count);
    void ReadSideFilesByName(const std::vector<int>& rebuilt, const std::vector<std::string>& saved);
    bool CopyFile(const std::string& from, const std::string& to, bool* full);
    int64_t RoomForSave(const DbSpace& space) const;
    bool LacksRoomForSave() const;
    void CheckAgreement(int64_t claimedCount, int64_t presentCount);
    std::vector<int> VerifyCarriers(int64_t dataSize, std::vector<int>& corrected);
    static bool EntryLooksWritten(const DbIndexEntry& entry);
    bool EntriesLookWritten() const;
    std::vector<int> HoldEntriesAgainstCarriers(int64_t dataSize, const std::vector<int>& lost,
                                                std::vector<int>& corrected);
    uint8_t PayloadKind(int64_t carrierOffset, uint8_t stated);
    struct FileState {
        bool exists = false;
        int32_t time = 0;
        uint32_t size = 0;
    };
    std::vector<FileState> ItemFileStates(int kept) const;
    void TakeEntryValuesBack(int kept, const std::vector<int>& lost, std::vector<int>& corrected);
    void TakeUnknownPathsFromCarriers();
    void TakeTextsFromCsvBackup();
    void NoteTextsOnlyTheBackupHolds();
    void NoteValuesUnlikeTheBackup();
    // Of an item's caption, keywords and URL, as kUnknown... bits: those whose CSV
    // backup fields differ from the record's, those the record gives, those the backup lists.
    static uint8_t TextsUnlike(const PictureRecord& record, const std::vector<std::string>& fields);
    static uint8_t TextsGiven(const PictureRecord& record);
    static uint8_t TextsListed(const std::vector<std::string>& fields);
    bool BackupHoldsMore();
    void KeepStoredCharactersOnly();
    void ForgetRecords();
    // The CSV backup's lines by the path each names.
    std::unordered_map<std::string, std::vector<std::string>> CsvBackupLines();
    int LostSinceLastSave(const std::vector<std::string>& saved, bool whole, int64_t savedCount,
                          const std::unordered_set<std::string>& present);
    void NoteUnreadableCarrier(int index);
    void NoteDamagedCarrierName();
    int RebuildLostRecords();
    void ShowDamage();
    void TellDamage(const std::string& text);
    bool SaveDamagedLibrary();
    void ReportUnreadCarrier(int index, const std::string& readError);
    int CountUnreadableCarriers();
    void ReportDamage(int records);
    bool CopyDamagedFilesAside();
    bool CopyFilesAside(const std::vector<std::string>& damaged);
    void PlanCompaction(const CompactionProgressCallback& callback, CompactionProgress& progress, bool dropVanished,
                        CompactionPlan& plan);
    bool WriteCompactedFile(DbCommit& unit, const CompactionProgressCallback& callback, CompactionProgress& progress,
                            const CompactionPlan& plan);
    std::vector<DbIndexEntry> CompactedEntries(const CompactionPlan& plan) const;
    bool ApplyChangesPaths(const CompactionPlan& plan) const;
    bool ChangesEntries(const CompactionPlan& plan) const;
    void ApplyCompactionPlan(const CompactionPlan& plan, const std::vector<DbIndexEntry>& entries);
    void SetDistanceKey(PictureRecord& record, const ColorHistogram& reference, int mode);

    DbFiles& m_files;
    // The texts read for the records; declared before them so that it outlives them.
    RecordTextStore m_texts;
    std::vector<PictureRecord> m_records;
    std::unique_ptr<DbFile> m_dataFile;
    std::string m_dbFolder = ".\\";
    std::string m_dataFilePath;
    DbFileHeader m_indexHeader = DbFileHeader::WithMagic(kIndexMagic);
    bool m_open = false;
    std::string m_readOnlyCause;
    int32_t m_sortKey = kSortNone;
    bool m_orderStale = true;
    bool m_matchesFirst = false;
    // The order holds the search matches in front of the rest: not the plain order of
    // its key, which a view asking for that key must be given again.
    bool m_matchesInFront = false;
    // The last sort, as SortTheRest applies it to the records from a place on.
    std::function<void(size_t front)> m_sortTheRest;
    // The content change number the records' folder-title ranks were made at.
    uint64_t m_folderTitleRanksAt = 0;
    uint32_t m_folderTitleRankCount = 0;
    std::string m_libraryFolder = ".\\Favorites\\";
    int m_loadedThumbnails = 0;
    std::vector<std::string> m_damagedThumbnails;
    std::unordered_set<std::string> m_damagedThumbnailsNoted;
    // Where the records of a save stopped before its side files were all written
    // went in the index read (see EarlierSave); empty for a library saved whole.
    std::vector<int> m_earlierSave;
    // While records rebuilt after damage take their texts: the record each line of
    // the side files belongs to, found by the path the paths file gives that line.
    const std::vector<int>* m_linesByName = nullptr;
    struct Damage {
        bool found = false;
        // The index's header was not one this format writes: it gave no entries.
        bool unreadableIndex = false;
        // The index is there but cannot be opened (a folder in its place, say): the
        // UI string that names the cause, 0 otherwise.
        int indexNotOpened = 0;
        int records = 0;
        int recovered = 0;
        int unrecovered = 0;
        std::vector<std::string> copies;
        // Damaged files that were gone, so no copy of them could be kept.
        std::vector<std::string> missing;
        // Damaged files the disk had no room to copy: the saves go on without them.
        std::vector<std::string> noRoom;
        // The data file itself may be damaged or hold carriers no record names: it is
        // set aside with the index, and not rewritten where no copy of it was kept.
        bool dataDamaged = false;
        bool noRoomForData = false;
        // Every damaged file there was is among the copies, but for those the disk had
        // no room for; a file gone leaves none.
        bool setAside = false;
        // Side files that failed their check, by name, and for each record what of
        // its values they may not have given as written (kUnknown...).
        std::vector<std::string> sideFiles;
        std::vector<uint8_t> unknown;
        // Library files that are gone or unlike what the last commit wrote to them.
        std::vector<std::string> changedOutside;
        // The index is one of them, and was read: its entries are checked as damaged ones.
        bool indexChanged = false;
        // The index's header claimed another number of entries than it holds.
        bool countWrong = false;
        // Records whose captions, keywords and URLs came back from the CSV backup,
        // and those it did not list.
        int textsRestored = 0;
        int textsMissing = 0;
        // The backup they came from was not written with the library's last save: a run
        // killed before its close, or no record to tell.
        bool backupMayBeOlder = false;
        // Without the written record, or with it beside a CSV backup not in step with
        // it, items whose caption, keywords or URL differ from the backup's, by path:
        // which of the two is newer cannot be told. The record was there in the second case.
        std::vector<std::string> unlikeBackup;
        bool unlikeBesideRecord = false;
        // Records the index still held, some of whose values it gave wrong and the
        // carriers, the items' files or the CSV backup gave back.
        int valuesCorrected = 0;
        // The index and the data file agree; only side files failed their check.
        bool sideFilesOnly = false;
    } m_damage;
    bool m_diskFull = false;
    // The user has heard that the disk is full, and no carrier has fitted since: every
    // later failure (the next import's, the close's) has that same cause. The saves
    // in between go through on the room the imports keep for them, which says nothing
    // of room for more.
    bool m_diskFullTold = false;
    bool m_diskFullHeld = false;
    bool m_damageMessageHeld = false;
    std::string m_heldDamageMessage;
    bool m_saveFailureHeld = false;
    uint64_t m_changes = 0;  // set by the constructor
    uint64_t m_contentChanges = 0;
    // The change count at which the files last held what the records hold: the one
    // Connect read them at, then that of each commit.
    static constexpr uint64_t kNotSaved = ~uint64_t(0);
    uint64_t m_savedAt = kNotSaved;
};
