#include "platform/native_path.h"

#include "platform/codepage.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace {

// Printable ASCII without "&" (which may start a character reference) reads the same
// in CP932 and UTF-16.
bool IsPlainAscii(std::string_view stored)
{
    return std::all_of(stored.begin(), stored.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '&'; });
}

}  // namespace

// Each name is decoded on its own, so that a "\" a name holds as a reference stays
// part of that name and only the stored separators become "/".
// Most library paths are plain ASCII and skip the conversion: it cost the check for
// vanished files at every close more than the file system's answers did.
QString NativePath(std::string_view stored)
{
    if (IsPlainAscii(stored)) {
        QString native = QString::fromLatin1(stored.data(), qsizetype(stored.size()));
        native.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return native;
    }
    QString native;
    size_t start = 0;
    for (size_t at = 0; at < stored.size(); at += SjisCharLength(stored, at)) {
        if (stored[at] != '\\')
            continue;
        native += FromCp932(stored.substr(start, at - start)) + QLatin1Char('/');
        start = at + 1;
    }
    return native + FromCp932(stored.substr(start));
}

std::string ShownPath(std::string_view stored)
{
    return ToCp932(NativePath(stored));
}

namespace {

QString ProgramFolderNative()
{
    QString overridden = qEnvironmentVariable("LORIX_PROGRAM_DIR");
    if (!overridden.isEmpty())
        return QDir(overridden).absolutePath();
    return QCoreApplication::applicationDirPath();
}

}  // namespace

std::string StoredPath(const QString& native)
{
    std::string stored;
    const QStringList names = QDir::fromNativeSeparators(native).split(QLatin1Char('/'));
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            stored += '\\';
        stored += FileNameToCp932(names[i]);
    }
    return stored;
}

std::string ProgramDir()
{
    std::string dir = StoredPath(ProgramFolderNative());
    if (dir.empty() || dir.back() != '\\')
        dir += '\\';
    return dir;
}

QString ProgramFile(std::string_view name)
{
    return ProgramFolderNative() + QLatin1Char('/') + NativePath(name);
}
