/*
 * Treats text as CP932 by stepping from a known boundary with SjisCharLength, so a trail byte
 * equal to "\" or a letter is passed over. Searching, folding, comparing and cutting each make one
 * such walk. The path functions mostly rest on FindLastBackslash and slice at the index it gives,
 * while SplitPath walks for itself because it also accepts "/". MakeSafeFileName chains
 * TrimAsciiSpace, its own filter and SjisTruncate, in that order. No state is kept between calls.
 */
#include "common/sjis_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr size_t kSafeFileNameBytes = 130;
// The second byte alone is an ASCII "@", so this blank can be recognised only by comparing the
// whole pair.
constexpr std::string_view kFullWidthBlank = "\x81\x40";

// Plain char may be signed; without the cast a byte of 0x80 or more would turn negative and never
// equal the unsigned byte searched for.
unsigned char ByteAt(std::string_view text, size_t at)
{
    return static_cast<unsigned char>(text[at]);
}

char FoldUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char FoldLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length is taken before the byte is folded, and pairs are stepped over whole: 0x83 0x61 keeps
// its second byte although that is an ASCII "a".
template <typename Fold>
std::string FoldSingleBytes(std::string_view text, Fold fold)
{
    std::string result(text);
    for (size_t i = 0; i < result.size();) {
        size_t length = SjisCharLength(result, i);
        if (length == 1)
            result[i] = fold(result[i]);
        i += length;
    }
    return result;
}

bool IsPathSeparator(char c)
{
    return c == '\\' || c == '/';
}

// True when byte n of the text is the second byte of a double-byte character.
bool IsSecondByte(std::string_view text, size_t n)
{
    // Only a walk from the start can tell, since one byte value may be a trail or a character of
    // its own. For 0x95 0x5C and n = 1, i goes from 0 to 2, passes n, and the answer is true.
    size_t i = 0;
    while (i < n)
        i += SjisCharLength(text, i);
    return i != n;
}

bool IsFileNameTrouble(char c)
{
    return c == ':' || c == '*' || c == '/' || c == '|' || c == '?' || c == '"';
}

}  // namespace

size_t SjisFind(std::string_view text, std::string_view needle, size_t from)
{
    if (from > text.size())
        return std::string_view::npos;
    // The walk starts at 0 even for a later from, which may lie inside a character. In 0x95 0x5C
    // 0x5C a search for "\" tries 0, then 2, and returns 2. The sizes are added, not subtracted,
    // so a needle longer than the text cannot wrap the unsigned arithmetic.
    for (size_t i = 0; i + needle.size() <= text.size(); i += SjisCharLength(text, i)) {
        if (i >= from && text.substr(i, needle.size()) == needle)
            return i;
    }
    return std::string_view::npos;
}

std::string SjisToUpper(std::string_view text)
{
    return FoldSingleBytes(text, FoldUpper);
}

std::string SjisToLower(std::string_view text)
{
    return FoldSingleBytes(text, FoldLower);
}

// Both texts are walked in step: up to the first difference their characters are
// equal, so a character boundary in one is a boundary in the other. This keeps
// the compare free of allocations, since the library sorts by it.
int SjisCompareNoCase(std::string_view a, std::string_view b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size()) {
        size_t lengthA = SjisCharLength(a, i);
        size_t lengthB = SjisCharLength(b, i);
        // Folding works on copies, so the texts stay untouched. Reading a[i + 1] relies on
        // SjisCharLength giving 2 only where a second byte exists.
        char charA[2] = {a[i], lengthA == 2 ? a[i + 1] : '\0'};
        char charB[2] = {b[i], lengthB == 2 ? b[i + 1] : '\0'};
        if (lengthA == 1)
            charA[0] = FoldLower(charA[0]);
        if (lengthB == 1)
            charB[0] = FoldLower(charB[0]);
        // memcmp compares bytes as unsigned, so double-byte characters sort after ASCII whatever
        // the sign of char.
        int order = std::memcmp(charA, charB, std::min(lengthA, lengthB));
        if (order != 0)
            return order;
        // A single byte may equal the first byte of a pair in the other text. The shorter
        // character sorts first; past this point both lengths are equal, which lets one index
        // serve both texts.
        if (lengthA != lengthB)
            return lengthA < lengthB ? -1 : 1;
        i += lengthA;
    }
    if (a.size() == b.size())
        return 0;
    // One text is the head of the other, and the shorter comes first: "AB" before "abc".
    return a.size() < b.size() ? -1 : 1;
}

// The result is a view into the caller's bytes and must not outlive them. A text of nothing but
// blanks gives an empty view.
std::string_view TrimAsciiSpace(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

std::string SjisTruncate(std::string_view text, size_t maxBytes)
{
    size_t end = 0;
    while (end < text.size()) {
        // A reference is taken whole or not at all: "ab&#9829;" cut to 5 bytes gives "ab", since
        // the reference would end at byte 9.
        const size_t reference = CharacterReferenceLength(text, end);
        size_t next = end + (reference ? reference : SjisCharLength(text, end));
        if (next > maxBytes)
            break;
        end = next;
    }
    return std::string(text.substr(0, end));
}

int FindFirstByteMbcs(std::string_view text, unsigned char byte)
{
    for (size_t i = 0; i < text.size(); i += SjisCharLength(text, i)) {
        if (ByteAt(text, i) == byte)
            return static_cast<int>(i);
    }
    // Reached for byte 0 only when the text holds no zero byte of its own; such a byte is found
    // first, unlike in FindLastByteMbcs, which answers with the length at once.
    return byte == 0 ? static_cast<int>(text.size()) : -1;
}

int FindLastByteMbcs(std::string_view text, unsigned char byte)
{
    if (byte == 0)
        return static_cast<int>(text.size());
    int last = -1;
    // The last match needs a forward walk too, because character boundaries cannot be told
    // reliably from the end.
    for (size_t i = 0; i < text.size(); i += SjisCharLength(text, i)) {
        if (ByteAt(text, i) == byte)
            last = static_cast<int>(i);
    }
    return last;
}

int FindLastBackslash(std::string_view path)
{
    // A path of ASCII alone holds no trail byte that could look like a "\", so its
    // last one is found without walking it character by character: the library splits
    // every record's path as it opens.
    unsigned char bits = 0;
    // One byte of 0x80 or more leaves the top bit set in the result, so a value below 0x80 proves
    // the whole path ASCII.
    for (char c : path)
        bits |= static_cast<unsigned char>(c);
    if (bits < 0x80) {
        const void* slash = path.empty() ? nullptr : memrchr(path.data(), '\\', path.size());
        return slash ? static_cast<int>(static_cast<const char*>(slash) - path.data()) : -1;
    }
    int last = -1;
    for (size_t i = 0; i < path.size(); i += SjisCharLength(path, i)) {
        if (path[i] == '\\')
            last = static_cast<int>(i);
    }
    return last;
}

int CountBackslashes(std::string_view path)
{
    int count = 0;
    for (size_t i = 0; i < path.size(); i += SjisCharLength(path, i)) {
        if (path[i] == '\\')
            ++count;
    }
    return count;
}

void AppendBackslash(std::string& folder)
{
    if (!folder.empty() && FindLastBackslash(folder) != static_cast<int>(folder.size()) - 1)
        folder += '\\';
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    AppendBackslash(path);
    path += name;
    return path;
}

std::string GetDirectoryPart(std::string_view path)
{
    int last = FindLastBackslash(path);
    if (last < 0)
        return std::string(path);
    return std::string(path.substr(0, last + 1));
}

std::string GetFolderLabel(std::string_view path)
{
    int last = FindLastBackslash(path);
    if (last < 0)
        return "ROOT";
    // For D:\a\b\x.jpg the last "\" is at 6, leaving D:\a\b; the one before it is at 4, so the
    // label is "b". D:\x.jpg leaves "D:", which has no further "\" and is returned whole.
    std::string_view folder = path.substr(0, last);
    int parentEnd = FindLastBackslash(folder);
    if (parentEnd < 0)
        return std::string(folder);
    return std::string(folder.substr(parentEnd + 1));
}

bool SplitParentAndName(std::string_view folderPath, std::string* parent, std::string* name)
{
    if (folderPath.size() <= 1)
        return false;
    // Only a real separator is dropped: cutting one byte blindly would leave half
    // of a final character such as 0x95 0x5C behind.
    std::string_view body = folderPath;
    if (FindLastBackslash(body) == static_cast<int>(body.size()) - 1)
        body.remove_suffix(1);
    // A drive root has no parent: "D:\" has become "D:" here, and no separator is left to split
    // at.
    int last = FindLastBackslash(body);
    if (last < 0)
        return false;
    *parent = std::string(body.substr(0, last));
    *name = std::string(body.substr(last + 1));
    return true;
}

PathParts SplitPath(std::string_view path)
{
    // A drive counts as folder even without a separator, so "C:x.jpg" gives "C:", "x" and ".jpg".
    size_t folderEnd = (path.size() >= 2 && path[1] == ':') ? 2 : 0;
    for (size_t i = folderEnd; i < path.size(); i += SjisCharLength(path, i)) {
        if (IsPathSeparator(path[i]))
            folderEnd = i + 1;
    }
    std::string_view file = path.substr(folderEnd);
    // A plain byte search will do, as "." is below the range of trail bytes. Looking only in the
    // file part keeps a dot in a folder name from starting an extension; of several dots the last
    // one counts, so "x.tar.gz" gives "x.tar" and ".gz".
    size_t dot = file.rfind('.');
    if (dot == std::string_view::npos)
        dot = file.size();
    return PathParts{std::string(path.substr(0, folderEnd)), std::string(file.substr(0, dot)),
                     std::string(file.substr(dot))};
}

std::string MbcsMid(std::string_view text, int n, int k)
{
    // The size is made signed before 1 is taken off, so an empty text gives -1 and not a huge
    // unsigned number.
    if (n >= static_cast<int>(text.size()) - 1)
        return {};
    size_t start = static_cast<size_t>(std::max(n, 0));
    // A start inside a character moves on to the next one: for 0x95 0x5C "ab" with n = 1 and k = 1
    // the result is "a".
    if (IsSecondByte(text, start))
        ++start;
    size_t end = start;
    for (int counted = 0; counted < std::max(k, 1) && end < text.size(); ++counted)
        end += SjisCharLength(text, end);
    return std::string(text.substr(start, end - start));
}

void MakeSafeFileName(std::string& title)
{
    std::string_view text = TrimAsciiSpace(title);
    // The name is built apart because text still views title, which may be overwritten only after
    // the loop.
    std::string safe;
    safe.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length = SjisCharLength(text, i);
        std::string_view character = text.substr(i, length);
        i += length;
        // Whole characters are compared, so 0x95 0x5C survives. The title "a:b c\" becomes "a_bc".
        if (character == "\\" || character == " " || character == kFullWidthBlank)
            continue;
        // The length test matters because "|" (0x7C) can also be a trail byte.
        if (length == 1 && IsFileNameTrouble(character[0]))
            safe += '_';
        else
            safe += character;
    }
    // Cutting comes last, so characters dropped above do not use up the 130 bytes.
    title = SjisTruncate(safe, kSafeFileNameBytes);
}

// Only the line end goes: a carriage return inside the line belongs to its text
// (a quoted CSV field may hold one), and cutting there would lose the rest.
void StripLineEnd(std::string& text)
{
    // LF has to go first, or the CR of a CR LF pair would not yet be at the end. At most one of
    // each is removed.
    if (text.ends_with('\n'))
        text.pop_back();
    if (text.ends_with('\r'))
        text.pop_back();
}

int GetImageTypeFromExt(std::string_view path)
{
    // Extensions may share an id, so the way back through GetExtFromImageType can differ: ".JPEG"
    // gives 3 and then "jpg", ".J2K" gives 12 and then "jpc". ".CUR" gives 0, the same answer as
    // an unknown extension.
    static constexpr std::pair<std::string_view, int> kTypes[] = {
        {".JPG", 3},  {".JPEG", 3}, {".TIF", 6}, {".TIFF", 6}, {".BMP", 1},  {".GIF", 2},
        {".ICO", 5},  {".CUR", 0},  {".PCX", 8}, {".PNG", 4},  {".TGA", 7},  {".WBMP", 9},
        {".WMF", 10}, {".JP2", 11}, {".J2K", 12}, {".JPC", 12}, {".PGX", 13}, {".PNM", 14},
        {".PGM", 14}, {".PPM", 14}, {".PBM", 14}, {".RAS", 15},
    };
    // The dot may belong to a folder name; "a.b\c" then yields ".B\C", which matches no entry.
    size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return 0;
    std::string ext = SjisToUpper(path.substr(dot));
    for (const auto& [name, id] : kTypes) {
        if (ext == name)
            return id;
    }
    return 0;
}

std::string GetExtFromImageType(int imageType)
{
    // The position is the id less one, so the order here must follow the ids in
    // GetImageTypeFromExt.
    static constexpr std::array<std::string_view, 15> kExtensions = {
        "bmp", "gif", "jpg", "png", "ico", "tif", "tga", "pcx",
        "wbmp", "wmf", "jp2", "jpc", "pgx", "pnm", "ras",
    };
    if (imageType < 1 || imageType > static_cast<int>(kExtensions.size()))
        return {};
    return std::string(kExtensions[static_cast<size_t>(imageType - 1)]);
}
