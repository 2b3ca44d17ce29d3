/*
 * Turns a sticky note into the payload bytes the data file keeps, and back. Writing scales the
 * colours into a header and puts the text after it. Reading checks size, signature and header size
 * before it touches the caller's note.
 */
#include "library/fusen_note.h"

#include <algorithm>

namespace {

std::array<float, 4> ToFloats(ColorRef colour)
{
    return {RedOf(colour) / 255.0f, GreenOf(colour) / 255.0f, BlueOf(colour) / 255.0f, 1.0f};
}

ColorRef FromFloats(const std::array<float, 4>& rgba)
{
    return MakeColorRef(FusenColorByte(rgba[0]), FusenColorByte(rgba[1]), FusenColorByte(rgba[2]));
}

}  // namespace

FusenHeader MakeFusenHeader(const FusenNote& note)
{
    FusenHeader header;
    header.createdTime = note.createdTime;
    header.changedTime = note.modifiedTime;
    header.textColor = ToFloats(note.textColor);
    header.backColor = ToFloats(note.backColor);
    header.textLength = int32_t(note.text.size());
    return header;
}

std::vector<uint8_t> MakeFusenNotePayload(const FusenNote& note)
{
    return MakeFusenPayload(MakeFusenHeader(note), note.text);
}

bool ReadFusenNote(std::span<const uint8_t> payload, FusenNote* note)
{
    if (payload.size() < size_t(kFusenHeaderSize))
        return false;
    const FusenHeader header = ReadFusenHeader(payload.data());
    if (header.signature[0] != 'F' || header.signature[1] != 'U' || header.headerSize != kFusenHeaderSize)
        return false;
    const auto room = int64_t(payload.size()) - kFusenHeaderSize;
    // A claimed length of 500 with 10 bytes behind the header reads 10; a negative one reads none.
    const auto length = std::clamp<int64_t>(header.textLength, 0, room);
    const auto begin = payload.begin() + kFusenHeaderSize;
    note->text.assign(begin, std::find(begin, begin + length, uint8_t(0)));
    note->textColor = FromFloats(header.textColor);
    note->backColor = FromFloats(header.backColor);
    note->createdTime = header.createdTime;
    note->modifiedTime = header.changedTime;
    return true;
}

int FusenColorByte(float value)
{
    // A float outside int's range would make the cast undefined; such a value is
    // corrupt anyway and keeps no meaningful byte.
    const double scaled = double(value) * 255.0;
    // The range test is negated so that NaN, which fails both comparisons, also gives 0.
    if (!(scaled > -2147483648.0 && scaled < 2147483648.0))
        return 0;
    // 1.0 gives 255 and 0.5 gives 127; 2.0 gives 510, whose low byte is 254.
    return int(scaled) & 0xFF;
}

uint16_t FusenSourceSide(int pixels)
{
    // 70000 holds at 65535, where a bare cast would wrap to 4464.
    return uint16_t(std::clamp(pixels, 0, 65535));
}
