#pragma once
// A file layer that fails on request: the writes or reads of one file after a number
// of them, the commit of one whole-file rewrite, or the renames onto one name.
#include "library/db_files.h"

#include <string>

class FaultyDbFiles : public DbFiles {
public:
    std::string failWritesOf;  // name suffix of a file created or updated in place
    int writesBeforeFailure = 0;
    std::string failCommitOf;  // name suffix of a whole-file rewrite
    std::string failRenameFrom;  // name suffix of a rename source
    std::string failRenameTo;    // name suffix of a rename target
    std::string failReadsOf;     // name suffix of a file opened for reading
    int readsBeforeFailure = 0;

    std::unique_ptr<DbFile> OpenForReading(const std::string& path) override
    {
        auto file = DbFiles::OpenForReading(path);
        if (file && Matches(path, failReadsOf))
            return std::make_unique<FaultyFile>(std::move(file), -1, false, readsBeforeFailure);
        return file;
    }

    std::unique_ptr<DbFile> OpenForUpdate(const std::string& path) override
    {
        auto file = DbFiles::OpenForUpdate(path);
        if (file && Matches(path, failWritesOf))
            return std::make_unique<FaultyFile>(std::move(file), writesBeforeFailure, false);
        return file;
    }

    std::unique_ptr<DbFile> CreateFile(const std::string& path) override
    {
        auto file = DbFiles::CreateFile(path);
        if (file && Matches(path, failWritesOf))
            return std::make_unique<FaultyFile>(std::move(file), writesBeforeFailure, false);
        return file;
    }

    std::unique_ptr<DbFile> BeginReplace(const std::string& path) override
    {
        auto file = DbFiles::BeginReplace(path);
        if (file && Matches(path, failCommitOf))
            return std::make_unique<FaultyFile>(std::move(file), -1, true);
        return file;
    }

    bool Rename(const std::string& from, const std::string& to) override
    {
        return !Matches(from, failRenameFrom) && !Matches(to, failRenameTo) && DbFiles::Rename(from, to);
    }
    bool Replace(const std::string& from, const std::string& to) override
    {
        return !Matches(from, failRenameFrom) && !Matches(to, failRenameTo) && DbFiles::Replace(from, to);
    }

private:
    static bool Matches(const std::string& path, const std::string& suffix)
    {
        return !suffix.empty() && path.size() >= suffix.size() &&
               path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    }

    class FaultyFile : public DbFile {
    public:
        FaultyFile(std::unique_ptr<DbFile> inner, int writesLeft, bool failCommit, int readsLeft = -1)
            : m_inner(std::move(inner)), m_writesLeft(writesLeft), m_readsLeft(readsLeft), m_failCommit(failCommit) {}
        bool Seek(int64_t position) override { return m_inner->Seek(position); }
        int64_t Position() const override { return m_inner->Position(); }
        int64_t Size() const override { return m_inner->Size(); }
        int64_t Read(void* buffer, int64_t length) override
        {
            if (m_readsLeft == 0)
                return -1;
            if (m_readsLeft > 0)
                --m_readsLeft;
            return m_inner->Read(buffer, length);
        }
        int64_t Write(const void* buffer, int64_t length) override
        {
            if (m_writesLeft == 0) {
                m_full = true;
                return m_inner->Write(buffer, length / 2);  // a short write, as on a full disk
            }
            if (m_writesLeft > 0)
                --m_writesLeft;
            return m_inner->Write(buffer, length);
        }
        bool Flush() override { return m_inner->Flush(); }
        bool Sync() override { return m_inner->Sync(); }
        bool Truncate(int64_t size) override { return m_inner->Truncate(size); }
        bool DiskFull() const override { return m_full; }
        bool Commit() override { return !m_failCommit && m_inner->Commit(); }

    private:
        std::unique_ptr<DbFile> m_inner;
        int m_writesLeft;
        int m_readsLeft;
        bool m_failCommit;
        bool m_full = false;
    };
};
