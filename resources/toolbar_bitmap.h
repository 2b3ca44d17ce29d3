#pragma once
// The toolbar's button pictures, drawn by the program: one cell per button that
// is not a separator, left to right, on a transparent strip.
#include "platform/resource_tables.h"

#include <QImage>

QImage ToolbarBitmap(const Toolbar& toolbar);
