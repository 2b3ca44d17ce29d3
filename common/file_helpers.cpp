/*
 * Looks up, changes and compares files named by the program's own backslash paths, which are
 * turned into native ones for each access. Failures come back as return values. Picture dimensions
 * are found by walking the JPEG segments without decoding, while re-encoding decodes the whole
 * picture and replaces the destination atomically.
 */
#include "common/file_helpers.h"

#include "common/sjis_text.h"
#include "image/lorix_image.h"
#include "platform/ini_profile.h"
#include "platform/safe_file.h"
#include "platform/native_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool StatOf(std::string_view path, struct stat* status)
{
    return ::stat(QFile::encodeName(NativePath(path)).constData(), status) == 0;
}

}  // namespace

bool SetIniFileName(std::string_view name)
{
    return Profile().Open(ProgramFile(name));
}

std::int64_t GetFileLength(std::string_view path)
{
    struct stat status;
    return StatOf(path, &status) ? static_cast<std::int64_t>(status.st_size) : -1;
}

std::int64_t GetFileModifiedTime(std::string_view path)
{
    struct stat status;
    return StatOf(path, &status) ? static_cast<std::int64_t>(status.st_mtime) : 0;
}

bool SetFileTimes(std::string_view path, std::int64_t time)
{
    const QByteArray native = QFile::encodeName(NativePath(path));
    struct stat status;
    if (::stat(native.constData(), &status) != 0)
        return false;
    // UTIME_OMIT leaves the access time as it is; the modification time is set in whole seconds.
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(time), 0}};
    const bool timeSet = ::utimensat(AT_FDCWD, native.constData(), times, 0) == 0;
    const bool writable = ::chmod(native.constData(), status.st_mode | S_IWUSR) == 0;
    return timeSet && writable;
}

bool MakeDirectoryPath(std::string_view path)
{
    QFileInfo info(NativePath(path));
    if (info.exists())
        return info.isDir();
    bool allMade = true;
    // Only a part followed by a backslash is made: "C:\a\b.txt" makes "C:\a" but not "b.txt".
    // Stepping by character matters because the second byte of a double-byte character can equal a
    // backslash.
    for (size_t at = 1; at < path.size(); at += SjisCharLength(path, at)) {
        if (path[at] != '\\')
            continue;
        const QString folder = NativePath(path.substr(0, at));
        // mkdir also fails for a folder already there, hence the second test. allMade comes last
        // so that an earlier failure does not skip the mkdir.
        allMade = (QDir().mkdir(folder) || QFileInfo(folder).isDir()) && allMade;
    }
    return allMade;
}

bool FilesEqual(std::string_view pathA, std::string_view pathB)
{
    QFile a(NativePath(pathA));
    QFile b(NativePath(pathB));
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    constexpr qint64 kChunk = 1 << 16;
    while (!a.atEnd()) {
        const QByteArray chunkA = a.read(kChunk);
        // An empty read before the end means a read error; without this test two failing reads
        // would compare equal and the loop could run forever.
        if (chunkA.isEmpty() || chunkA != b.read(kChunk))
            return false;
    }
    return true;
}

namespace {

bool IsStartOfFrame(unsigned char code)
{
    // C4, C8 and CC lie in the range but mark Huffman tables, a reserved code and arithmetic
    // coding conditions, not a frame.
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

int BigEndian16(const QByteArray& data, qsizetype at)
{
    return (static_cast<unsigned char>(data[at]) << 8) | static_cast<unsigned char>(data[at + 1]);
}

}  // namespace

bool ReadJpegSize(std::string_view path, int* width, int* height)
{
    QFile file(NativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    if (data.size() < 2 || static_cast<unsigned char>(data[0]) != 0xFF || static_cast<unsigned char>(data[1]) != 0xD8)
        return false;
    qsizetype at = 2;
    while (at + 3 < data.size()) {
        if (static_cast<unsigned char>(data[at]) != 0xFF) {
            ++at;
            continue;
        }
        const unsigned char code = static_cast<unsigned char>(data[at + 1]);
        if (IsStartOfFrame(code)) {
            // After the two marker bytes come length (2), precision (1), height (2) and width (2),
            // so the last byte needed is at + 8.
            if (at + 8 >= data.size())
                return false;
            *height = BigEndian16(data, at + 5);
            *width = BigEndian16(data, at + 7);
            return true;
        }
        if (code == 0xFF) {
            ++at;
            continue;
        }
        // The length counts its own two bytes but not the marker: a stored 16 moves on by 18.
        at += 2 + BigEndian16(data, at + 2);
    }
    return false;
}

bool ReencodeJpegFile(std::string_view destination, std::string_view source, LorixImage* image, int quality)
{
    LorixImage decoded;
    if (!decoded.Load(NativePath(source), kFormatJpg))
        return false;
    *image = decoded;
    // The caller's image is already set here, so it holds the decoded picture even when encoding
    // or writing fails.
    QByteArray encoded;
    if (!decoded.Encode(encoded, kFormatJpg, quality))
        return false;
    return WriteFileAtomically(NativePath(destination), std::string_view(encoded.constData(), encoded.size()));
}
