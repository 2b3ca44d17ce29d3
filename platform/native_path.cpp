#include "platform/native_path.h"

#include "platform/codepage.h"

#include <QCoreApplication>
#include <QDir>

QString NativePath(std::string_view stored)
{
    QString native = FromCp932(stored);
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return native;
}

namespace {

QString WithBackslashes(const QString& native)
{
    QString path = QDir::fromNativeSeparators(native);
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return path;
}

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
    return ToCp932(WithBackslashes(native));
}

bool StoredPathStrict(const QString& native, std::string* stored)
{
    return ToCp932Strict(WithBackslashes(native), stored);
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
