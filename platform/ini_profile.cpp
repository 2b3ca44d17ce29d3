/*
 * Keeps an ini file in memory as a list of raw lines and answers each lookup by scanning them,
 * with no parsed copy to keep in step. Open fills the list, the getters go through FindKey, and
 * the writers all end in Store, which changes or inserts one line and marks the profile dirty.
 * Flush then writes the list back whole, at once or when the outermost Batch closes. The file name
 * comes from Open, so that has to run before the first write.
 */
#include "platform/ini_profile.h"

#include "platform/codepage.h"
#include "platform/safe_file.h"

#include <QFile>

#include <array>
#include <charconv>
#include <climits>

namespace {

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// Independent of the process locale, unlike tolower.
unsigned char AsciiLower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// A double-byte character compares exactly, so a trail byte that happens to be an
// ASCII letter is never folded.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        // Bytes 83 41 and 83 61 are two different characters, though 41 and 61 are "A" and "a". A
        // lead byte at the very end has no partner and is compared as a single byte.
        if (IsSjisLeadByte(x) && i + 1 < a.size()) {
            if (x != y || a[i + 1] != b[i + 1])
                return false;
            ++i;
        } else if (AsciiLower(x) != AsciiLower(y)) {
            return false;
        }
    }
    return true;
}

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The name of a "[name]" line; false for any other line. The closing bracket is
// looked for character by character because 0x5D is also a CP932 trail byte.
bool SectionName(std::string_view line, std::string_view* name)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return false;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == ']') {
            *name = Trim(line.substr(1, i - 1));
            // Whatever follows the closing bracket is ignored, so "[View] x" still names View.
            return true;
        }
        if (IsSjisLeadByte(static_cast<unsigned char>(line[i])))
            ++i;
    }
    return false;
}

// '=' is never a CP932 trail byte, so a plain search finds the separator.
bool SplitKeyLine(std::string_view line, std::string_view* key, std::string_view* value)
{
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    *key = Trim(line.substr(0, equals));
    *value = Trim(line.substr(equals + 1));
    return true;
}

// Reads digits up to the first other character: "12px" gives 12, "-5" gives -5 and "abc" gives 0.
int ParseLeadingInt(std::string_view text)
{
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamped at every digit so that a long number cannot overflow. The limit is one above
        // INT_MAX because its negative is exactly INT_MIN; a positive value loses that one at the
        // end.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

double ParseLeadingReal(std::string_view text)
{
    // from_chars accepts a leading minus but not a plus.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    // Text after the number is ignored, so "1.5x" gives 1.5; a number out of range counts as a
    // failure and gives 0.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        return 0.0;
    return value;
}

// A line break inside a value would cut the file's structure and let the rest of the
// value pose as keys of its own; it is stored as a blank instead.
std::string SingleLine(std::string_view value)
{
    std::string line(value);
    for (char& c : line) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return line;
}

// Takes both LF and CR LF. A last line without a break is kept, and a break at the end of the file
// adds no empty line, so reading and rewriting does not make the file grow.
std::vector<std::string> SplitLines(const QByteArray& bytes)
{
    std::vector<std::string> lines;
    std::string_view rest(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

bool IniProfile::Open(const QString& nativePath)
{
    m_path = nativePath;
    m_lines.clear();
    m_dirty = false;
    QFile file(nativePath);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_lines = SplitLines(file.readAll());
    return true;
}

// The first section of that name wins; a later one with the same name is never looked into.
std::size_t IniProfile::FindSection(std::string_view section) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        std::string_view name;
        if (SectionName(m_lines[i], &name) && EqualsIgnoringCase(name, section))
            return i;
    }
    return kNotFound;
}

// One past the last non-blank line of the section whose header is at that index, so
// a new key joins its section rather than the blank line before the next one.
std::size_t IniProfile::EndOfSection(std::size_t header) const
{
    // With the header at 0, a key at 1, a blank line at 2 and the next header at 3, the result is
    // 2. An empty section gives the line right after its header.
    std::size_t end = header + 1;
    for (std::size_t i = header + 1; i < m_lines.size(); ++i) {
        std::string_view name;
        if (SectionName(m_lines[i], &name))
            break;
        if (!Trim(m_lines[i]).empty())
            end = i + 1;
    }
    return end;
}

// The first matching key wins. The views in the result point into m_lines and are valid only until
// that line changes or the list grows.
bool IniProfile::FindKey(std::string_view section, std::string_view key, KeyLine* found) const
{
    const std::size_t header = FindSection(section);
    if (header == kNotFound)
        return false;
    for (std::size_t i = header + 1; i < m_lines.size(); ++i) {
        std::string_view name;
        // Tested before the line is split, so a header that contains '=' ends the section and is
        // not taken for a key.
        if (SectionName(m_lines[i], &name))
            return false;
        std::string_view lineKey;
        std::string_view value;
        // Comments need no case of their own: "; Width=5" has the key "; Width", which does not
        // match "Width".
        if (SplitKeyLine(m_lines[i], &lineKey, &value) && EqualsIgnoringCase(lineKey, key)) {
            *found = {i, lineKey, value};
            return true;
        }
    }
    return false;
}

std::string IniProfile::GetString(std::string_view section, std::string_view key,
                                  std::string_view def) const
{
    KeyLine found;
    if (!FindKey(section, key, &found) || found.value.empty())
        return std::string(def);
    return std::string(found.value);
}

int IniProfile::GetInt(std::string_view section, std::string_view key, int def) const
{
    KeyLine found;
    if (!FindKey(section, key, &found) || found.value.empty())
        return def;
    return ParseLeadingInt(found.value);
}

double IniProfile::GetReal(std::string_view section, std::string_view key, double def) const
{
    KeyLine found;
    if (!FindKey(section, key, &found) || found.value.empty())
        return def;
    return ParseLeadingReal(found.value);
}

bool IniProfile::Store(std::string_view section, std::string_view key, std::string_view value)
{
    KeyLine found;
    const bool exists = FindKey(section, key, &found);
    // An existing key keeps the spelling the file gives it, as another program wrote it.
    std::string line = std::string(exists ? found.key : key) + '=' + SingleLine(value);
    // The new line was built as a string of its own first, since found.key points into the line
    // replaced here.
    if (exists) {
        // Writing the text a line already has causes no rewrite, while a flag left by an earlier
        // change stays set. The whole line is compared, so "Width = 5" becoming "Width=5" counts
        // as a change.
        m_dirty = m_dirty || m_lines[found.line] != line;
        m_lines[found.line] = std::move(line);
    } else if (const std::size_t header = FindSection(section); header != kNotFound) {
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(EndOfSection(header)), std::move(line));
        m_dirty = true;
    } else {
        // An unknown section is added at the end of the file together with its first key.
        m_lines.push_back('[' + std::string(section) + ']');
        m_lines.push_back(std::move(line));
        m_dirty = true;
    }
    // Inside a batch, true means only that the value is held in memory.
    return m_batchDepth > 0 || Flush();
}

bool IniProfile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    return Store(section, key, value);
}

bool IniProfile::WriteInt(std::string_view section, std::string_view key, int value)
{
    return Store(section, key, std::to_string(value));
}

bool IniProfile::WriteReal(std::string_view section, std::string_view key, double value)
{
    // The longest double in this form takes 317 characters: a sign, 309 digits, the point and six
    // decimals. The conversion therefore cannot run out of room, and its result is used without a
    // check.
    std::array<char, 512> text;
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, 6);
    return Store(section, key, std::string_view(text.data(), static_cast<std::size_t>(result.ptr - text.data())));
}

bool IniProfile::Flush()
{
    if (!m_dirty)
        return true;
    std::string bytes;
    for (const std::string& line : m_lines)
        bytes += line + "\r\n";
    // A failed write leaves the profile dirty, so the next Flush tries again with everything
    // changed so far.
    m_dirty = !WriteFileAtomically(m_path, bytes);
    return !m_dirty;
}

IniProfile::Batch::~Batch()
{
    // Batches may nest; only the one that brings the count back to zero writes. A destructor
    // cannot report failure, so a caller who needs the outcome has to call Flush, which returns
    // it.
    if (--m_profile.m_batchDepth == 0)
        m_profile.Flush();
}

// Created on first use and empty until opened. The class does no locking, so its users must keep
// to one thread or guard it themselves.
IniProfile& Profile()
{
    static IniProfile profile;
    return profile;
}
