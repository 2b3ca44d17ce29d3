/*
 * Scans a shortcut file line by line, whatever section a line stands in, and stops at the first
 * that gives an address.
 */
#include "library/shortcut_url.h"

#include "platform/native_path.h"

#include <QFile>

namespace {

std::string TrimBlanks(const QByteArray& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    return std::string(text.constData() + begin, size_t(end - begin));
}

}  // namespace

bool ReadShortcutUrl(const std::string& storedPath, std::string& url)
{
    // Cleared before opening, so a failed read leaves no earlier address behind.
    url.clear();
    QFile file(NativePath(storedPath));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith("URL=")) {
            // A line with nothing but blanks after the prefix still returns true, with url empty.
            url = TrimBlanks(line.mid(4));
            return true;
        }
    }
    return false;
}
