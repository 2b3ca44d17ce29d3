/*
 * Tries numbered names around the path's last dot until one is free, a taken one proves to be the
 * same file or the numbers run out. The path changes only on success.
 */
#include "common/numbered_file_name.h"

#include "common/file_helpers.h"
#include "common/sjis_text.h"
#include "platform/native_path.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

// Ten to the ninth still fits a 32-bit int; one more digit would overflow `last`.
constexpr int kMaxNumberDigits = 9;

bool FileExists(std::string_view path)
{
    return QFileInfo::exists(NativePath(path));
}

}  // namespace

bool MakeNumberedFileName(std::string& path, std::string_view separator, int digits,
                          bool compare)
{
    // Only a dot of the file name splits it: one in a folder name would number a
    // folder that does not exist.
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || static_cast<int>(dot) < FindLastBackslash(path))
        return false;
    digits = std::clamp(digits, 1, kMaxNumberDigits);
    int last = 1;
    for (int i = 0; i < digits; ++i)
        last *= 10;
    // Both are views into path, so path must stay untouched until the candidate is built.
    std::string_view stem = std::string_view(path).substr(0, dot);
    std::string_view ext = std::string_view(path).substr(dot);
    for (int number = 1; number < last; ++number) {
        char numberText[16];
        std::snprintf(numberText, sizeof numberText, "%0*d", digits, number);
        std::string candidate = std::string(stem) + std::string(separator) + numberText + std::string(ext);
        if (!FileExists(candidate)) {
            path = std::move(candidate);
            return true;
        }
        // Only numbers before the first gap are compared: with 1 and 3 taken, 2 is returned unless
        // 1 matches.
        if (compare && FilesEqual(path, candidate))
            return false;
    }
    return false;
}
