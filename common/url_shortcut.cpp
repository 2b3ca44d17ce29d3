/*
 * Writes shortcut files through WriteFileAtomically and reads them through OpenRegularFile. A new
 * shortcut is written whole by WriteShortcutFile, while UpdateUrlShortcut loads the old text, lets
 * RewriteUrlLine change it in memory and writes the result back. The public writers report a
 * failed write through Prompter and return false; ReadUrlShortcut fails silently and leaves that
 * to its caller.
 */
#include "common/url_shortcut.h"

#include "common/sjis_text.h"
#include "platform/codepage_text.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/safe_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// Replaces the whole file, so other keys in it are lost; UpdateUrlShortcut is the way to keep
// them.
bool WriteShortcutFile(std::string_view url, std::string_view path)
{
    const std::string content = "[InternetShortcut]\r\nURL=" + std::string(url) + "\r\n";
    return WriteFileAtomically(NativePath(path), content);
}

std::string_view TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool StartsWithNoCase(std::string_view text, std::string_view head)
{
    // This test also keeps text[i] in range in the loop below.
    if (text.size() < head.size())
        return false;
    for (std::size_t i = 0; i < head.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(head[i]))
            return false;
    }
    return true;
}

// A FIFO or a device named "x.url" would block the first read for ever (and with it
// every start); opening without blocking lets the type be checked before any read.
bool OpenRegularFile(std::string_view path, QFile* file)
{
    const int fd = ::open(QFile::encodeName(NativePath(path)).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // The type is checked on the open descriptor, so it is that of the very file read later. Until
    // file->open succeeds the descriptor belongs to this function, which closes it on each
    // failure; after that AutoCloseHandle leaves it to the QFile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
        || !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

}  // namespace

std::string RewriteUrlLine(std::string_view content, std::string_view url)
{
    std::vector<std::string_view> lines;  // each with its own line end
    for (std::size_t start = 0; start < content.size();) {
        const std::size_t end = content.find('\n', start);
        // Each piece keeps its line end, and a last line without one runs to the end of the text,
        // so copied lines stay the same byte for byte.
        const std::size_t next = end == std::string_view::npos ? content.size() : end + 1;
        lines.push_back(content.substr(start, next - start));
        start = next;
    }
    const std::string urlLine = "URL=" + std::string(url) + "\r\n";
    std::string out;
    bool inSection = false;
    bool done = false;
    for (const std::string_view line : lines) {
        if (line.starts_with("[")) {
            // The section ends here without a "URL=" line, so the line is put in before the next
            // header; later it would belong to the wrong section.
            if (inSection && !done) {
                out += urlLine;
                done = true;
            }
            inSection = StartsWithNoCase(line, "[InternetShortcut]");
        } else if (inSection && !done && StartsWithNoCase(line, "URL=")) {
            out += urlLine;
            done = true;
            // Skips the copy below, or the old URL would stand beside the new one.
            continue;
        }
        out += line;
    }
    // The text ended inside the section with no URL line seen. A last line without an end gets one
    // first, so that the two do not run together.
    if (inSection && !done) {
        if (!out.empty() && !out.ends_with("\n"))
            out += "\r\n";
        out += urlLine;
        done = true;
    }
    // Still not done means no "[InternetShortcut]" header was found. Empty content also comes here
    // and gives a complete new shortcut.
    if (!done) {
        if (!out.empty() && !out.ends_with("\n"))
            out += "\r\n";
        out += "[InternetShortcut]\r\n" + urlLine;
    }
    return out;
}

bool UpdateUrlShortcut(std::string_view url, std::string_view path)
{
    if (url.empty())
        return true;
    std::string content;
    QFile file;
    // For a missing file content stays empty, which RewriteUrlLine turns into a new shortcut.
    if (OpenRegularFile(path, &file)) {
        const QByteArray bytes = file.readAll();
        content.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        file.close();
    }
    if (WriteFileAtomically(NativePath(path), RewriteUrlLine(content, url)))
        return true;
    Prompter().Error("Add URL Error2:" + std::string(path));
    return false;
}

bool WriteUrlShortcutFromTitle(std::string_view title, std::string_view folder, std::string_view url,
                               std::string* path)
{
    // The folder is joined as it stands and so must end with its separator. The path is stored
    // before the write, so the caller has it after a failure too.
    std::string name(title);
    MakeSafeFileName(name);
    *path = std::string(folder) + name + ".url";
    if (WriteShortcutFile(url, *path))
        return true;
    Prompter().Error("Add URL Error:" + *path);
    return false;
}

bool WriteUrlShortcut(std::string_view url, std::string_view path)
{
    if (WriteShortcutFile(url, path))
        return true;
    Prompter().Error("Add URL Error2:" + std::string(path));
    return false;
}

bool ReadUrlShortcut(std::string_view path, std::string* url, bool* cut)
{
    // Both outputs are reset first, so every failing return leaves an empty URL and no cut.
    url->clear();
    if (cut)
        *cut = false;
    QFile file;
    if (!OpenRegularFile(path, &file))
        return false;
    // Lines are read in bounded pieces; the rest of an overlong line is skipped, never
    // held whole.
    constexpr qint64 kPiece = qint64(kMaxShortcutUrlBytes) + 8;
    // Tells whether the next piece begins a line. Without it a "URL=" at the start of a later
    // piece of an overlong line would be taken for a key.
    bool lineStart = true;
    while (!file.atEnd()) {
        const QByteArray piece = file.readLine(kPiece);
        // Nothing read though the end is not reached: stopping here keeps the loop from running
        // for ever.
        if (piece.isEmpty())
            break;
        const std::string_view text(piece.constData(), static_cast<std::size_t>(piece.size()));
        const bool wasLineStart = lineStart;
        lineStart = text.ends_with('\n');
        if (!wasLineStart || !text.starts_with("URL="))
            continue;
        const std::string_view value = TrimBlanks(text.substr(4));
        // A piece without a line end is cut short only if more of the file follows; the last line
        // of a file may simply lack one.
        const bool longer = value.size() > kMaxShortcutUrlBytes || (!lineStart && !file.atEnd());
        std::string kept(value);
        if (longer) {
            // Cut at a character's end, of whichever encoding the URL is in.
            const std::size_t utf8 = Utf8CutLength(value, kMaxShortcutUrlBytes);
            kept = utf8 == std::string_view::npos ? SjisTruncate(value, kMaxShortcutUrlBytes)
                                                  : std::string(value.substr(0, utf8));
        }
        *url = OutsideUrlToCp932(kept);
        if (cut)
            *cut = longer;
        return true;
    }
    return false;
}
