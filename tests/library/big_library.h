#pragma once
// A long-used program folder: a library of many bookmark-like items, each with its
// shortcut file under Favorites (so the close's check for vanished files keeps them
// all), for the tests and benchmarks that run the program on a big library. It is
// left as the program's own close leaves a library: compacted, with its backup.
#include "bench/bench_bookmarks.h"
#include "image/lorix_image.h"
#include "library/csv_transfer.h"
#include "library/picture_db.h"
#include "platform/native_path.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <random>
#include <string>
#include <vector>

// Writes the library into programDir; false when a file could not be written.
inline bool MakeBigLibrary(const QString& programDir, int count)
{
    LorixImage image(LorixImage::kThumbnailSide, LorixImage::kThumbnailSide);
    for (int y = 0; y < LorixImage::kThumbnailSide; ++y)
        for (int x = 0; x < LorixImage::kThumbnailSide; ++x)
            image.SetPixel(x, y, RgbColor{uint8_t(x * 2), uint8_t(y * 2), 120});
    QByteArray encoded;
    image.Encode(encoded, kFormatJpg, 60);
    const std::vector<uint8_t> jpeg(encoded.begin(), encoded.end());

    const std::string folder = StoredPath(programDir) + "\\";
    PictureDb db;
    db.SetDbFolder(folder);
    if (!db.CreateDbFiles() || !db.Connect())
        return false;
    std::mt19937 random(2024);
    QString madeFolder;
    for (int i = 0; i < count; ++i) {
        PictureRecord record = BookmarkRecord(random, i);
        record.entry.kind = kKindFile;
        record.entry.time = int32_t(1100000000 + random() % 300000000);
        const QString file = NativePath(folder + "Favorites\\" + record.path);
        const QString fileFolder = file.section(QLatin1Char('/'), 0, -2);
        if (fileFolder != madeFolder && !QDir().mkpath(fileFolder))
            return false;
        madeFolder = fileFolder;
        QFile shortcut(file);
        if (!shortcut.open(QIODevice::WriteOnly) ||
            shortcut.write("[InternetShortcut]\r\nURL=" + QByteArray::fromStdString(record.url.Str()) + "\r\n") <= 0)
            return false;
        shortcut.close();
        if (!db.Add(record.path, jpeg, record, 640, 480, LorixImage::kThumbnailSide, LorixImage::kThumbnailSide, -1,
                    false))
            return false;
    }
    // Added carriers lie in the order they were made, not in the compacted order, and
    // there is no backup yet: a run on such a folder timed its first close's rewrite
    // of the whole data file and its backup, not the close of an unchanged library.
    db.SortByPath();
    return db.Compaction(nullptr, false) && WriteCsvBackup(db, folder + kCsvBackupFileName) && db.Close();
}
