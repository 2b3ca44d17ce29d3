#include "library/thumbnail_remake.h"

#include "library/capture_file.h"
#include "library/color_histogram.h"
#include "library/db_messages.h"
#include "library/import_engine.h"
#include "library/picture_db.h"
#include "resources/resource_ids.h"
#include "platform/native_path.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

constexpr int kUiThumbnailsRemade = 63185;

// The capture is the item's picture where there is one: a shortcut's own file is no
// picture, and the icon an import falls back on says nothing of the page.
bool LoadSourcePicture(const PictureDb& db, const std::string& path, const std::string& screenShotsFolder,
                       LorixImage& image)
{
    std::string capture;
    if (CaptureFileOf(path, screenShotsFolder, &capture) && QFileInfo(NativePath(capture)).isFile() &&
        image.Load(NativePath(capture)) && image.IsValid())
        return true;
    const QString file = NativePath(db.LibraryFolder() + path);
    return QFileInfo(file).isFile() && image.Load(file) && image.IsValid();
}

bool RemakeThumbnail(PictureDb& db, int index, const std::string& screenShotsFolder, int jpegQuality)
{
    PictureRecord record;
    if (!db.GetRecord(index, record))
        return false;
    LorixImage image;
    std::vector<uint8_t> jpeg;
    if (!LoadSourcePicture(db, record.path.Str(), screenShotsFolder, image))
        return false;
    const int sourceWidth = image.Width();
    const int sourceHeight = image.Height();
    if (!MakeImportThumbnail(image, jpegQuality, &jpeg) || !db.CheckRoomToAdd(jpeg.size()))
        return false;
    record.entry.sourceWidth = uint16_t(std::min(sourceWidth, 0xFFFF));
    record.entry.sourceHeight = uint16_t(std::min(sourceHeight, 0xFFFF));
    record.histogram = ComputeImageHistogram(image);
    constexpr int kSide = LorixImage::kThumbnailSide;
    return db.Add(record.path.View(), jpeg, record, sourceWidth, sourceHeight, kSide, kSide, index, true);
}

}  // namespace

ThumbnailRemake RemakeLostThumbnails(PictureDb& db, const std::string& screenShotsFolder, int jpegQuality)
{
    ThumbnailRemake remake;
    if (!db.IsOpen() || db.IsReadOnly())
        return remake;
    const std::vector<std::string> damaged = db.TakeDamagedThumbnails();
    remake.damageFound = !damaged.empty();
    std::vector<int> items;
    for (int index = 0; index < db.Count(); ++index) {
        const PictureRecord& record = db.Record(index);
        if (!HasJpegPayload(record.entry.kind) || record.path.empty())
            continue;
        const bool lost = record.entry.carrierOffset < 0;
        if (lost || std::find(damaged.begin(), damaged.end(), record.path.View()) != damaged.end())
            items.push_back(index);
    }
    // A full disk was told by the add; the rest would only fail the same way, and are
    // not tried.
    bool full = false;
    for (int index : items) {
        if (!full && RemakeThumbnail(db, index, screenShotsFolder, jpegQuality)) {
            ++remake.remade;
            full = db.DiskWasFull();
            continue;
        }
        full = full || db.DiskWasFull();
        ++remake.failed;
        // Told now, it is lost from here on, as one whose carrier is gone: no source to
        // make it from is no news at the next start.
        if (db.Record(index).entry.carrierOffset >= 0)
            db.ForgetThumbnail(index);
    }
    return remake;
}

std::string ThumbnailRemakeText(const ThumbnailRemake& remake)
{
    std::string text;
    if (remake.remade > 0)
        text += "\n" + FormatCountMessage(remake.remade, kThumbnailRemadeOneString, kUiThumbnailsRemade);
    if (remake.failed > 0)
        text += "\n" + FormatCountMessage(remake.failed, kThumbnailNotRemadeOneString, kThumbnailsNotRemadeString);
    return text;
}

// Items that never had a source to make their thumbnail from are no news at every
// start: only a remake that made something, or found a thumbnail damaged, is told.
void TellThumbnailRemake(const ThumbnailRemake& remake)
{
    const std::string text = ThumbnailRemakeText(remake);
    if (text.empty() || (remake.remade == 0 && !remake.damageFound))
        return;
    ShowDbMessage(text.substr(1), PromptIcon::kInformation);
}
