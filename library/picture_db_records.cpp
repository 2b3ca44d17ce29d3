// Record access, raw carrier access, thumbnails, favicons, select marks, open ranks
// and sticky-note names.
#include "library/picture_db.h"

#include "common/sjis_text.h"
#include "image/lorix_image.h"
#include "library/db_file_names.h"
#include "library/db_messages.h"
#include "library/favicon_lookup.h"
#include "platform/native_path.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

constexpr char kFusenNamePrefix[] = "__LORIX_FUSEN_";
constexpr size_t kFusenNumberAt = sizeof kFusenNamePrefix - 1;
// The placeholder name of sticky notes made by earlier versions.
constexpr char kOldFusenName[] = "__LORIX_DB_FUSEN__";
constexpr uint8_t kGrey = 128;

unsigned Low32(int64_t offset)
{
    return unsigned(uint64_t(offset) & 0xFFFFFFFFu);
}

}  // namespace

bool PictureDb::GetRecord(int index, PictureRecord& record) const
{
    if (!InRange(index))
        return false;
    record = m_records[size_t(index)];
    return true;
}

void PictureDb::SetRecord(int index, const PictureRecord& record)
{
    if (!InRange(index))
        return;
    NoteChange();
    PictureRecord& stored = m_records[size_t(index)];
    auto images = std::move(stored.images);
    uint8_t faviconState = stored.faviconState;
    stored = record;
    stored.images = std::move(images);
    stored.faviconState = faviconState;
    SplitRecordPath(index);
}

void PictureDb::SplitRecordPath(int index)
{
    PictureRecord& record = m_records[size_t(index)];
    record.folderLength = uint32_t(FindLastBackslash(record.path) + 1);
}

bool PictureDb::GetPath(int index, std::string& path)
{
    if (!InRange(index))
        return false;
    FillEmptyPathFromCarrier(index);
    path = m_records[size_t(index)].path;
    return true;
}

void PictureDb::FillEmptyPathFromCarrier(int index)
{
    PictureRecord& record = m_records[size_t(index)];
    std::string name;
    if (record.path.empty() && ReadCarrierName(index, name)) {
        record.path = name;
        NoteChange();
    }
    SplitRecordPath(index);
}

bool PictureDb::SetPath(int index, const std::string& path)
{
    if (!InRange(index))
        return false;
    NoteChange();
    m_records[size_t(index)].path = path;
    SplitRecordPath(index);
    WriteCarrierName(index, path);
    return true;
}

bool PictureDb::GetTitle(int index, std::string& title) const
{
    if (!InRange(index) || m_records[size_t(index)].title.empty())
        return false;
    title = m_records[size_t(index)].title;
    return true;
}

bool PictureDb::SetTitleByPath(std::string_view path, const std::string& title)
{
    const int index = FindPathLinear(path);
    PictureRecord record;
    if (!GetRecord(index, record))
        return false;
    record.title = title;
    SetRecord(index, record);
    SetDirty();
    return true;
}

bool PictureDb::GetKeywordText(int index, std::string& text) const
{
    if (!InRange(index))
        return false;
    text = m_records[size_t(index)].keywords.Text();
    return !text.empty();
}

bool PictureDb::GetUrl(int index, std::string& url) const
{
    if (!InRange(index))
        return false;
    url = m_records[size_t(index)].url;
    return true;
}

bool PictureDb::IsUnchanged(int index, int32_t time, uint32_t fileSize) const
{
    const DbIndexEntry& entry = m_records[size_t(index)].entry;
    return entry.time == time && entry.fileSize == fileSize;
}

// The whole carrier goes out in one write: padding to 16, header, payload, padding.
bool PictureDb::AppendCarrier(std::span<const uint8_t> payload, const DbCarrierHeader& header, int64_t* offset)
{
    int64_t end = m_dataFile->Size();
    if (!m_dataFile->Seek(end))
        return false;
    int64_t lead = PaddingTo16(end);
    int64_t carrierEnd = end + lead + kCarrierHeaderSize + int64_t(payload.size());
    std::vector<uint8_t> bytes(size_t(RoundUpTo16(carrierEnd) - end), 0);
    WriteCarrierHeader(header, bytes.data() + lead);
    std::copy(payload.begin(), payload.end(), bytes.begin() + lead + kCarrierHeaderSize);
    *offset = end + lead;
    if (m_dataFile->Write(bytes.data(), int64_t(bytes.size())) == int64_t(bytes.size()) && m_dataFile->Flush()) {
        m_diskFullTold = false;
        return true;
    }
    m_diskFull = m_dataFile->DiskFull();
    // The bytes that did not reach the disk would stay buffered and fail every later
    // seek, so that the carriers already there would read as damage. A fresh handle
    // drops them, and the part that did reach the file is cut off again: on a full
    // disk that is the very space the saves that follow need.
    m_dataFile.reset();
    m_dataFile = m_files.OpenForUpdate(m_dataFilePath);
    if (m_dataFile)
        m_dataFile->Truncate(end);
    return false;
}

// The index and the side files are rewritten whole by the save that follows, beside
// the files they replace: an import that filled the disk with carriers would leave
// no room to save the very records it added. Each file rounds up to the disk's
// blocks, and each record the last save did not hold grows them.
bool PictureDb::CheckRoomToAdd(size_t payloadBytes)
{
    constexpr int64_t kNewRecordBytes = 1024;
    const DbSpace space = m_files.SpaceOf(m_dbFolder);
    if (space.free < 0)
        return true;
    int64_t needed = (int64_t(payloadBytes + kCarrierHeaderSize + 32) / space.block + 1) * space.block +
                     RoomForSave(space);
    needed += std::max<int64_t>(0, Count() + 1 - int64_t(m_indexHeader.count)) * kNewRecordBytes;
    if (space.free >= needed)
        return true;
    m_diskFull = true;
    ShowSaveFailure("Add error");
    return false;
}

bool PictureDb::LacksRoomForSave() const
{
    const DbSpace space = m_files.SpaceOf(m_dbFolder);
    return space.free >= 0 && space.free < RoomForSave(space);
}

// What a save of the records as they stand stages beside the files it replaces: each
// file of a unit but the data file, rounded up to the disk's blocks, and the record.
int64_t PictureDb::RoomForSave(const DbSpace& space) const
{
    auto blocks = [&space](int64_t bytes) { return (std::max<int64_t>(bytes, 0) / space.block + 1) * space.block; };
    int64_t needed = blocks(0);
    for (const char* name : DbCommit::UnitFiles()) {
        if (std::string_view(name) != kDataFileName)
            needed += blocks(m_files.FileSize(DbPath(name)));
    }
    return needed;
}

bool PictureDb::Add(std::string_view name, std::span<const uint8_t> payload, const PictureRecord& record,
                    int sourceWidth, int sourceHeight, int storedWidth, int storedHeight, int index, bool replace)
{
    if (!m_open || IsReadOnly() || !m_dataFile || payload.size() > size_t(kMaxPayloadLength))
        return false;
    if (index != -1 && !InRange(index))
        return false;
    NoteChange();
    SetDirty();
    DbCarrierHeader header;
    header.payloadLength = uint32_t(payload.size());
    header.sourceWidth = uint16_t(sourceWidth);
    header.sourceHeight = uint16_t(sourceHeight);
    header.storedWidth = uint16_t(storedWidth);
    header.storedHeight = uint16_t(storedHeight);
    header.SetName(name, kAppendNameLimit);
    header.payloadChecksum = PayloadChecksum(payload.data(), payload.size());
    int64_t offset = -1;
    if (!AppendCarrier(payload, header, &offset)) {
        ShowSaveFailure("Add error");
        return false;
    }
    PictureRecord placed = record;
    placed.entry.carrierOffset = offset;
    placed.entry.payloadLength = uint16_t(payload.size());
    placed.images.reset();
    placed.faviconState = kFaviconNotTried;
    if (index == -1) {
        m_records.push_back(std::move(placed));
        index = Count() - 1;
    } else if (replace) {
        DropImages(m_records[size_t(index)]);
        m_records[size_t(index)] = std::move(placed);
    } else {
        m_records.insert(m_records.begin() + index, std::move(placed));
    }
    SplitRecordPath(index);
    return true;
}

bool PictureDb::GetData(int index, uint8_t* buffer, int length)
{
    if (!InRange(index)) {
        ShowDbMessage(FormatDbMessage("GetData IndexError (DB)%d <= %d(index_in)", Count(), index));
        return false;
    }
    const DbIndexEntry& entry = m_records[size_t(index)].entry;
    int64_t want = std::max(0, std::min(length, entry.payloadLength + kCarrierHeaderSize));
    int64_t got = m_dataFile && m_dataFile->Seek(entry.carrierOffset) ? m_dataFile->Read(buffer, want) : 0;
    if (got != want) {
        ReportUnreadCarrier(index, FormatDbMessage("GetData ReadError index =%d off=%x (read)%d != %d(req)bytes", index,
                                                   Low32(entry.carrierOffset), int(got), int(want)));
        return false;
    }
    return true;
}

// In an open library a carrier that cannot be read is damage, reported once for the
// run; with the data file closed, the read itself is what failed.
void PictureDb::ReportUnreadCarrier(int index, const std::string& readError)
{
    if (m_open)
        NoteUnreadableCarrier(index);
    else
        ShowDbMessage(readError);
}

bool PictureDb::SetData(int index, const uint8_t* buffer, int length)
{
    if (!InRange(index)) {
        ShowDbMessage(FormatDbMessage("SetData IndexError (DB)%d <= %d(index_in)", Count(), index));
        return false;
    }
    NoteChange();
    const DbIndexEntry& entry = m_records[size_t(index)].entry;
    int64_t want = std::max(0, std::min(length, entry.payloadLength + kCarrierHeaderSize));
    int64_t put = m_dataFile && m_dataFile->Seek(entry.carrierOffset) ? m_dataFile->Write(buffer, want) : 0;
    if (put != want || (m_dataFile && !m_dataFile->Flush())) {
        ShowDbMessage(FormatDbMessage("SetData WriteError index =%d off=%x (read)%d != %d(req)bytes", index,
                                      Low32(entry.carrierOffset), int(put), int(want)));
        return false;
    }
    return true;
}

bool PictureDb::GetDataWO(int index, uint8_t* buffer, int length)
{
    if (!InRange(index)) {
        ShowDbMessage(FormatDbMessage("GetData IndexError (DB)%d <= %d(index_in)", Count(), index));
        return false;
    }
    const DbIndexEntry& entry = m_records[size_t(index)].entry;
    // An offset past any real file is a damaged entry: the seek fails rather than the sum.
    int64_t offset = entry.carrierOffset < 0 || entry.carrierOffset > INT64_MAX - kCarrierHeaderSize
                         ? -1
                         : entry.carrierOffset + kCarrierHeaderSize;
    int64_t want = std::max(0, std::min(length, int(entry.payloadLength)));
    int64_t got = m_dataFile && m_dataFile->Seek(offset) ? m_dataFile->Read(buffer, want) : 0;
    if (got != want) {
        ReportUnreadCarrier(index, FormatDbMessage("GetDataWO ReadError index =%d off=%x (read)%d != %d(req)bytes",
                                                   index, Low32(offset), int(got), int(want)));
        return false;
    }
    return true;
}

int PictureDb::GetDataSize(int index) const
{
    return InRange(index) ? m_records[size_t(index)].entry.payloadLength : -1;
}

bool PictureDb::ReadCarrierName(int index, std::string& name)
{
    uint8_t raw[kCarrierHeaderSize];
    if (!GetData(index, raw, kCarrierHeaderSize))
        return false;
    name = ReadCarrierHeader(raw).Name();
    return true;
}

// A library only read keeps its carriers as they are: the name there is the path's
// copy for a rebuild, and the path changes in memory alone.
bool PictureDb::WriteCarrierName(int index, const std::string& name)
{
    if (IsReadOnly())
        return false;
    uint8_t raw[kCarrierHeaderSize];
    if (!GetData(index, raw, kCarrierHeaderSize))
        return false;
    DbCarrierHeader header = ReadCarrierHeader(raw);
    header.SetName(name, kRenameNameLimit);
    WriteCarrierHeader(header, raw);
    return SetData(index, raw, kCarrierHeaderSize);
}

bool PictureDb::ReadPayload(int index, std::vector<uint8_t>& payload)
{
    payload.assign(m_records[size_t(index)].entry.payloadLength, 0);
    return GetDataWO(index, payload.data(), int(payload.size()));
}

// The payload with its carrier's header, which tells whether it is still as written;
// one that is not comes back empty.
bool PictureDb::ReadCheckedPayload(int index, std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> carrier(size_t(kCarrierHeaderSize) + m_records[size_t(index)].entry.payloadLength);
    if (!GetData(index, carrier.data(), int(carrier.size())))
        return false;
    const DbCarrierHeader header = ReadCarrierHeader(carrier.data());
    payload.assign(carrier.begin() + kCarrierHeaderSize, carrier.end());
    if (!PayloadMatchesChecksum(header, payload.data(), payload.size()))
        payload.clear();
    return true;
}

// Noted by path, since a sort moves the record before the window makes it again; once
// an opening, so that a thumbnail nothing could make again is not told again each time
// it is read. A library only read keeps its carriers as they are.
void PictureDb::NoteDamagedThumbnail(int index)
{
    std::string path = m_records[size_t(index)].path.Str();
    if (!IsReadOnly() && !path.empty() && m_damagedThumbnailsNoted.insert(path).second)
        m_damagedThumbnails.push_back(std::move(path));
}

std::vector<std::string> PictureDb::TakeDamagedThumbnails()
{
    return std::exchange(m_damagedThumbnails, {});
}

void PictureDb::ForgetThumbnail(int index)
{
    if (!InRange(index) || IsReadOnly())
        return;
    ForgetCarrier(m_records[size_t(index)].entry);
    NoteChange();
}

bool PictureDb::LoadThumbnail(int index)
{
    if (!InRange(index))
        return false;
    if (m_records[size_t(index)].Thumbnail())
        return true;
    return UpdateList(index);
}

// A payload that decodes to another size is scaled to the thumbnail's; one that
// does not decode at all shows mid grey, and *decoded is false.
std::shared_ptr<const ThumbnailBuffer> PictureDb::DecodeJpegThumbnail(const std::vector<uint8_t>& payload,
                                                                      bool* decoded) const
{
    auto pixels = std::make_shared<ThumbnailBuffer>(size_t(LorixImage::kThumbnailBytes), kGrey);
    LorixImage image;
    QByteArrayView data(reinterpret_cast<const char*>(payload.data()), qsizetype(payload.size()));
    *decoded = image.Decode(data, kFormatJpg);
    if (!*decoded)
        return pixels;
    constexpr int kSide = LorixImage::kThumbnailSide;
    if ((image.Width() != kSide || image.Height() != kSide) && !image.Resample(kSide, kSide))
        return pixels;
    if (!image.ToBgrBottomUp(*pixels))
        std::fill(pixels->begin(), pixels->end(), kGrey);
    return pixels;
}

// The note's text with its terminating zero, never read past the payload whatever
// its header claims.
std::shared_ptr<const ThumbnailBuffer> PictureDb::FusenText(const std::vector<uint8_t>& payload) const
{
    auto text = std::make_shared<ThumbnailBuffer>();
    if (payload.size() >= size_t(kFusenHeaderSize)) {
        int64_t room = int64_t(payload.size()) - kFusenHeaderSize;
        int64_t length = std::clamp<int64_t>(ReadFusenHeader(payload.data()).textLength, 0, room);
        auto begin = payload.begin() + kFusenHeaderSize;
        text->assign(begin, std::find(begin, begin + length, uint8_t(0)));
    }
    text->push_back(0);
    return text;
}

bool PictureDb::UpdateList(int index)
{
    PictureRecord& record = m_records[size_t(index)];
    std::vector<uint8_t> payload;
    if (HasJpegPayload(record.entry.kind)) {
        // A record whose carrier was lost in a compaction has no payload to read.
        bool hasCarrier = record.entry.carrierOffset >= 0 && record.entry.payloadLength > 0;
        // A carrier that cannot be read was reported with the library's damage; the
        // item shows grey rather than asking again at every prefetch.
        if (hasCarrier && !ReadCheckedPayload(index, payload))
            payload.clear();
        bool decoded = false;
        SetThumbnail(record, DecodeJpegThumbnail(payload, &decoded));
        if (hasCarrier && !decoded)
            NoteDamagedThumbnail(index);
        record.fileExists = m_files.Exists(m_libraryFolder + record.path) ? 1 : 0;
    } else if (record.entry.kind == kKindFusen) {
        if (!ReadPayload(index, payload))
            payload.clear();
        SetThumbnail(record, FusenText(payload));
    }
    return true;
}

bool PictureDb::FreeThumbnail(int index)
{
    if (!InRange(index))
        return false;
    SetThumbnail(m_records[size_t(index)], nullptr);
    return true;
}

bool PictureDb::LoadFavicon(int index)
{
    if (!InRange(index))
        return false;
    PictureRecord& record = m_records[size_t(index)];
    if (record.faviconState != kFaviconNotTried)
        return true;
    auto favicon = std::make_shared<LorixImage>();
    std::string key;
    bool found = FindCachedFavicon(ProgramDir(), record.url.Str(), key, *favicon);
    record.SetFavicon(std::move(favicon));
    record.faviconState = found ? kFaviconLoaded : kFaviconNotFound;
    return true;
}

void PictureDb::ReleaseImageCaches()
{
    for (PictureRecord& record : m_records) {
        record.SetFavicon(nullptr);
        record.faviconState = kFaviconNotTried;
    }
}

void PictureDb::ClearSelectMarks()
{
    for (PictureRecord& record : m_records)
        record.selectMark = 0;
}

void PictureDb::SetSelectMark(int index)
{
    if (InRange(index))
        m_records[size_t(index)].selectMark = 1;
}

int PictureDb::FindFirstSelectMark() const
{
    auto marked = std::find_if(m_records.begin(), m_records.end(), [](const PictureRecord& r) { return r.selectMark; });
    return marked == m_records.end() ? 0 : int(marked - m_records.begin());
}

void PictureDb::Setselectmarkvector(const std::vector<int>& indices)
{
    ClearSelectMarks();
    for (int index : indices) {
        if (InRange(index))
            m_records[size_t(index)].selectMark = 1;
        else
            ShowDbMessage("Setselectmarkvector error");
    }
}

void PictureDb::GetSelectMarks(std::vector<int>& indices) const
{
    indices.clear();
    for (int i = 0; i < Count(); ++i) {
        if (m_records[size_t(i)].selectMark)
            indices.push_back(i);
    }
}

// Ranking by age of use: the opened item goes to the top (or to zero) and every
// other ranked item moves one step, so the counts stay a ranking. Counts are 16-bit
// and wrap, as they always have.
void PictureDb::UpdateOpenRank(int index, bool toZero)
{
    if (!InRange(index))
        return;
    NoteChange();
    uint16_t highest = 0;
    for (const PictureRecord& record : m_records)
        highest = std::max(highest, record.entry.openCount);
    for (int i = 0; i < Count(); ++i) {
        uint16_t& count = m_records[size_t(i)].entry.openCount;
        if (i == index)
            count = toZero ? 0 : (highest == 0xFFFF ? 0xFFFF : uint16_t(highest + 1));
        else if (count != 0)
            count = uint16_t(toZero ? count + 1 : count - 1);
    }
}

void PictureDb::MakeFusenName(std::string& name)
{
    long highest = 0;
    for (int i = 0; i < Count(); ++i) {
        if (m_records[size_t(i)].entry.kind != kKindFusen)
            continue;
        std::string path;
        GetPath(i, path);
        long number = path.size() > kFusenNumberAt ? std::atol(path.c_str() + kFusenNumberAt) : 0;
        highest = std::max(highest, number);
    }
    name = kFusenNamePrefix + std::to_string(highest + 1);
}

void PictureDb::FixFusenNames()
{
    for (int i = 0; i < Count(); ++i) {
        FillEmptyPathFromCarrier(i);
        PictureRecord& record = m_records[size_t(i)];
        if (record.entry.kind != kKindFusen || record.path != kOldFusenName)
            continue;
        std::string name;
        MakeFusenName(name);
        NoteChange();
        m_records[size_t(i)].path = name;
        SplitRecordPath(i);
        WriteCarrierName(i, name);
    }
}
