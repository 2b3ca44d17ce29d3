#pragma once
// Numbered names for copies of a file, found by probing the folder.
#include <string>
#include <string_view>

// Finds a free name for a copy of the file at `path` (a stored path): name +
// separator + a number of `digits` zero-padded digits (bounded to 1..9) + extension,
// counting from 1. The first name no file has replaces the path. False when the file
// name has no ".", every number is taken, or - when `compare` is set - one of the
// numbered files already holds the same bytes, so no second copy is needed.
bool MakeNumberedFileName(std::string& path, std::string_view separator, int digits,
                          bool compare = false);
