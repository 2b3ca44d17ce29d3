/*
 * Stands in for the disk by mapping each path to a shared byte vector, which the open handles
 * share with the map. Handles from OpenForReading, OpenForUpdate and CreateFile work on the mapped
 * vector itself, so a write shows at once to each other handle on it. A handle from BeginReplace
 * fills a vector of its own, and the path keeps its old content unless Commit is called.
 */
#pragma once
// A file layer in memory for the library: fast enough to open a damaged library
// thousands of times, and free of leftovers between cases.
#include "library/db_files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Files in memory, keyed by stored path. As on disk, an open file keeps its bytes
// when the name is removed or renamed, and a replacement appears only at Commit.
class MemoryDbFiles : public DbFiles {
public:
    using Bytes = std::shared_ptr<std::vector<uint8_t>>;
    // Copying this map copies the pointers, not the bytes, so both copies would see later writes
    // to the same file.
    std::map<std::string, Bytes> files;

    void Put(const std::string& path, std::string_view bytes)
    {
        // Put installs a new vector instead of refilling the old one, so handles opened earlier
        // keep the previous bytes.
        files[path] = std::make_shared<std::vector<uint8_t>>(bytes.begin(), bytes.end());
    }

    std::unique_ptr<DbFile> OpenForReading(const std::string& path) override
    {
        auto it = files.find(path);
        return it == files.end() ? nullptr : std::make_unique<File>(it->second, nullptr, std::string(), true);
    }
    std::unique_ptr<DbFile> OpenForUpdate(const std::string& path) override
    {
        auto it = files.find(path);
        return it == files.end() ? nullptr : std::make_unique<File>(it->second, nullptr, std::string(), false);
    }
    std::unique_ptr<DbFile> CreateFile(const std::string& path) override
    {
        // operator[] adds a null pointer for a new name, hence the check. An existing vector is
        // cleared in place, so handles already open on it see the file become empty.
        Bytes& bytes = files[path];
        if (!bytes)
            bytes = std::make_shared<std::vector<uint8_t>>();
        bytes->clear();
        return std::make_unique<File>(bytes, nullptr, std::string(), false);
    }
    std::unique_ptr<DbFile> BeginReplace(const std::string& path) override
    {
        return std::make_unique<File>(std::make_shared<std::vector<uint8_t>>(), this, path, false);
    }
    bool Exists(const std::string& path) override { return files.count(path) != 0; }
    int64_t FileSize(const std::string& path) override
    {
        auto it = files.find(path);
        return it == files.end() ? -1 : int64_t(it->second->size());
    }
    bool Remove(const std::string& path) override { return files.erase(path) != 0; }
    bool Rename(const std::string& from, const std::string& to) override
    {
        auto it = files.find(from);
        // An existing target is refused, which includes renaming a file to its own name; Replace
        // is the call that overwrites.
        if (it == files.end() || files.count(to))
            return false;
        Bytes bytes = it->second;
        files.erase(it);
        files[to] = bytes;
        return true;
    }
    bool Replace(const std::string& from, const std::string& to) override
    {
        auto it = files.find(from);
        if (it == files.end())
            return false;
        // The pointer is copied first because erase invalidates the iterator and may drop the last
        // reference. Erasing before assigning also keeps the file when both names are equal.
        Bytes bytes = it->second;
        files.erase(it);
        files[to] = bytes;
        return true;
    }
    bool SyncFolder(const std::string&) override { return true; }

private:
    class File : public DbFile {
    public:
        // owner is set for a replacement, which enters the map under path at Commit.
        File(Bytes bytes, MemoryDbFiles* owner, std::string path, bool readOnly)
            : m_bytes(std::move(bytes)), m_owner(owner), m_path(std::move(path)), m_readOnly(readOnly)
        {
        }
        bool Seek(int64_t position) override
        {
            if (position < 0)
                return false;
            // A position past the end is accepted: Read then returns 0, and Write fills the gap.
            m_position = position;
            return true;
        }
        int64_t Position() const override { return m_position; }
        int64_t Size() const override { return int64_t(m_bytes->size()); }
        int64_t Read(void* buffer, int64_t length) override
        {
            if (length <= 0 || m_position >= Size())
                return 0;
            // Cuts the read at the end of the file: with 10 bytes, position 8 and length 5, it
            // returns 2.
            int64_t n = std::min(length, Size() - m_position);
            std::memcpy(buffer, m_bytes->data() + m_position, size_t(n));
            m_position += n;
            return n;
        }
        int64_t Write(const void* buffer, int64_t length) override
        {
            if (m_readOnly || length <= 0)
                return 0;
            // The program's files stay small; a write far past the end is a bug to see.
            if (m_position + length > (int64_t(1) << 30))
                std::abort();
            // Grows but never shrinks, so overwriting in the middle keeps the tail. The new bytes
            // start as zeros: writing 2 bytes at position 10 of a 4-byte file gives 12 bytes, with
            // 4 to 9 zero.
            if (size_t(m_position + length) > m_bytes->size())
                m_bytes->resize(size_t(m_position + length));
            std::memcpy(m_bytes->data() + m_position, buffer, size_t(length));
            m_position += length;
            return length;
        }
        bool Flush() override { return true; }
        bool Sync() override { return true; }
        bool Truncate(int64_t size) override
        {
            if (m_readOnly || size < 0)
                return false;
            // The position stays where it was, even when it now lies past the end.
            m_bytes->resize(size_t(size));
            return true;
        }
        bool DiskFull() const override { return false; }
        bool Commit() override
        {
            // The map takes the same vector, not a copy, so writes made through this handle after
            // Commit still reach the file. Other handles have no owner and nothing to publish.
            if (m_owner)
                m_owner->files[m_path] = m_bytes;
            return true;
        }

    private:
        Bytes m_bytes;
        // A plain pointer without ownership: the MemoryDbFiles must outlive a replacement handle
        // that is still to be committed.
        MemoryDbFiles* m_owner;
        std::string m_path;
        bool m_readOnly;
        int64_t m_position = 0;
    };
};

}  // namespace fuzz
