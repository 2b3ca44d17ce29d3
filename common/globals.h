#pragma once
// Process-wide state shared by the subsystems.

// The OpenGL renderer flag. Start-up sets it off and nothing turns it on: every view
// is drawn by the painter.
extern bool UseOpenGL;

// Where the mouse was last found, shared by the frame and the web window:
// 0 not over the page area, 1 over it, 4 a modal dialog of the web window is open.
extern int PageHoverState;
inline constexpr int kPageHoverModalDialog = 4;
