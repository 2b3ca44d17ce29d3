/*
 * Converts between a picture's blue-green-red rows and packed red, green, blue bytes, three per
 * pixel with no padding between rows.
 */
#include "library/rgb_rows.h"

#include <string_view>

void AppendRgbRows(std::string& out, const LorixImage& picture)
{
    const size_t width = size_t(picture.Width());
    size_t at = out.size();
    // Grows out once and keeps what it held; a 2 x 2 picture adds 12 bytes, filled from at
    // onwards.
    out.resize(at + width * size_t(picture.Height()) * 3);
    for (int y = 0; y < picture.Height(); ++y) {
        const uint8_t* row = picture.RowBgr(y);
        for (size_t x = 0; x < width; ++x, at += 3) {
            out[at] = char(row[3 * x + 2]);
            out[at + 1] = char(row[3 * x + 1]);
            out[at + 2] = char(row[3 * x]);
        }
    }
}

bool ReadRgbRows(FieldReader& in, int width, int height, LorixImage& picture)
{
    std::string_view pixels;
    // Widened before multiplying, so large dimensions do not overflow int.
    if (!in.Bytes(size_t(width) * size_t(height) * 3, pixels))
        return false;
    LorixImage read(width, height);
    const auto* at = reinterpret_cast<const uint8_t*>(pixels.data());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, at += 3)
            read.SetPixel(x, y, RgbColor{at[0], at[1], at[2]});
    }
    picture = std::move(read);
    return true;
}
