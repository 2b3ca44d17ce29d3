#pragma once
// Process-wide state shared by the subsystems.

// The OpenGL renderer flag. Start-up sets it off and nothing turns it on: every view
// is drawn by the painter.
extern bool UseOpenGL;
