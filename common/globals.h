#pragma once
// Process-wide state shared by the subsystems.
#include <string>

// The OpenGL renderer flag. Start-up sets it off and nothing turns it on: every view
// is drawn by the painter.
extern bool UseOpenGL;

// The start found the program folder unwritable (read-only, or its disk full) and
// told the user so in these words: the library is read, nothing tries to write it
// back, and a change the user asks for is refused with the same words. Empty while
// the folder may be written.
extern std::string LibraryReadOnlyCause;
