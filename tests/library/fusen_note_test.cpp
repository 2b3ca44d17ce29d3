// Sticky-note payloads as the note commands write and read them.
#include "library/fusen_note.h"
#include "library/le_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Every channel of the two colours holds a different value, so a payload that swaps red and blue,
// or text and background, fails the offset checks.
FusenNote SampleNote(std::string text)
{
    FusenNote note;
    note.text = std::move(text);
    note.textColor = MakeColorRef(10, 20, 30);
    note.backColor = 0x6CF4E0;  // red 224, green 244, blue 108
    // Eight different bytes, so a swapped or shortened store cannot pass; the negative time below
    // does the same for the sign.
    note.createdTime = 0x0102030405060708;
    note.modifiedTime = -2;
    return note;
}

TEST(FusenNote, PayloadHoldsTheHeaderFieldsAtTheirOffsets)
{
    // Three text bytes and a terminator take one block of 256 after the 320-byte header: 320 + 256
    // = 576.
    const std::vector<uint8_t> payload = MakeFusenNotePayload(SampleNote("abc"));
    ASSERT_EQ(payload.size(), 576u);
    const uint8_t* p = payload.data();
    EXPECT_EQ(p[0], 'F');
    EXPECT_EQ(p[1], 'U');
    EXPECT_EQ(le::GetU16(p + 2), 320);
    EXPECT_EQ(le::GetI64(p + 8), 0x0102030405060708);
    EXPECT_EQ(le::GetI64(p + 16), -2);
    EXPECT_FLOAT_EQ(le::GetF32(p + 28), 10 / 255.0f);
    EXPECT_FLOAT_EQ(le::GetF32(p + 32), 20 / 255.0f);
    EXPECT_FLOAT_EQ(le::GetF32(p + 36), 30 / 255.0f);
    EXPECT_FLOAT_EQ(le::GetF32(p + 40), 1.0f);
    EXPECT_FLOAT_EQ(le::GetF32(p + 44), 224 / 255.0f);
    EXPECT_FLOAT_EQ(le::GetF32(p + 48), 244 / 255.0f);
    EXPECT_FLOAT_EQ(le::GetF32(p + 52), 108 / 255.0f);
    EXPECT_FLOAT_EQ(le::GetF32(p + 56), 1.0f);
    EXPECT_EQ(le::GetI32(p + 92), 3);
    // The explicit length of 4 keeps the terminator in the comparison; a plain literal would stop
    // before it.
    EXPECT_EQ(std::string(p + 320, p + 324), std::string("abc\0", 4));
    // One sample from each gap between the fields checked above, and 319, the last byte before the
    // text.
    for (size_t at : {size_t(4), size_t(24), size_t(60), size_t(96), size_t(319)})
        EXPECT_EQ(p[at], 0) << "reserved byte " << at;
    EXPECT_EQ(std::count(payload.begin() + 323, payload.end(), 0), 576 - 323);
}

// The terminator counts towards the block: 255 bytes still fit in 256, while 256 bytes need a
// second block, 320 + 512 = 832. 65100 bytes would need 255 blocks, 65600 bytes with the header,
// and give an empty vector instead of a shortened note.
TEST(FusenNote, SizeSteppedEvery256TextBytes)
{
    EXPECT_EQ(MakeFusenNotePayload(SampleNote(std::string(255, 'a'))).size(), 576u);
    EXPECT_EQ(MakeFusenNotePayload(SampleNote(std::string(256, 'a'))).size(), 832u);
    EXPECT_TRUE(MakeFusenNotePayload(SampleNote(std::string(65100, 'a'))).empty());
}

// The colours come back byte for byte through their floats: every byte value survives.
TEST(FusenNote, ReadingGivesBackTextColoursAndTimes)
{
    // Green runs against red, so a mix-up of the two shows in every round.
    for (int byte = 0; byte < 256; ++byte) {
        FusenNote written = SampleNote("line 1\r\n\x93\xfa\x96\x7b");
        written.textColor = MakeColorRef(byte, 255 - byte, byte);
        written.backColor = MakeColorRef(255 - byte, byte, 0);
        FusenNote read;
        ASSERT_TRUE(ReadFusenNote(MakeFusenNotePayload(written), &read));
        EXPECT_EQ(read.text, written.text);
        EXPECT_EQ(read.textColor, written.textColor) << byte;
        EXPECT_EQ(read.backColor, written.backColor) << byte;
        EXPECT_EQ(read.createdTime, written.createdTime);
        EXPECT_EQ(read.modifiedTime, written.modifiedTime);
    }
}

struct CorruptCase {
    const char* name;
    size_t size;       // the payload is cut to this many bytes
    int32_t length;    // written over the header's text length; -1 keeps it
    uint8_t signature; // written over the first byte
    bool readable;
    // What the note holds afterwards: the marker text if the payload is refused, else as much text
    // as was really there.
    const char* text;
    friend void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }
};

class FusenCorruptPayload : public ::testing::TestWithParam<CorruptCase> {};

// Each payload is cut to its exact size, so a read past it would leave the vector.
TEST_P(FusenCorruptPayload, IsNeverReadPastItsEnd)
{
    const CorruptCase& c = GetParam();
    std::vector<uint8_t> payload = MakeFusenNotePayload(SampleNote(std::string(300, 'x')));
    // Patched while the payload still has its full 832 bytes; after the cut, offset 92 may lie
    // outside it.
    if (c.length != -1)
        le::PutI32(payload.data() + 92, c.length);
    payload[0] = c.signature;
    payload.resize(c.size);
    // Shrinking the size alone keeps the old allocation, where a read too far would go unnoticed.
    payload.shrink_to_fit();
    FusenNote note;
    note.text = "untouched";
    EXPECT_EQ(ReadFusenNote(payload, &note), c.readable);
    EXPECT_EQ(note.text, c.text);
}

// The text read is the smaller of the claimed length and the bytes after the header: cut to 330, a
// claim of 300 gives 330 - 320 = 10 characters. A negative claim gives an empty text, yet the note
// still counts as readable.
INSTANTIATE_TEST_SUITE_P(Payloads, FusenCorruptPayload, ::testing::Values(
    CorruptCase{"Empty", 0, -1, 'F', false, "untouched"},
    CorruptCase{"ShorterThanHeader", 319, -1, 'F', false, "untouched"},
    CorruptCase{"NotANote", 832, -1, 'D', false, "untouched"},
    CorruptCase{"HeaderOnlyClaimingText", 320, 300, 'F', true, ""},
    CorruptCase{"TextCutShort", 330, 300, 'F', true, "xxxxxxxxxx"},
    CorruptCase{"HugeLength", 325, 0x7FFFFFFF, 'F', true, "xxxxx"},
    CorruptCase{"NegativeLength", 832, -5, 'F', true, ""},
    CorruptCase{"LengthShorterThanText", 832, 4, 'F', true, "xxxx"}));

TEST(FusenNote, MeasuredSidesFitTheSixteenBitFields)
{
    EXPECT_EQ(FusenSourceSide(24), 24);
    // Held at the largest 16-bit value; plain truncation would give 70000 - 65536 = 4464.
    EXPECT_EQ(FusenSourceSide(70000), 65535);
    EXPECT_EQ(FusenSourceSide(-1), 0);
    EXPECT_EQ(FusenColorByte(2.0f), 254);  // 510 keeps its low byte
    EXPECT_EQ(FusenColorByte(1e30f), 0);
}

}  // namespace
