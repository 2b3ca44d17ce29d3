#include "common/export_list.h"

#include "platform/native_path.h"
#include "platform/safe_file.h"

#include <QFile>
#include <QLockFile>

namespace {

const char kMagicLine[] = "LORIXEXPORT_001";
const int kLockWaitMs = 3000;

// Lines end in CR LF on disk; a bare LF is accepted too. A carriage return left inside
// a line cuts it there, as the file's readers always did.
std::string CleanLine(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    auto cr = line.rfind('\r');
    if (cr != std::string::npos)
        line.erase(cr);
    return line;
}

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

ExportList::ExportList() = default;
ExportList::~ExportList() = default;

void ExportList::SetFile(const std::string& folder, const std::string& tag)
{
    m_folder = folder;
    m_fileName = "lorix_exp_" + tag + ".dat";
}

bool ExportList::Load()
{
    QFile file(NativePath(Path()));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    std::string text(content.constData(), static_cast<size_t>(content.size()));
    auto end = text.find('\n');
    if (end == std::string::npos)
        return false;
    std::string first = text.substr(0, end);
    if (!first.empty() && first.back() == '\r')
        first.pop_back();
    if (first != kMagicLine)
        return false;

    m_lines.clear();
    size_t start = end + 1;
    while (start < text.size()) {
        end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = CleanLine(text.substr(start, end - start));
        if (!line.empty())
            m_lines.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

bool ExportList::Save()
{
    std::string text = std::string(kMagicLine) + "\r\n";
    for (const std::string& line : m_lines)
        text += line + "\r\n";
    return WriteFileAtomically(NativePath(Path()), text);
}

bool ExportList::Delete()
{
    return QFile::remove(NativePath(Path()));
}

bool ExportList::Exists() const
{
    return QFile::exists(NativePath(Path()));
}

bool ExportList::GetAt(int index, std::string* line) const
{
    if (index < 0 || index >= GetCount())
        return false;
    *line = m_lines[static_cast<size_t>(index)];
    return true;
}

std::unique_ptr<QLockFile> ExportList::LockFile() const
{
    auto lock = std::make_unique<QLockFile>(NativePath(Path()) + QStringLiteral(".lock"));
    if (!lock->tryLock(kLockWaitMs))
        return nullptr;
    return lock;
}

bool ExportList::HandOver(const std::vector<std::string>& lines)
{
    auto lock = LockFile();
    if (!lock)
        return false;
    if (!Load())
        Clear();
    for (const std::string& line : lines)
        Add(line);
    return Save();
}

bool ExportList::TakeAll()
{
    auto lock = LockFile();
    if (!lock || !Load())
        return false;
    // Without the delete the same lines would open again at the next poll; when it
    // fails, give nothing rather than open them twice.
    if (!Delete()) {
        Clear();
        return false;
    }
    return true;
}

std::vector<std::string> HandOverLines(const std::vector<std::string>& arguments)
{
    std::vector<std::string> lines;
    for (const std::string& argument : arguments) {
        std::string line;
        for (char c : argument) {
            if (c == '"')
                continue;
            // One entry is one line of the file: a line end inside an argument would
            // hand over a second, broken entry.
            line += (c == '\r' || c == '\n') ? ' ' : c;
        }
        line = Trimmed(line);
        if (!line.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}
