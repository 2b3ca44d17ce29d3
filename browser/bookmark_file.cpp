/*
 * Turns a page's title and address into an Internet shortcut on disk. The writer first asks for a
 * path, found by cleaning a name and probing the files already there, then writes a two-line file
 * to it. No list of names is kept, so each call looks at the disk again.
 */
#include "browser/bookmark_file.h"

#include "common/sjis_text.h"
#include "common/url_shortcut.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/safe_file.h"

#include <QFileInfo>

std::string UrlHost(std::string_view url)
{
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos)
        return {};
    const size_t start = scheme + 3;
    const size_t end = url.find_first_of("/:?#", start);
    return std::string(url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

namespace {

// A name of dots alone would be hidden or no name at all.
bool IsUsableName(std::string_view name)
{
    return name.find_first_not_of('.') != std::string_view::npos;
}

// An existing file counts as free only if it reads as a shortcut to exactly this address; one that
// cannot be read counts as taken.
bool IsFreeFor(const std::string& path, std::string_view url)
{
    if (!QFileInfo::exists(NativePath(path)))
        return true;
    std::string held;
    return ReadUrlShortcut(path, &held) && held == url;
}

}  // namespace

std::string BookmarkShortcutPath(std::string_view folder, std::string_view title, std::string_view url)
{
    std::string name(title);
    MakeSafeFileName(name);
    if (!IsUsableName(name)) {
        name = UrlHost(url);
        MakeSafeFileName(name);
    }
    if (!IsUsableName(name)) {
// GCC 12's known false positive on std::string inlined at -O3 (-Wrestrict).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        name = "_";
#pragma GCC diagnostic pop
    }
    const std::string stem = std::string(folder) + name;
    std::string path = stem + ".url";
    // Each number goes on the unnumbered stem, so a third page titled News gets "News (3).url",
    // not "News (2) (3).url".
    for (int number = 2; !IsFreeFor(path, url); ++number)
        path = stem + " (" + std::to_string(number) + ").url";
    return path;
}

bool WriteBookmarkShortcut(std::string_view folder, std::string_view title, std::string_view url,
                           std::string* path)
{
    *path = BookmarkShortcutPath(folder, title, url);
    const std::string content = "[InternetShortcut]\r\nURL=" + std::string(url) + "\r\n";
    if (WriteFileAtomically(NativePath(*path), content))
        return true;
    Prompter().Error("Add URL Error:" + *path);
    return false;
}
