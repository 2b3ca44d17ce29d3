/*
 * Converts the database's file header, index entries, carriers and fusen notes between structs and
 * bytes at fixed offsets, and holds the rules that decide whether such bytes are usable. The write
 * and read functions come in pairs over one offset table each, so a layout change has to reach
 * both of a pair. They check no lengths or values: the caller hands over a buffer of the layout's
 * full size, and IsUnderstood, IsWholeCarrier and PayloadMatchesChecksum judge what was read. The
 * text functions at the end walk CP932 strings a character at a time, so that no double-byte
 * character is split.
 */
#include "library/db_format.h"

#include "library/le_bytes.h"
#include "platform/codepage.h"

#include <zlib.h>

#include <algorithm>

namespace {

// Field offsets of the stored layouts; the static_asserts pin each layout's size
// to the end of its last field.
namespace header_at {
constexpr int kMagic = 0, kFirstEntry = 8, kReserved10 = 10, kCount = 12, kReserved16 = 16;
static_assert(kReserved16 + 240 == kDbHeaderSize);
}  // namespace header_at

namespace entry_at {
// The fields follow each other without a gap up to 60 + 4 = 64 bytes, so WriteIndexEntry sets each
// byte of its buffer and needs no clearing first.
constexpr int kOffset = 0, kTime = 8, kReserved12 = 12, kFileSize = 16, kDayOffset = 20, kY = 24,
              kScale = 28, kRotation = 32, kPayloadLength = 36, kKind = 38, kFlags = 39,
              kSourceWidth = 40, kSourceHeight = 42, kDepth = 44, kOpenCount = 48,
              kReserved50 = 50, kReserved52 = 52, kReserved56 = 56, kReserved60 = 60;
static_assert(kReserved60 + 4 == kIndexEntrySize);
}  // namespace entry_at

namespace carrier_at {
constexpr int kSignature = 0, kHeaderSize = 2, kPayloadChecksum = 4, kPayloadLength = 8, kSourceWidth = 12,
              kSourceHeight = 14, kStoredWidth = 16, kStoredHeight = 18, kReserved20 = 20, kName = 48;
static_assert(kReserved20 + 28 == kName);
static_assert(kName + kCarrierNameSize == kCarrierHeaderSize);
}  // namespace carrier_at

namespace fusen_at {
// Unlike the other layouts this one has holes: bytes 4 to 7, 24 to 27 and 60 to 91 belong to no
// field, nor does the reserved tail from 96 to 319.
constexpr int kSignature = 0, kHeaderSize = 2, kCreated = 8, kChanged = 16, kTextColor = 28,
              kBackColor = 44, kTextLength = 92, kReserved96 = 96;
static_assert(kTextColor + 16 == kBackColor);
static_assert(kReserved96 + 224 == kFusenHeaderSize);
}  // namespace fusen_at

}  // namespace

// Copies up to the end of the array or the terminating zero of the given text, whichever comes
// first. A magic that fills the array is stored without a terminator, which is why MagicText also
// stops at the array's end.
DbFileHeader DbFileHeader::WithMagic(const char* magic)
{
    DbFileHeader header;
    for (size_t i = 0; i < header.magic.size() && magic[i] != 0; ++i)
        header.magic[i] = uint8_t(magic[i]);
    return header;
}

std::string DbFileHeader::MagicText() const
{
    auto end = std::find(magic.begin(), magic.end(), uint8_t(0));
    return std::string(magic.begin(), end);
}

// Compares the whole magic array, padding included, so a stored magic that merely begins with the
// expected text is refused. The count and the reserved tail are not looked at.
bool DbFileHeader::IsUnderstood(const char* expected) const
{
    return magic == WithMagic(expected).magic && firstEntryOffset == kDbHeaderSize && reserved10 == 0;
}

// Here at is where the header starts and size is where the readable bytes end. The room left is
// computed in signed 64 bits, so a header that itself runs past the end gives a negative number,
// which no payload length fits. An empty name also disqualifies the carrier.
bool IsWholeCarrier(const DbCarrierHeader& header, int64_t at, int64_t size)
{
    return header.signature[0] == 'D' && header.signature[1] == 'A' && header.headerSize == kCarrierHeaderSize &&
           header.payloadLength <= kMaxPayloadLength &&
           int64_t(header.payloadLength) <= size - at - kCarrierHeaderSize && !header.Name().empty();
}

// Zero is kept free to mean that no checksum was stored, so a CRC that comes out as 0 is stored as
// 1; an empty payload is such a case. PayloadMatchesChecksum relies on this.
uint32_t PayloadChecksum(const uint8_t* payload, size_t length)
{
    const uint32_t checksum = uint32_t(crc32(0L, payload, uInt(length)));
    return checksum != 0 ? checksum : 1;
}

// A header with checksum 0 accepts whatever payload it is given; otherwise the payload must give
// the same value again.
bool PayloadMatchesChecksum(const DbCarrierHeader& header, const uint8_t* payload, size_t length)
{
    return header.payloadChecksum == 0 || header.payloadChecksum == PayloadChecksum(payload, length);
}

// A stored name may be a cut path, so a prefix counts as a match, but only when the name is long
// enough to have been cut: at least kAppendNameLimit - 2 bytes. The slack is needed because a cut
// that would split a double-byte character falls one byte short of the limit. A shorter name has
// to equal the path.
bool NameIsPath(const std::string& name, std::string_view path)
{
    return name == path || (name.size() + 2 >= size_t(kAppendNameLimit) && path.substr(0, name.size()) == name);
}

void WriteFileHeader(const DbFileHeader& header, uint8_t* out)
{
    using namespace header_at;
    std::copy(header.magic.begin(), header.magic.end(), out + kMagic);
    le::PutU16(out + kFirstEntry, header.firstEntryOffset);
    le::PutU16(out + kReserved10, header.reserved10);
    le::PutU32(out + kCount, header.count);
    // The reserved bytes are written back as they were read, so rewriting a header does not lose
    // what they hold.
    std::copy(header.reserved16.begin(), header.reserved16.end(), out + kReserved16);
}

DbFileHeader ReadFileHeader(const uint8_t* in)
{
    using namespace header_at;
    DbFileHeader header;
    std::copy(in + kMagic, in + kMagic + 8, header.magic.begin());
    header.firstEntryOffset = le::GetU16(in + kFirstEntry);
    header.reserved10 = le::GetU16(in + kReserved10);
    header.count = le::GetU32(in + kCount);
    std::copy(in + kReserved16, in + kDbHeaderSize, header.reserved16.begin());
    return header;
}

void WriteIndexEntry(const DbIndexEntry& e, uint8_t* out)
{
    using namespace entry_at;
    le::PutI64(out + kOffset, e.carrierOffset);
    le::PutI32(out + kTime, e.time);
    le::PutI32(out + kReserved12, e.reserved12);
    le::PutU32(out + kFileSize, e.fileSize);
    le::PutF32(out + kDayOffset, e.dayOffset);
    le::PutF32(out + kY, e.y);
    le::PutF32(out + kScale, e.scale);
    le::PutF32(out + kRotation, e.rotation);
    le::PutU16(out + kPayloadLength, e.payloadLength);
    le::PutU8(out + kKind, e.kind);
    le::PutU8(out + kFlags, e.flags);
    le::PutU16(out + kSourceWidth, e.sourceWidth);
    le::PutU16(out + kSourceHeight, e.sourceHeight);
    le::PutF32(out + kDepth, e.depth);
    le::PutU16(out + kOpenCount, e.openCount);
    le::PutU16(out + kReserved50, e.reserved50);
    le::PutU32(out + kReserved52, e.reserved52);
    le::PutU32(out + kReserved56, e.reserved56);
    le::PutU32(out + kReserved60, e.reserved60);
}

DbIndexEntry ReadIndexEntry(const uint8_t* in)
{
    using namespace entry_at;
    DbIndexEntry e;
    e.carrierOffset = le::GetI64(in + kOffset);
    e.time = le::GetI32(in + kTime);
    e.reserved12 = le::GetI32(in + kReserved12);
    e.fileSize = le::GetU32(in + kFileSize);
    e.dayOffset = le::GetF32(in + kDayOffset);
    e.y = le::GetF32(in + kY);
    e.scale = le::GetF32(in + kScale);
    e.rotation = le::GetF32(in + kRotation);
    e.payloadLength = le::GetU16(in + kPayloadLength);
    e.kind = le::GetU8(in + kKind);
    e.flags = le::GetU8(in + kFlags);
    e.sourceWidth = le::GetU16(in + kSourceWidth);
    e.sourceHeight = le::GetU16(in + kSourceHeight);
    e.depth = le::GetF32(in + kDepth);
    e.openCount = le::GetU16(in + kOpenCount);
    e.reserved50 = le::GetU16(in + kReserved50);
    e.reserved52 = le::GetU32(in + kReserved52);
    e.reserved56 = le::GetU32(in + kReserved56);
    e.reserved60 = le::GetU32(in + kReserved60);
    return e;
}

std::string DbCarrierHeader::Name() const
{
    auto end = std::find(name.begin(), name.end(), uint8_t(0));
    return std::string(name.begin(), end);
}

void DbCarrierHeader::SetName(std::string_view text, int limit)
{
    // The cut stays at least one byte below the field's size, so a zero always follows the name
    // and Name() finds its end there.
    size_t length = Cp932PrefixLength(text, size_t(std::min(limit, kCarrierNameSize - 1)));
    // Clears the whole field first, or the tail of a longer earlier name would follow the new one.
    name.fill(0);
    std::copy(text.begin(), text.begin() + length, name.begin());
}

void WriteCarrierHeader(const DbCarrierHeader& h, uint8_t* out)
{
    using namespace carrier_at;
    std::copy(h.signature.begin(), h.signature.end(), out + kSignature);
    le::PutU16(out + kHeaderSize, h.headerSize);
    le::PutU32(out + kPayloadChecksum, h.payloadChecksum);
    le::PutU32(out + kPayloadLength, h.payloadLength);
    le::PutU16(out + kSourceWidth, h.sourceWidth);
    le::PutU16(out + kSourceHeight, h.sourceHeight);
    le::PutU16(out + kStoredWidth, h.storedWidth);
    le::PutU16(out + kStoredHeight, h.storedHeight);
    std::copy(h.reserved20.begin(), h.reserved20.end(), out + kReserved20);
    std::copy(h.name.begin(), h.name.end(), out + kName);
}

DbCarrierHeader ReadCarrierHeader(const uint8_t* in)
{
    using namespace carrier_at;
    DbCarrierHeader h;
    std::copy(in + kSignature, in + kSignature + 2, h.signature.begin());
    h.headerSize = le::GetU16(in + kHeaderSize);
    h.payloadChecksum = le::GetU32(in + kPayloadChecksum);
    h.payloadLength = le::GetU32(in + kPayloadLength);
    h.sourceWidth = le::GetU16(in + kSourceWidth);
    h.sourceHeight = le::GetU16(in + kSourceHeight);
    h.storedWidth = le::GetU16(in + kStoredWidth);
    h.storedHeight = le::GetU16(in + kStoredHeight);
    std::copy(in + kReserved20, in + kReserved20 + 28, h.reserved20.begin());
    std::copy(in + kName, in + kCarrierHeaderSize, h.name.begin());
    return h;
}

void WriteFusenHeader(const FusenHeader& h, uint8_t* out)
{
    using namespace fusen_at;
    // The holes and the reserved tail have no field in FusenHeader to fill them; without this they
    // would keep whatever the buffer held. ReadFusenHeader does not return them either, so a
    // header read and written again has zeros there.
    std::fill(out, out + kFusenHeaderSize, uint8_t(0));
    std::copy(h.signature.begin(), h.signature.end(), out + kSignature);
    le::PutU16(out + kHeaderSize, h.headerSize);
    le::PutI64(out + kCreated, h.createdTime);
    le::PutI64(out + kChanged, h.changedTime);
    // Both colours are four consecutive floats; the last round, i = 3, covers bytes 40 to 43 and
    // 56 to 59.
    for (int i = 0; i < 4; ++i) {
        le::PutF32(out + kTextColor + 4 * i, h.textColor[i]);
        le::PutF32(out + kBackColor + 4 * i, h.backColor[i]);
    }
    le::PutI32(out + kTextLength, h.textLength);
}

FusenHeader ReadFusenHeader(const uint8_t* in)
{
    using namespace fusen_at;
    FusenHeader h;
    std::copy(in + kSignature, in + kSignature + 2, h.signature.begin());
    h.headerSize = le::GetU16(in + kHeaderSize);
    h.createdTime = le::GetI64(in + kCreated);
    h.changedTime = le::GetI64(in + kChanged);
    for (int i = 0; i < 4; ++i) {
        h.textColor[i] = le::GetF32(in + kTextColor + 4 * i);
        h.backColor[i] = le::GetF32(in + kBackColor + 4 * i);
    }
    h.textLength = le::GetI32(in + kTextLength);
    return h;
}

// The 320-byte header plus room for the text in steps of 256, with one step more than the whole
// steps the text fills. At least one zero byte therefore follows the text: 255 bytes give 576,
// leaving 256 for the text, while 256 bytes give 832, leaving 512.
int FusenPayloadSize(int textLength)
{
    return textLength / 256 * 256 + 576;
}

// Takes the header by value and sets only its textLength; the signature and the other fields must
// already be filled in by the caller. An empty vector means the note does not fit in a payload.
std::vector<uint8_t> MakeFusenPayload(FusenHeader header, std::string_view text)
{
    int size = FusenPayloadSize(int(text.size()));
    // The text's own length is tested as well, since size was worked out from a length narrowed to
    // int and may say nothing about a huge text.
    if (text.size() > size_t(kMaxPayloadLength) || size > kMaxPayloadLength)
        return {};
    std::vector<uint8_t> payload(size_t(size), 0);
    header.textLength = int32_t(text.size());
    WriteFusenHeader(header, payload.data());
    std::copy(text.begin(), text.end(), payload.begin() + kFusenHeaderSize);
    return payload;
}

// Returns the longest length within the limit that ends between characters. With one single-byte
// and two double-byte characters and a limit of 4, the walk goes 0, 1, 3 and stops, as the next
// step would reach 5. Text that already fits is not walked at all.
size_t Cp932PrefixLength(std::string_view text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    size_t at = 0;
    while (at < limit) {
        // A lead byte that is the last byte of the text counts as one, so the walk does not step
        // past the end.
        size_t step = IsSjisLeadByte(uint8_t(text[at])) && at + 1 < text.size() ? 2 : 1;
        if (at + step > limit)
            break;
        at += step;
    }
    return at;
}

namespace {

// The length of the stored character at the front of [at, end); 0 when none starts there.
size_t StoredCharLength(const char* at, const char* end)
{
    const auto byte = uint8_t(*at);
    if (IsSjisLeadByte(byte))
        return end - at > 1 && IsSjisTrailByte(uint8_t(at[1])) ? 2 : 0;
    const bool control = (byte < 0x20 && byte != '\t') || byte == 0x7F;
    // Line breaks count as control bytes here; the tab is the one exception. Lead bytes have
    // already returned above, so a high byte that gets this far is a single-byte character or one
    // of the refused values.
    return control || byte == 0x80 || byte == 0xA0 || byte > 0xFC ? 0 : 1;
}

}  // namespace

// True when the text consists of whole stored characters only; empty text passes.
bool IsStoredText(std::string_view text)
{
    const char* end = text.data() + text.size();
    for (const char* at = text.data(); at < end;) {
        const size_t length = StoredCharLength(at, end);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string StoredTextOf(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    const char* end = text.data() + text.size();
    for (const char* at = text.data(); at < end;) {
        const size_t length = StoredCharLength(at, end);
        kept.append(at, length);
        // A refused byte is skipped alone, which also keeps the loop moving. After a lead byte
        // with a wrong second byte, that second byte is looked at afresh: 0x81 0x20 loses the 0x81
        // and keeps the space.
        at += std::max<size_t>(length, 1);
    }
    return kept;
}
