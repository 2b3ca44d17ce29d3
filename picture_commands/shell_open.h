#pragma once
// Opening a file or folder of the program with the application its type is associated with.
#include <string>

class QUrl;

// The address of a stored path's file or folder, as the desktop and a drag take it.
QUrl LocalFileUrl(const std::string& path);

// `file` is a stored path. When nothing opens it the user is told, as a failed shell
// open is told; false then.
bool ShellOpenFile(const std::string& file);

// `path` is a stored path of a file or folder, handed to the desktop. The desktop tells
// only that nothing took it, never why: the user is told that much, and false comes back.
bool OpenOnDesktopOrTell(const std::string& path);
