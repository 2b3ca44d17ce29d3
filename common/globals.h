#pragma once
// Process-wide state shared by the subsystems.

// The OpenGL renderer flag. Start-up sets it off and nothing turns it on: every view
// is drawn by the painter.
extern bool UseOpenGL;

// The start found the program folder unwritable (read-only, or its disk full) and
// told the user so: the library is read, and nothing tries to write it back.
extern bool LibraryReadOnly;
