#pragma once
// Process-wide state shared by the subsystems.

// The OpenGL renderer flag. Start-up sets it off and nothing turns it on: every view
// is drawn by the painter.
extern bool UseOpenGL;

// The start found the program folder unwritable (read-only, or its disk full) and
// told the user so: the library is read, and nothing tries to write it back.
extern bool LibraryReadOnly;

// Where the mouse was last found, shared by the frame and the web window:
// 0 not over the page area, 1 over it, 4 a modal dialog of the web window is open.
extern int PageHoverState;
inline constexpr int kPageHoverModalDialog = 4;
