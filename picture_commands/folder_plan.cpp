/*
 * Decides by string work alone whether a folder name, a path, a set of indices or a transfer
 * target is acceptable. Paths are compared in upper case through the CP932 helpers, so names
 * differing only in case count as one. A transfer run asks Check for each source and reports back
 * through Written once the file is in place; later checks depend on those reports.
 */
#include "picture_commands/folder_plan.h"

#include "common/sjis_text.h"
#include "platform/codepage.h"

#include <algorithm>
#include <string_view>

bool IsAcceptableFolderName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // A two-byte character is taken as a pair and skipped whole, because its second byte may
        // equal a forbidden mark: 0x95 0x5C is one character although 0x5C alone is "\". A lead
        // byte without a valid trail byte is refused.
        if (IsSjisLeadByte(byte)) {
            if (i + 1 >= name.size() || !IsSjisTrailByte(static_cast<unsigned char>(name[i + 1])))
                return false;
            ++i;
            continue;
        }
        if (byte < 0x20 || byte == 0x7F)
            return false;
        // Separators, and the marks no folder name may hold where the library may be copied to.
        if (std::string_view("\\/:*?\"<>|").find(char(byte)) != std::string_view::npos)
            return false;
        // 0x80, 0xA0 and 0xFD-0xFF start no CP932 character.
        if (byte == 0x80 || byte == 0xA0 || byte >= 0xFD)
            return false;
    }
    // A name of dots and blanks alone would name the folder itself or its parent.
    return name.find_first_not_of(". ") != std::string::npos;
}

bool IsInsidePath(const std::string& path, const std::string& folder)
{
    // The closing "\" of folder makes the prefix test stop at a whole name: "C:\Lib\" holds
    // "c:\lib\a.jpg" but not "C:\Library\a.jpg".
    if (folder.empty() || path.size() <= folder.size())
        return false;
    if (SjisToUpper(path.substr(0, folder.size())) != SjisToUpper(folder))
        return false;
// GCC 12's known false positive on std::string inlined at -O3 (-Wrestrict).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    const std::string rest = "\\" + path.substr(folder.size()) + "\\";
#pragma GCC diagnostic pop
    // The added separators let a ".." at either end match too, while a name such as "a..b" passes.
    return rest.find("\\..\\") == std::string::npos && rest.find("/../") == std::string::npos &&
           rest.find("\\../") == std::string::npos && rest.find("/..\\") == std::string::npos;
}

std::vector<int> DeletionOrder(std::vector<int> selection)
{
    // Sorting comes first because unique drops only neighbouring duplicates: 2, 5, 2 becomes 5, 2,
    // 2 and then 5, 2.
    std::sort(selection.begin(), selection.end(), std::greater<int>());
    selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
    return selection;
}

TransferRun::TransferRun(std::string destination, std::string library)
    : m_destination(std::move(destination)), m_library(std::move(library))
{
}

TransferRun::Step TransferRun::Check(const std::string& source, std::string* target, bool move) const
{
    // The target is filled in before any test, so the caller has it even when the step is a
    // refusal.
    const PathParts parts = SplitPath(source);
    *target = m_destination + parts.name + parts.ext;
    if (SjisCompareNoCase(parts.folder, m_destination) == 0)
        return Step::SameFolder;
    if (m_written.count(SjisToUpper(*target)))
        return Step::Collision;
    // Only a move into the library is measured. The library path ends in "\", so the difference is
    // the relative length: 254 bytes pass, 255 do not.
    if (move && IsInsidePath(*target, m_library) && target->size() - m_library.size() > kMaxRelativePathBytes)
        return Step::TooLong;
    return Step::Go;
}

void TransferRun::Written(const std::string& target)
{
    // Check records nothing itself, so a target that was never reported does not block a later
    // source of the same name.
    m_written.insert(SjisToUpper(target));
}
