/*
 * Decides from a link's text alone whether it becomes a graph node; nothing is fetched.
 * FilterExpandLinks keeps the order and any duplicates of its input. PassesExpandFilter makes the
 * decision, and a link must pass all its tests. The extension is compared in lower case, the other
 * tests are case-sensitive.
 */
#include "browser_tools/link_expansion.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

std::string Lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool ExtensionFits(const std::string& extension, int kind)
{
    static constexpr std::array<std::string_view, 3> kPages{".shtml", ".html", ".htm"};
    static constexpr std::array<std::string_view, 5> kPictures{".jpeg", ".jpg", ".png", ".bmp", ".tif"};
    if (kind == 1)
        return std::find(kPages.begin(), kPages.end(), extension) != kPages.end();
    return std::find(kPictures.begin(), kPictures.end(), extension) != kPictures.end();
}

}  // namespace

bool PassesExpandFilter(const std::string& link, int kind)
{
    if (!link.starts_with("http"))
        return false;
    const size_t slash = link.rfind('/');
    if (slash == std::string::npos)
        return false;
    const std::string segment = link.substr(slash);
    // Only the part from the last slash is searched, so dots in folder names do not count.
    // "/photo.JPG" yields ".jpg" and fits pictures; "/docs" has no extension and passes for pages
    // only.
    const size_t dot = segment.rfind('.');
    if (dot == std::string::npos) {
        if (kind != 1)
            return false;
    } else if (!ExtensionFits(Lower(segment.substr(dot)), kind)) {
        return false;
    }
    if (link.find_first_of("?\r\n#(){}<>&;") != std::string::npos)
        return false;
    return link.find("/ad/") == std::string::npos;
}

std::vector<std::string> FilterExpandLinks(const std::vector<std::string>& links, int kind)
{
    std::vector<std::string> kept;
    std::copy_if(links.begin(), links.end(), std::back_inserter(kept),
                 [kind](const std::string& link) { return PassesExpandFilter(link, kind); });
    return kept;
}
