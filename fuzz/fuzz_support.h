#pragma once
// What every harness shares: a program folder of its own in a temporary folder,
// prompts answered silently, files written from the fuzzer's bytes, and a file layer
// in memory (MemoryDbFiles) so that a library can be read thousands of times a second.
#include "library/db_files.h"
#include "tests/library/memory_db_files.h"
#include "platform/native_path.h"
#include "platform/prompter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

class SilentPrompter : public Prompts {
public:
    int MessageBox(std::string_view, PromptButtons buttons, PromptIcon, std::string_view) override
    {
        return buttons == PromptButtons::kOk || buttons == PromptButtons::kOkCancel ? kIdOk : kIdYes;
    }
    bool OpenFile(const FileDialogRequest&, std::string*) override { return false; }
    bool SaveFile(const FileDialogRequest&, std::string*) override { return false; }
    bool PickFolder(std::string_view, std::string_view, std::string*) override { return false; }
    bool PickColor(std::uint32_t, std::uint32_t*) override { return false; }
};

// Set up once per process: the application object some readers expect, the program
// folder (LORIX_PROGRAM_DIR) in a temporary folder removed at exit, silent prompts.
class Environment {
public:
    static Environment& Get()
    {
        static Environment environment;
        return environment;
    }
    // The program folder in stored form, ending in "\".
    const std::string& Folder() const { return m_folder; }
    // A stored path inside the program folder.
    std::string Stored(std::string_view name) const { return m_folder + std::string(name); }

private:
    Environment()
    {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            m_app = std::make_unique<QCoreApplication>(argc, argv);
        qputenv("LORIX_PROGRAM_DIR", QFile::encodeName(m_dir.path()));
        m_folder = StoredPath(m_dir.path()) + "\\";
        InstallPrompter(&m_prompter);
    }

    // In memory where the system offers it: the settings and side files are synced at
    // every write, which on a disk would cost more than the parsing under test.
    static QString Template()
    {
        return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/lorix-fuzz-XXXXXX")
                                                          : QDir::tempPath() + QStringLiteral("/lorix-fuzz-XXXXXX");
    }

    std::unique_ptr<QCoreApplication> m_app;
    QTemporaryDir m_dir{Template()};
    std::string m_folder;
    SilentPrompter m_prompter;
};

inline bool WriteBytes(const std::string& stored, const void* data, size_t size)
{
    QFile file(NativePath(stored));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(static_cast<const char*>(data), qint64(size)) == qint64(size);
}

inline std::vector<uint8_t> ReadBytes(const QString& nativePath)
{
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Splits the input into the parts of a multi-file case at the separator, so a seed
// holding several files stays one file of the corpus.
inline constexpr std::string_view kPartSeparator = "\n--LORIX-FUZZ-PART--\n";

inline std::vector<std::string_view> SplitParts(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    size_t at = 0;
    for (size_t next; (next = text.find(kPartSeparator, at)) != std::string_view::npos;
         at = next + kPartSeparator.size())
        parts.push_back(text.substr(at, next - at));
    parts.push_back(text.substr(at));
    return parts;
}

}  // namespace fuzz
