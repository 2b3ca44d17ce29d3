/*
 * Builds the file name of a page capture from an item's path, either plain or with a hash of the
 * item's folder. Saving picks the marked name when titles clash, and lookup tries the marked name
 * before the plain one, so both must build it from the same relative path.
 */
#include "library/capture_file.h"

#include "common/sjis_text.h"
#include "library/db_format.h"
#include "library/picture_db.h"
#include "platform/native_path.h"

#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

// The view points into the caller's string, which must outlive it.
std::string_view FileNameOf(std::string_view path)
{
    return path.substr(size_t(FindLastBackslash(path) + 1));
}

std::string_view TitleOf(std::string_view name)
{
    // Only the last extension goes: "a.b.html" becomes "a.b".
    const int dot = FindLastByteMbcs(name, '.');
    return dot < 0 ? name : name.substr(0, size_t(dot));
}

std::string PlainName(std::string_view path, const std::string& folder)
{
    return folder + std::string(TitleOf(FileNameOf(path))) + ".jpg";
}

// The mark of the item's folder is the 32-bit FNV-1a hash of its relative path's
// folder part: fixed for a folder, and the same on every start.
std::string OwnName(std::string_view path, const std::string& folder)
{
    const std::string_view folderPart = path.substr(0, path.size() - FileNameOf(path).size());
    uint32_t hash = 2166136261u;
    for (const char byte : folderPart) {
        // The cast keeps bytes above 127 from being sign-extended, which would change the hash and
        // so the names of captures already saved.
        hash ^= uint8_t(byte);
        hash *= 16777619u;
    }
    char mark[16];
    std::snprintf(mark, sizeof mark, "~%08x", hash);
    return folder + std::string(TitleOf(FileNameOf(path))) + mark + ".jpg";
}

}  // namespace

bool CaptureFileOf(const std::string& path, const std::string& folder, std::string* file)
{
    if (FindLastByteMbcs(FileNameOf(path), '.') < 0)
        return false;
    *file = OwnName(path, folder);
    // Only the marked file is looked for; the plain name is returned even if no such file exists.
    if (!QFileInfo(NativePath(*file)).isFile())
        *file = PlainName(path, folder);
    return true;
}

std::string CaptureFileToSave(const PictureDb& db, const std::string& path, const std::string& folder)
{
    std::string relative = path;
    if (!db.MakeFavoritesRelative(relative))
        return PlainName(path, folder);
    const std::string_view title = TitleOf(FileNameOf(relative));
    for (int index = 0; index < db.Count(); ++index) {
        const PictureRecord& record = db.Record(index);
        const std::string_view other = record.path;
        // Titles are compared without extensions because the capture name drops them, so page.htm
        // and page.html in different folders clash.
        if (record.entry.kind != kKindFusen && other != relative && TitleOf(FileNameOf(other)) == title)
            return OwnName(relative, folder);
    }
    return PlainName(relative, folder);
}
