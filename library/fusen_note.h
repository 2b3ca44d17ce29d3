#pragma once
// A sticky note's payload as the note commands see it: its text, its two colours and
// its times, read from and written to the bytes the data file keeps.
#include "common/color_helpers.h"
#include "library/db_format.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the note editor lets through, in CP932 bytes. The 16-bit payload length would
// allow more; the editor's limit keeps a note small enough to draw and to search.
inline constexpr int kFusenTextLimit = 8000;

struct FusenNote {
    std::string text;
    ColorRef textColor = 0;
    ColorRef backColor = 0;
    int64_t createdTime = 0;
    int64_t modifiedTime = 0;
};

// The header of a new payload: colours as 0..1 floats with alpha 1.
FusenHeader MakeFusenHeader(const FusenNote& note);
// The whole payload; empty when the text would not fit the 16-bit payload length.
std::vector<uint8_t> MakeFusenNotePayload(const FusenNote& note);

// Reads a stored payload. False, with *note untouched, when the payload is shorter
// than its header or the header is not a note's; the text is read only inside the
// payload and up to its first zero byte, whatever length the header claims.
bool ReadFusenNote(std::span<const uint8_t> payload, FusenNote* note);

// A stored colour float (0..1) back to its byte: times 255, truncated, low byte kept.
int FusenColorByte(float value);

// A measured side in pixels as the 16-bit source size of the entry and the carrier.
uint16_t FusenSourceSide(int pixels);
