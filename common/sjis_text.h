#pragma once
// Shift-JIS (CP932) aware text and path helpers.
//
// Model text is CP932 bytes. A lead byte followed by a trail byte is one character,
// and nothing here ever looks at a trail byte on its own: the second byte of a
// character such as 0x95 0x5C is neither a path separator nor a letter to fold.
#include "platform/codepage.h"

#include <ctime>
#include <functional>
#include <string>
#include <string_view>


// Finds `needle` starting at a character boundary at or after byte `from`;
// std::string::npos when there is none. An empty needle is found at `from`.
size_t SjisFind(std::string_view text, std::string_view needle, size_t from = 0);

// Case folding of ASCII letters only; double-byte characters are copied unchanged.
std::string SjisToUpper(std::string_view text);
std::string SjisToLower(std::string_view text);

// Compares character by character with ASCII letters folded to lower case;
// double-byte characters compare by their bytes. Negative, zero or positive.
int SjisCompareNoCase(std::string_view a, std::string_view b);

// That order for sorted containers: the library's order of paths, in which names that
// differ in ASCII case alone are one.
struct SjisNoCaseLess {
    bool operator()(std::string_view a, std::string_view b) const { return SjisCompareNoCase(a, b) < 0; }
};

// The text without blanks, tabs and line ends at either end. These bytes are never
// the second byte of a character, so the head and tail are cut on boundaries.
std::string_view TrimAsciiSpace(std::string_view text);

// The longest head of the text of at most maxBytes bytes that ends on a character
// boundary; a character reference counts as one character, so a cut never leaves
// its digits standing as text.
std::string SjisTruncate(std::string_view text, size_t maxBytes);

// Byte index of the first / last occurrence of the byte where a character starts;
// -1 when there is none. Byte 0 stands for the end of the text and is found at its
// length, as a C string's terminator would be.
int FindFirstByteMbcs(std::string_view text, unsigned char byte);
int FindLastByteMbcs(std::string_view text, unsigned char byte);

// Byte index of the last "\" that starts a character; -1 when there is none.
int FindLastBackslash(std::string_view path);
int CountBackslashes(std::string_view path);

// Makes a folder path end with "\" (a final character such as 0x95 0x5C does not
// count as one). An empty path stays empty: a lone "\" would name the root.
void AppendBackslash(std::string& folder);

// folder + "\" + name, with no doubled separator; just the name for an empty folder.
std::string JoinPath(std::string_view folder, std::string_view name);

// The path up to and including its last "\"; the whole path when it has none.
std::string GetDirectoryPart(std::string_view path);

// The name of the folder that holds the file: "b" for D:\a\b\x.jpg, "D:" for D:\x.jpg,
// "ROOT" for a path without a folder.
std::string GetFolderLabel(std::string_view path);

// Takes a folder path ending in "\" apart into its parent and its own name
// (D:\a\b\ gives D:\a and b). False, with the outputs unchanged, when there is no parent.
bool SplitParentAndName(std::string_view folderPath, std::string* parent, std::string* name);

struct PathParts {
    std::string folder;  // drive and directory, ending with its separator
    std::string name;    // file name without extension
    std::string ext;     // extension with its dot
};
// Splits a path into folder, name and extension; "\" and "/" separate folders.
PathParts SplitPath(std::string_view path);

// At most k characters (at least one) from byte n on, never half a character at
// either end. Empty when n >= length - 1.
std::string MbcsMid(std::string_view text, int n, int k);

// Turns a page title into a file name: blanks, full-width blanks and "\" removed,
// : * / | ? and the double quote made "_", cut to 130 bytes on a character boundary.
void MakeSafeFileName(std::string& title);

// Removes the line end (CR LF, LF or CR) at the end of a line read from a file.
void StripLineEnd(std::string& text);

// The picture format id of a path's extension (1 BMP ... 15 RAS); 0 when the
// extension names no picture format.
int GetImageTypeFromExt(std::string_view path);

// The lower-case extension, without its dot, under which a picture format id is
// saved ("jpg" for 3); empty for an id that names no format.
std::string GetExtFromImageType(int imageType);
