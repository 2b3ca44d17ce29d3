#pragma once
// A fresh library in a temporary program folder, with the messages it shows
// recorded instead of shown, and helpers that make real thumbnail payloads.
#include "common/ui_strings.h"
#include "image/lorix_image.h"
#include "library/csv_transfer.h"
#include "library/le_bytes.h"
#include "library/picture_db.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "tests/support/temp_program_dir.h"

#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

class RecordingPrompter : public Prompts {
public:
    RecordingPrompter() { m_previous = InstallPrompter(this); }
    ~RecordingPrompter() override { InstallPrompter(m_previous); }

    int MessageBox(std::string_view text, PromptButtons, PromptIcon icon, std::string_view) override
    {
        messages.emplace_back(text);
        icons.push_back(icon);
        return kIdOk;
    }
    bool OpenFile(const FileDialogRequest&, std::string*) override { return false; }
    bool SaveFile(const FileDialogRequest&, std::string*) override { return false; }
    bool PickFolder(std::string_view, std::string_view, std::string*) override { return false; }
    bool PickColor(std::uint32_t, std::uint32_t*) override { return false; }

    std::vector<std::string> messages;
    std::vector<PromptIcon> icons;

private:
    Prompts* m_previous = nullptr;
};

// A 128 x 128 JPEG of one colour.
inline std::vector<uint8_t> JpegOfColor(RgbColor color, int side = LorixImage::kThumbnailSide)
{
    LorixImage image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.SetPixel(x, y, color);
    QByteArray bytes;
    image.Encode(bytes, kFormatJpg, 90);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline PictureRecord MakeRecord(const std::string& path, int32_t time, uint8_t kind = kKindFile)
{
    PictureRecord record;
    record.path = path;
    record.entry.time = time;
    record.entry.kind = kind;
    record.entry.sourceWidth = 640;
    record.entry.sourceHeight = 480;
    return record;
}

// The numbers a message of the string table's format carries where the text shown
// holds it, compared byte for byte whatever the language; empty where it does not.
inline std::vector<int> MessageNumbers(int formatId, const std::string& shown)
{
    QStringList parts;
    for (const QString& part : QString::fromLatin1(UiString(formatId)).split(QStringLiteral("%d")))
        parts << QRegularExpression::escape(part);
    const QRegularExpressionMatch match =
        QRegularExpression(parts.join(QStringLiteral("(-?\\d+)"))).match(QString::fromLatin1(shown));
    std::vector<int> numbers;
    for (int i = 1; match.hasMatch() && i <= match.lastCapturedIndex(); ++i)
        numbers.push_back(match.captured(i).toInt());
    return numbers;
}

// Changes to a text side file that leave every line whole, its number kept: two values
// swapped, one letter of a value changed, or a line of the middle gone.
inline QByteArray ValueOf(const QByteArray& line) { return line.mid(line.indexOf(' ') + 1); }
inline QByteArray NumberOf(const QByteArray& line) { return line.left(line.indexOf(' ') + 1); }
inline void SwapTwoValues(QByteArray& b)
{
    QList<QByteArray> lines = b.split('\n');
    const QByteArray fifth = ValueOf(lines[5]);
    lines[5] = NumberOf(lines[5]) + ValueOf(lines[6]);
    lines[6] = NumberOf(lines[6]) + fifth;
    b = lines.join('\n');
}
inline void ChangeOneLetter(QByteArray& b)
{
    QList<QByteArray> lines = b.split('\n');
    qsizetype at = lines[7].indexOf(' ') + 1;
    while (!(lines[7][at] >= 'a' && lines[7][at] < 'z'))
        ++at;
    lines[7][at] = char(lines[7][at] + 1);
    b = lines.join('\n');
}
inline void DropAMiddleLine(QByteArray& b)
{
    QList<QByteArray> lines = b.split('\n');
    lines.removeAt(lines.size() / 2);
    b = lines.join('\n');
}

// The program folder's library opened as the program opens it at start.
inline bool OpenProgramLibrary(PictureDb& db)
{
    db.SetDbFolder(ProgramDir());
    return db.CreateDbFiles() && db.Connect();
}

// One start and close of the program folder's library as the picture window makes
// them: change, when given, is what the user does in between. A damaged library drops
// no vanished item, nor one whose files the test never made.
inline bool RunThePictureWindowOnce(const std::function<void(PictureDb&)>& change = nullptr,
                                    bool dropVanished = true)
{
    PictureDb db;
    if (!OpenProgramLibrary(db))
        return false;
    if (change)
        change(db);
    db.SortByPath();
    db.HoldSaveFailures(true);
    if (db.MayCompact())
        db.Compaction(nullptr, dropVanished && !db.IsDamaged());
    db.HoldSaveFailures(false);
    WriteCsvBackup(db, ProgramDir() + kCsvBackupFileName);
    return db.Close();
}

// Runs the body in a child process, as a run of the program of its own that may be
// killed or may damage the library, and returns the child's wait status. The child
// ends with the body's result and never comes back into the test.
inline int RunInChild(const std::function<int()>& body)
{
    std::fflush(nullptr);  // or the child would write the parent's buffered output again
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// Runs the body in a child process under a prompter that records every message, as a
// run of the program of its own, and returns the messages the child showed in their
// order. The log file carries them back to the test.
inline std::vector<std::string> MessagesOfChildRun(const QString& log, const std::function<int()>& body)
{
    QFile::remove(log);
    const int status = RunInChild([&] {
        RecordingPrompter childPrompts;
        const int result = body();
        if (result != 0)
            return result;
        QFile out(log);
        out.open(QIODevice::WriteOnly);
        for (const std::string& message : childPrompts.messages)
            out.write(QByteArray::fromStdString(message) + '\x1e');
        out.close();
        return 0;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> messages;
    for (const QByteArray& message : ReadAll(log).split('\x1e'))
        if (!message.isEmpty())
            messages.push_back(message.toStdString());
    return messages;
}

// A library of Internet shortcuts "item0.url", "item1.url" … under the program
// folder's "Favorites", each with a thumbnail of a colour of its own, closed as a run
// of the program leaves it.
inline void MakeShortcutLibrary(const TempProgramDir& dir, int count)
{
    QDir(dir.Path()).mkdir(QStringLiteral("Favorites"));
    PictureDb db;
    ASSERT_TRUE(OpenProgramLibrary(db));
    for (int i = 0; i < count; ++i) {
        const std::string path = "item" + std::to_string(i) + ".url";
        WriteAll(dir.File(QStringLiteral("Favorites/") + QString::fromStdString(path)), "[InternetShortcut]\r\n");
        ASSERT_TRUE(db.Add(path, JpegOfColor({uint8_t(10 * i), 90, 200}), MakeRecord(path, 1000 + i), 640, 480, 128,
                           128, -1, false));
    }
    ASSERT_TRUE(db.Close());
}

// The records the program folder's index holds, as its header counts them.
inline uint32_t IndexFileCount(const TempProgramDir& dir)
{
    const QByteArray index = ReadAll(dir.File(QStringLiteral("lorix_idx.dat")));
    return index.size() >= 16 ? le::GetU32(reinterpret_cast<const uint8_t*>(index.constData()) + 12) : 0;
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(dir.Path()).mkdir(QStringLiteral("Favorites"));
        OpenLibrary();
    }

    void OpenLibrary(DbFiles* files = nullptr)
    {
        db = files ? std::make_unique<PictureDb>(*files) : std::make_unique<PictureDb>();
        ASSERT_TRUE(OpenProgramLibrary(*db));
    }

    void Reopen(DbFiles* files = nullptr)
    {
        db->Close();
        OpenLibrary(files);
    }

    // Adds an item whose file exists under the library folder, with the file's time
    // and size as the import takes them.
    int AddItem(const std::string& path, int32_t time, RgbColor color = {200, 40, 40}, bool createFile = true)
    {
        PictureRecord record = MakeRecord(path, time);
        if (createFile) {
            QString file = dir.File(QStringLiteral("Favorites/") + NativePath(path));
            QFileInfo(file).dir().mkpath(QStringLiteral("."));
            WriteAll(file, "[InternetShortcut]\r\n");
            QFile written(file);
            EXPECT_TRUE(written.open(QIODevice::ReadWrite) &&
                        written.setFileTime(QDateTime::fromSecsSinceEpoch(time), QFileDevice::FileModificationTime));
            record.entry.fileSize = uint32_t(written.size());
        }
        std::vector<uint8_t> jpeg = JpegOfColor(color);
        EXPECT_TRUE(db->Add(path, jpeg, record, 640, 480, 128, 128, -1, false));
        return db->Count() - 1;
    }

    QString File(const char* name) const { return dir.File(QString::fromLatin1(name)); }

    TempProgramDir dir;
    RecordingPrompter prompts;
    std::unique_ptr<PictureDb> db;
};
