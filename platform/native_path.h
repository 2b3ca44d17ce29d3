#pragma once
// Paths inside the program have their stored form: CP932 bytes with "\" as separator.
// These are the only places where such a path becomes a native one and back.
#include <QString>
#include <string>
#include <string_view>

// Stored path -> native path: CP932 decoded name by name, every "\" separator made
// "/". A relative stored path stays relative (to the current folder).
QString NativePath(std::string_view stored);

// A stored path as the user reads it on this system, "/" between the names; CP932
// like every text the program shows.
std::string ShownPath(std::string_view stored);

// Native path -> stored path. Every native name maps to one stored name and back:
// what CP932 cannot hold, and a "\" or a control character inside a name, are
// character references (FileNameToCp932).
std::string StoredPath(const QString& native);

// The program folder in stored form with a trailing "\": the executable's folder,
// or LORIX_PROGRAM_DIR when that is set (tests give each run a folder of its own).
std::string ProgramDir();

// ProgramDir() + name, as a native path.
QString ProgramFile(std::string_view name);
