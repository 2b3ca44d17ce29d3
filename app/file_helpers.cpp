/*
 * Reads and changes file attributes through POSIX calls, after turning the stored path into a
 * native one in the file system's encoding. The settings file is opened by its name in the program
 * folder.
 */
#include "app/file_helpers.h"

#include "platform/ini_profile.h"
#include "platform/native_path.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool StatOf(std::string_view path, struct stat* status)
{
    return ::stat(QFile::encodeName(NativePath(path)).constData(), status) == 0;
}

}  // namespace

bool SetIniFileName(std::string_view name)
{
    return Profile().Open(ProgramFile(name));
}

std::int64_t GetFileLength(std::string_view path)
{
    struct stat status;
    return StatOf(path, &status) ? static_cast<std::int64_t>(status.st_size) : -1;
}

std::int64_t GetFileModifiedTime(std::string_view path)
{
    struct stat status;
    return StatOf(path, &status) ? static_cast<std::int64_t>(status.st_mtime) : 0;
}

bool SetFileTimes(std::string_view path, std::int64_t time)
{
    const QByteArray native = QFile::encodeName(NativePath(path));
    struct stat status;
    // The chmod below needs the current mode, so that it adds the owner's write bit and keeps the
    // other permissions.
    if (::stat(native.constData(), &status) != 0)
        return false;
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(time), 0}};
    // Both calls run even if the first one fails; the result is true only when both succeed.
    const bool timeSet = ::utimensat(AT_FDCWD, native.constData(), times, 0) == 0;
    const bool writable = ::chmod(native.constData(), status.st_mode | S_IWUSR) == 0;
    return timeSet && writable;
}
