/*
 * Loads and stores a list of feed URLs as a text file with one URL per line; both directions trim
 * white space and drop blank lines.
 */
#include "browser_tools/feed_list.h"

#include "platform/native_path.h"
#include "platform/safe_file.h"

#include <QFile>

#include <string_view>

namespace {

constexpr char kWhiteSpace[] = " \t\r\n\v\f";

void Trim(std::string& text)
{
    const size_t end = text.find_last_not_of(kWhiteSpace);
    if (end == std::string::npos) {
        text.clear();
        return;
    }
    // At this point the text holds at least one character that is not white space, so the search
    // for the first one cannot fail.
    text.erase(end + 1);
    text.erase(0, text.find_first_not_of(kWhiteSpace));
}

}  // namespace

std::string FeedListPath()
{
    return ProgramDir() + "lorix_rdf.dat";
}

bool ReadFeedList(const std::string& path, std::vector<std::string>* urls)
{
    // Cleared before opening, so a failed read leaves an empty list.
    urls->clear();
    QFile file(NativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const std::string_view text(bytes.constData(), size_t(bytes.size()));
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(at, end - at));
        Trim(line);
        if (!line.empty())
            urls->push_back(std::move(line));
        at = end + 1;
    }
    return true;
}

bool WriteFeedList(const std::string& path, std::vector<std::string>& urls)
{
    std::string text;
    for (std::string& url : urls) {
        // Trims the caller's strings in place; blank ones stay in the vector but not in the file.
        Trim(url);
        if (!url.empty())
            text += url + "\r\n";
    }
    return WriteFileAtomically(NativePath(path), text);
}
