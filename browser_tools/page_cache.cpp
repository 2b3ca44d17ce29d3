#include "browser_tools/page_cache.h"

#include "image/lorix_image.h"
#include "library/favicon_lookup.h"
#include "library/field_reader.h"
#include "library/rgb_rows.h"
#include "platform/native_path.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <string_view>

namespace {

constexpr int64_t kTextCacheFreshSeconds = 3600;

}  // namespace

// Cache files are written in full beside their place and renamed over it, so a reader
// never meets half a file. They are not forced to the disk: a session writes hundreds,
// and a file lost to a power cut is only a page to capture again. Every save of the
// tabs writes every page of their graphs again; a file that holds these bytes already
// is left alone.
bool WriteCacheFile(const std::string& path, std::string_view bytes)
{
    const QString target = NativePath(path);
    if (QFile existing(target); existing.size() == qint64(bytes.size()) && existing.open(QIODevice::ReadOnly) &&
                                existing.readAll() == QByteArrayView(bytes.data(), qsizetype(bytes.size())))
        return true;
    const QString temporary = target + QStringLiteral(".tmp");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError ||
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

bool WritePageCache(const std::string& folder, const std::string& url, const std::string& title,
                    const LorixImage& picture, int64_t visitTime)
{
    std::string out;
    AppendI32(out, int32_t(url.size()));
    out += url;
    AppendI32(out, int32_t(title.size()));
    out += title;
    AppendI64(out, visitTime);
    AppendI32(out, picture.Width());
    AppendI32(out, picture.Height());
    AppendRgbRows(out, picture);
    return WriteCacheFile(folder + MakeCacheFileName(url), out);
}

bool ReadGraphCache(const std::string& folder, const std::string& key, std::string& outUrl, std::string& outTitle,
                    LorixImage& outPicture, int64_t& outTime, bool byName)
{
    QFile file(NativePath(folder + (byName ? key : MakeCacheFileName(key))));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    FieldReader in(file.readAll());
    std::string url, title;
    if (!in.Text(url))
        return false;
    outUrl = url;
    if (byName ? MakeCacheFileName(url) != key : url != key)
        return false;
    if (!in.Text(title))
        return false;
    outTitle = title;
    int64_t time = 0;
    int32_t width = 0, height = 0;
    if (!in.I64(time) || !in.I32(width) || !in.I32(height))
        return false;
    outTime = time;
    if (width < 1 || width > kMaxPageCacheSide || height < 1 || height > kMaxPageCacheSide)
        return false;
    return ReadRgbRows(in, width, height, outPicture);
}

namespace {

// Whether the file holds page text beyond its URL and title lines.
bool HoldsPageText(const std::string& path)
{
    QFile file(NativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const qsizetype urlEnd = bytes.indexOf('\n');
    const qsizetype titleEnd = urlEnd < 0 ? -1 : bytes.indexOf('\n', urlEnd + 1);
    return titleEnd >= 0 && titleEnd + 1 < bytes.size();
}

}  // namespace

// A tab asked for its text before the engine handed it over (still loading, never
// loaded, closed at once) has none; the text taken earlier stays searchable.
bool TextCacheWriter::Write(const std::string& folder, const std::string& url, const std::string& title,
                            const std::string& text)
{
    const std::string path = folder + MakeCacheFileName(url);
    if (text.empty() && HoldsPageText(path))
        return true;
    return WriteCacheFile(path, url + '\n' + title + '\n' + text);
}

bool TextCacheIsFresh(const std::string& programFolder, const std::string& url)
{
    const QFileInfo info(NativePath(programFolder + "TextCache\\" + MakeCacheFileName(url)));
    if (!info.exists())
        return false;
    const int64_t age = info.lastModified().secsTo(QDateTime::currentDateTime());
    return age < kTextCacheFreshSeconds;
}
