#pragma once
// Opening a file of the program with the application its type is associated with.
#include <string>

// `file` is a stored path. When nothing opens it the user is told, as a failed shell
// open is told; false then.
bool ShellOpenFile(const std::string& file);
