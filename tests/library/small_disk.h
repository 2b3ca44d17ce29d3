#pragma once
// A real small disk: a tmpfs of the given size mounted over a folder for one test, so
// that writes fail with ENOSPC as they do on a full disk. Mounting needs the right to
// (the tests run as root in CI); where it is refused, IsMounted() says so and Error()
// why, and the test skips. The mount goes lazily at the end, even with files open.
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/mount.h>
#include <sys/statvfs.h>

class SmallDisk {
public:
    SmallDisk(const QString& folder, int64_t bytes) : m_folder(QFile::encodeName(folder))
    {
        const std::string options = "size=" + std::to_string(bytes);
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options.c_str()) == 0;
        if (!m_mounted)
            m_error = std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool IsMounted() const { return m_mounted; }
    const std::string& Error() const { return m_error; }

    int64_t FreeBytes() const
    {
        struct statvfs info;
        return ::statvfs(m_folder.constData(), &info) == 0 ? int64_t(info.f_bavail) * int64_t(info.f_frsize) : -1;
    }

    // From now on the disk refuses every write, as a read-only program folder does to
    // its user (the tests run as root, whom a folder's mode does not stop).
    bool MakeReadOnly() const
    {
        return ::mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // Takes all but keep bytes of the free space with a file of its own.
    void FillLeaving(int64_t keep) const
    {
        QFile ballast(QFile::decodeName(m_folder) + QStringLiteral("/ballast"));
        ballast.open(QIODevice::WriteOnly | QIODevice::Append);
        const QByteArray block(4096, '\0');
        for (int64_t left = FreeBytes() - keep; left >= block.size(); left -= block.size()) {
            if (ballast.write(block) != block.size() || !ballast.flush())
                break;
        }
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    std::string m_error;
};
