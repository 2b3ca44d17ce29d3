#pragma once
// Paths inside the program have their stored form: CP932 bytes with "\" as separator.
// These are the only places where such a path becomes a native one and back.
#include <QString>
#include <string>
#include <string_view>

// Stored path -> native path: CP932 decoded, every "\" character made "/".
// A relative stored path stays relative (to the current folder).
QString NativePath(std::string_view stored);

// Native path -> stored path. Characters CP932 cannot hold become "?"; use
// StoredPathStrict where such a name must be refused instead.
std::string StoredPath(const QString& native);
bool StoredPathStrict(const QString& native, std::string* stored);

// The program folder in stored form with a trailing "\": the executable's folder,
// or LORIX_PROGRAM_DIR when that is set (tests give each run a folder of its own).
std::string ProgramDir();

// ProgramDir() + name, as a native path.
QString ProgramFile(std::string_view name);
