#pragma once
// A picture stored as its pixels' R, G, B bytes from the bottom row up, as the graph
// files and the graph cache keep thumbnails.
#include "image/lorix_image.h"
#include "library/field_reader.h"

#include <string>

void AppendRgbRows(std::string& out, const LorixImage& picture);
// Reads width × height pixels; false, with the picture untouched, when the bytes left
// cannot hold them.
bool ReadRgbRows(FieldReader& in, int width, int height, LorixImage& picture);
