#pragma once
// The small library every library harness starts from and seeds its corpus with:
// two pictures, a file item and a sticky note, with keywords, captions, URLs and
// colour histograms, so that every file of the library holds something.
#include "image/lorix_image.h"
#include "library/db_file_names.h"
#include "library/fusen_note.h"
#include "library/picture_db.h"

#include <QByteArray>

#include <array>
#include <string>
#include <vector>

namespace fuzz {

// The files of a library in the order the harnesses number them.
inline constexpr std::array<const char*, 7> kLibraryFiles = {kIndexFileName, kDataFileName, kKeywordFileName,
                                                               kPathFileName,  kUrlFileName,  kTitleFileName,
                                                               kColorFileName};

inline std::vector<uint8_t> SmallJpeg(RgbColor color)
{
    LorixImage image(LorixImage::kThumbnailSide, LorixImage::kThumbnailSide);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.SetPixel(x, y, RgbColor{uint8_t(color.red + x), color.green, uint8_t(color.blue + y)});
    QByteArray bytes;
    image.Encode(bytes, kFormatJpg, 50);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Builds the library in folder (stored form, ending in "\") and saves it; false when
// any step failed.
inline bool BuildSmallLibrary(DbFiles& files, const std::string& folder)
{
    PictureDb db(files);
    db.SetDbFolder(folder);
    if (!db.CreateDbFiles() || !db.Connect())
        return false;
    struct Item {
        const char* path;
        uint8_t kind;
        RgbColor color;
        const char* title;
        std::vector<std::string> keywords;
        const char* url;
    };
    const Item items[] = {
        {"pics\\\x83\x8c\x83\x93\x83\x5c.jpg", kKindPicture, {200, 40, 40}, "Red \x8e\x86", {"red", "\x90\xd4"}, ""},
        {"pics\\blue.png", kKindPicture, {20, 40, 220}, "", {"blue"}, ""},
        {"links\\site.url", kKindFile, {20, 200, 40}, "Site", {}, "http://example.com/a?b=c"},
    };
    int32_t time = 1'600'000'000;
    for (const Item& item : items) {
        PictureRecord record;
        record.path = item.path;
        record.entry.kind = item.kind;
        record.entry.time = time += 86400;
        record.entry.sourceWidth = 640;
        record.entry.sourceHeight = 480;
        record.title = item.title;
        record.keywords = item.keywords;
        record.url = item.url;
        record.SetStars(3);
        const std::vector<uint8_t> jpeg = SmallJpeg(item.color);
        if (!db.Add(item.path, jpeg, record, 640, 480, 128, 128, -1, false))
            return false;
        db.ComputeHistogram(db.Count() - 1, &db.GetHistogram(db.Count() - 1));
    }
    FusenNote note;
    note.text = "note \x83\x81\x83\x82\r\nsecond line";
    note.textColor = 0x000000FF;
    note.backColor = 0x0080FFFF;
    PictureRecord fusen;
    fusen.entry.kind = kKindFusen;
    fusen.entry.time = time + 60;
    fusen.path = "fusen";
    fusen.keywords = {"memo"};
    if (!db.Add("fusen", MakeFusenNotePayload(note), fusen, 200, 100, 200, 100, -1, false))
        return false;
    return db.FlushDb() && db.Close();
}

}  // namespace fuzz
