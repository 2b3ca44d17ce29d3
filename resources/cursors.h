#pragma once
// The program's own cursors, drawn at run time under their resource ids: 131 rotate,
// 132 scale, 146 depth, 155 drag copy, 156 drag move, 163 copy/move mode, 188 pan
// the free view, 190 scroll a list or pane. An unknown id gives the arrow.
#include <QCursor>

QCursor ProgramCursor(int id);
