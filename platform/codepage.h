#pragma once
// Code-page conversion at the edge between the model's CP932 bytes and Qt.
// Everything goes through glibc iconv with the names "CP932", "EUC-JP" and "UTF-8";
// the process locale is never touched.
#include <QString>
#include <string>
#include <string_view>

// Converts between two iconv encodings. Returns false (and leaves *out with what was
// converted so far) on an invalid or truncated sequence, or a character the target
// cannot hold.
bool ConvertEncoding(std::string_view in, const char* from, const char* to, std::string* out);

// CP932 bytes -> UTF-16. An invalid byte becomes U+FFFD; the rest still converts.
QString FromCp932(std::string_view bytes);

// UTF-16 -> CP932 bytes. A character CP932 cannot hold becomes "?".
std::string ToCp932(const QString& text);

// UTF-16 -> CP932 bytes, refusing text with a character CP932 cannot hold
// (for names of files and folders the program creates or imports).
bool ToCp932Strict(const QString& text, std::string* out);

// The same pair for UTF-8 bytes in std::string.
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);
