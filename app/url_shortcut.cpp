/*
 * Writes and reads Internet shortcut files, the small text files that hold a page's address after
 * "URL=". Both writers share one routine and report a failure to the user, while the reader only
 * returns false.
 */
#include "app/url_shortcut.h"

#include "app/sjis_text.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/safe_file.h"

#include <QFile>

namespace {

bool WriteShortcutFile(std::string_view url, std::string_view path)
{
    // The lines end in CR LF, as in Windows text files; the reader trims both characters off
    // again.
    const std::string content = "[InternetShortcut]\r\nURL=" + std::string(url) + "\r\n";
    return WriteFileAtomically(NativePath(path), content);
}

// The result is a view into the given text and must not outlive it.
std::string_view TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

bool WriteUrlShortcutFromTitle(std::string_view title, std::string_view folder, std::string_view url,
                               std::string* path)
{
    std::string name(title);
    // Only the title is made safe. The folder is put before it as given, so it must already end in
    // its separator.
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

bool ReadUrlShortcut(std::string_view path, std::string* url)
{
    // Cleared first, so the caller gets an empty address whenever this returns false.
    url->clear();
    QFile file(NativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        const std::string_view text(line.constData(), static_cast<std::size_t>(line.size()));
        // The match is case-sensitive and must start the line; the first such line wins, whatever
        // section it is in. A bare "URL=" returns true with an empty address.
        if (text.starts_with("URL=")) {
            *url = TrimBlanks(text.substr(4));
            return true;
        }
    }
    return false;
}
