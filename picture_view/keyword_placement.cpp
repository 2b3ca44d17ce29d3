/*
 * Keeps keyword tags in a vector and carries them to and from a text file: a count line, then one
 * line per tag with its name, position and colour. The constructor loads that file and the
 * destructor saves it, so edits made in between live only in Nodes until then or until SaveLayout
 * is called. Indices are plain positions in Nodes, so after a removal, a sort or a load a held
 * index may name another tag. A load that finds a file it cannot read sets m_keepFile, which makes
 * SaveLayout refuse to write.
 */
#include "picture_view/keyword_placement.h"

#include "platform/codepage.h"
#include "platform/native_path.h"
#include "platform/safe_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

namespace {

constexpr char kLayoutFile[] = "lorix_key.dat";
constexpr int kReserved = 256;
constexpr double kColumnTop = 4.0;
constexpr double kColumnStep = 16.0;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Cuts the token off the front of rest, so repeated calls walk a line field by field; an empty
// token means that only blanks were left. The token points into the caller's text and copies
// nothing.
std::string_view NextToken(std::string_view& rest)
{
    size_t begin = 0;
    while (begin < rest.size() && IsBlank(rest[begin]))
        ++begin;
    size_t end = begin;
    while (end < rest.size() && !IsBlank(rest[end]))
        ++end;
    const std::string_view token = rest.substr(begin, end - begin);
    rest.remove_prefix(end);
    return token;
}

// Moves `at` past the one or two bytes it reads. The bytes 82 A0 (hex) give 130 * 256 + 160 =
// 33440; a lead byte that ends the text has no partner and counts by its own value.
unsigned CharacterAt(std::string_view text, size_t& at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at++]);
    if (IsSjisLeadByte(lead) && at < text.size())
        return lead * 256u + static_cast<unsigned char>(text[at++]);
    return lead;
}

// Room for the widest double in fixed notation: sign, 309 digits, point and decimals.
void AppendNumber(std::string& line, double value)
{
    // The size is 308 + 16 = 324, while the longest output takes 1 + 309 + 1 + 6 = 317 characters,
    // so to_chars cannot run out of room and its error code is not read.
    char buffer[std::numeric_limits<double>::max_exponent10 + 16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    line.append(buffer, result.ptr);
}

// Lines of the file without their ends; CR LF and LF both end a line, and the last
// line counts without one.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool IsBlankLine(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), IsBlank);
}

}  // namespace

int CompareCp932(std::string_view a, std::string_view b)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const unsigned ca = CharacterAt(a, i);
        const unsigned cb = CharacterAt(b, j);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // All shared characters are equal here, so the text with some left over sorts after its own
    // prefix.
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

std::string FormatKeywordLine(const KeywordNode& node)
{
    std::string line = node.name;
    for (double value : {node.x, node.y, node.red, node.green, node.blue}) {
        line += ' ';
        AppendNumber(line, value);
    }
    line += "\r\n";
    return line;
}

// Numbers fill x, y, red, green and blue in turn; the first field that is not a
// number ends the line, leaving it and the fields after it at their defaults.
bool ParseKeywordLine(std::string_view line, KeywordNode& node)
{
    node = KeywordNode{};
    const std::string_view name = NextToken(line);
    if (name.empty())
        return false;
    node.name = std::string(name);
    for (double* field : {&node.x, &node.y, &node.red, &node.green, &node.blue}) {
        const std::string_view token = NextToken(line);
        double value = 0.0;
        const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        // The number must fill the whole token. "cat 4 20 0.5 x 1" sets x 4, y 20 and red 0.5,
        // then stops at "x", so green and blue both stay 1.0 and the last field is not read.
        if (token.empty() || result.ec != std::errc() || result.ptr != token.data() + token.size())
            break;
        *field = value;
    }
    return true;
}

KeywordPlacementSet::KeywordPlacementSet() : KeywordPlacementSet(ProgramDir() + kLayoutFile)
{
}

KeywordPlacementSet::KeywordPlacementSet(std::string storedPath) : m_path(std::move(storedPath))
{
    Nodes.reserve(kReserved);
    LoadLayout();
}

KeywordPlacementSet::~KeywordPlacementSet()
{
    // The result is dropped: a save that fails here goes unreported, so a caller that needs to
    // know must call SaveLayout itself first.
    SaveLayout();
}

bool KeywordPlacementSet::GetNode(int index, KeywordNode& node) const
{
    if (index < 0 || index >= Count())
        return false;
    node = Nodes[size_t(index)];
    return true;
}

bool KeywordPlacementSet::SetNode(int index, const KeywordNode& node)
{
    if (index < 0 || index >= Count())
        return false;
    Nodes[size_t(index)] = node;
    return true;
}

void KeywordPlacementSet::SetAllMarks(bool flag)
{
    for (KeywordNode& node : Nodes)
        node.marked = flag;
}

bool KeywordPlacementSet::SetMark(int index, bool flag)
{
    if (index < 0 || index >= Count())
        return false;
    Nodes[size_t(index)].marked = flag;
    return true;
}

bool KeywordPlacementSet::IsMarked(int index) const
{
    return index >= 0 && index < Count() && Nodes[size_t(index)].marked;
}

bool KeywordPlacementSet::AnyMarked() const
{
    return std::any_of(Nodes.begin(), Nodes.end(), [](const KeywordNode& node) { return node.marked; });
}

int KeywordPlacementSet::FindNode(std::string_view name) const
{
    for (int i = 0; i < Count(); ++i)
        if (Nodes[size_t(i)].name == name)
            return i;
    return -1;
}

bool KeywordPlacementSet::SetMarkByName(std::string_view name, bool flag)
{
    // An unknown name gives index -1, which SetMark turns down, so the call returns false and
    // changes nothing.
    return SetMark(FindNode(name), flag);
}

int KeywordPlacementSet::AddKeyword(std::string_view name, double x, double y)
{
    if (FindNode(name) >= 0)
        return -1;
    KeywordNode node;
    node.name = std::string(name);
    node.x = x;
    node.y = y;
    // Appended at the end, not in name order; the returned index holds only until the set is next
    // sorted or thinned out.
    Nodes.push_back(std::move(node));
    return Count() - 1;
}

void KeywordPlacementSet::RemoveMarked()
{
    std::erase_if(Nodes, [](const KeywordNode& node) { return node.marked; });
}

void KeywordPlacementSet::ArrangeInColumn()
{
    for (size_t i = 0; i < Nodes.size(); ++i) {
        Nodes[i].x = 0.0;
        // With a top of 4 and a step of 16, the tags at index 0, 1 and 2 get y 4, 20 and 36.
        Nodes[i].y = kColumnTop + kColumnStep * double(i);
        Nodes[i].marked = false;
    }
}

void KeywordPlacementSet::SortAndUnique()
{
    // The sort brings equal names together, which std::unique needs, and being stable it keeps
    // them in their earlier order. So of two tags with one name the one that stood first in Nodes
    // survives, with its place, colour and mark.
    std::stable_sort(Nodes.begin(), Nodes.end(),
                     [](const KeywordNode& a, const KeywordNode& b) { return CompareCp932(a.name, b.name) < 0; });
    Nodes.erase(std::unique(Nodes.begin(), Nodes.end(),
                            [](const KeywordNode& a, const KeywordNode& b) { return a.name == b.name; }),
                Nodes.end());
}

void KeywordPlacementSet::ArrangeByName()
{
    SortAndUnique();
    ArrangeInColumn();
}

bool KeywordPlacementSet::LoadLayout()
{
    QFile file(NativePath(m_path));
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that does not exist leaves saving allowed, so the first save can create it; one
        // that exists but will not open is kept as it is.
        m_keepFile = file.exists();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_keepFile = true;
        return false;
    }
    // The lines are views into bytes, which must therefore stay alive and unchanged until the loop
    // below is done.
    const std::vector<std::string_view> lines = SplitLines(std::string_view(bytes.constData(), size_t(bytes.size())));
    int count = 0;
    std::string_view first = lines.empty() ? std::string_view() : lines.front();
    const std::string_view countToken = NextToken(first);
    const auto result = std::from_chars(countToken.data(), countToken.data() + countToken.size(), count);
    if (countToken.empty() || result.ec != std::errc()) {
        // An empty file holds nothing to lose, so it may be written over; one with content but no
        // leading count is kept.
        m_keepFile = !bytes.isEmpty();
        return false;
    }
    // The count limits how many non-blank lines are read: blank ones do not use it up, and lines
    // beyond it are ignored. New tags join those already in Nodes.
    for (size_t i = 1; i < lines.size() && count > 0; ++i) {
        if (IsBlankLine(lines[i]))
            continue;
        KeywordNode node;
        if (ParseKeywordLine(lines[i], node))
            Nodes.push_back(std::move(node));
        --count;
    }
    SortAndUnique();
    return true;
}

std::string KeywordPlacementSet::LayoutText() const
{
    std::string text = std::to_string(Nodes.size()) + "\r\n";
    for (const KeywordNode& node : Nodes)
        text += FormatKeywordLine(node);
    return text;
}

bool KeywordPlacementSet::SaveLayout()
{
    if (m_keepFile)
        return false;
    return WriteFileAtomically(NativePath(m_path), LayoutText());
}
