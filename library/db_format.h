#pragma once
// The fixed layouts of the picture database: the 256-byte header of "lorix_idx.dat"
// and "lorix_dat.dat", the 64-byte index entry, the 304-byte carrier header before
// every payload in the data file, and the 320-byte header of a sticky-note payload.
// All little-endian; each structure is serialised field by field.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kDbHeaderSize = 256;
inline constexpr int kIndexEntrySize = 64;
inline constexpr int kCarrierHeaderSize = 304;
inline constexpr int kFusenHeaderSize = 320;
inline constexpr int kCarrierAlignment = 16;
inline constexpr int kCarrierNameSize = 256;
// A carrier is appended with at most 254 name bytes; a rename may use 255. The last
// byte of the name field stays zero either way, so a reader always finds the end.
inline constexpr int kAppendNameLimit = 254;
inline constexpr int kRenameNameLimit = 255;
// Payload lengths live in a uint16 of the entry.
inline constexpr int kMaxPayloadLength = 65535;

inline constexpr char kIndexMagic[] = "LORI001";
inline constexpr char kDataMagic[] = "LORD001";

// Item kinds of the entry's kind byte.
inline constexpr uint8_t kKindPicture = 1;
inline constexpr uint8_t kKindFusen = 2;
inline constexpr uint8_t kKindFile = 3;

inline bool HasJpegPayload(uint8_t kind) { return kind == kKindPicture || kind == kKindFile; }

struct DbFileHeader {
    std::array<uint8_t, 8> magic{};
    uint16_t firstEntryOffset = kDbHeaderSize;
    uint16_t reserved10 = 0;
    uint32_t count = 0;
    std::array<uint8_t, 240> reserved16{};

    static DbFileHeader WithMagic(const char* magic);
    // The magic as text, up to its first zero byte (at most 8 bytes).
    std::string MagicText() const;
    // The header this format writes for a file of this magic: the magic with its zero
    // byte, entries from byte 256, the reserved word zero. Anything else is damage, or
    // a file of a format this program cannot read.
    bool IsUnderstood(const char* magic) const;
};

struct DbIndexEntry {
    int64_t carrierOffset = -1;
    int32_t time = 0;
    int32_t reserved12 = 0;
    uint32_t fileSize = 0;
    float dayOffset = 0;
    float y = 0;
    float scale = 1.0f;
    float rotation = 0;
    uint16_t payloadLength = 0;
    uint8_t kind = 0;
    uint8_t flags = 0;
    uint16_t sourceWidth = 0;
    uint16_t sourceHeight = 0;
    float depth = 0;
    uint16_t openCount = 0;
    uint16_t reserved50 = 0;
    uint32_t reserved52 = 0;
    uint32_t reserved56 = 0;
    uint32_t reserved60 = 0;
};

// A record without a carrier has the offset -1, and no payload.
inline void ForgetCarrier(DbIndexEntry& entry)
{
    entry.carrierOffset = -1;
    entry.payloadLength = 0;
}

struct DbCarrierHeader {
    std::array<uint8_t, 2> signature{{'D', 'A'}};
    uint16_t headerSize = kCarrierHeaderSize;
    // CRC-32 of the payload, so that a thumbnail changed inside the data file is known
    // as damaged; 0 where none was kept (carriers of earlier versions, whose field was
    // reserved and zero).
    uint32_t payloadChecksum = 0;
    uint32_t payloadLength = 0;
    uint16_t sourceWidth = 0;
    uint16_t sourceHeight = 0;
    uint16_t storedWidth = 0;
    uint16_t storedHeight = 0;
    std::array<uint8_t, 28> reserved20{};
    std::array<uint8_t, kCarrierNameSize> name{};

    // The name up to its first zero byte.
    std::string Name() const;
    // Stores at most limit bytes of the name (never half a double-byte character)
    // and zero-fills the rest of the field.
    void SetName(std::string_view text, int limit);
};

struct FusenHeader {
    std::array<uint8_t, 2> signature{{'F', 'U'}};
    uint16_t headerSize = kFusenHeaderSize;
    int64_t createdTime = 0;
    int64_t changedTime = 0;
    std::array<float, 4> textColor{{0, 0, 0, 1.0f}};
    std::array<float, 4> backColor{{0, 0, 0, 1.0f}};
    int32_t textLength = 0;
};

// The payload checksum a carrier header keeps; never 0, which stands for none kept.
uint32_t PayloadChecksum(const uint8_t* payload, size_t length);
// The payload is as its carrier was written, as far as the header can tell.
bool PayloadMatchesChecksum(const DbCarrierHeader& header, const uint8_t* payload, size_t length);

// A carrier header as the program writes it, lying whole inside a data file of this size.
bool IsWholeCarrier(const DbCarrierHeader& header, int64_t at, int64_t size);
// Names are cut to the field's length when stored, so a long path matches the
// carrier name it begins with.
bool NameIsPath(const std::string& name, std::string_view path);

void WriteFileHeader(const DbFileHeader& header, uint8_t* out);
DbFileHeader ReadFileHeader(const uint8_t* in);

void WriteIndexEntry(const DbIndexEntry& entry, uint8_t* out);
DbIndexEntry ReadIndexEntry(const uint8_t* in);

void WriteCarrierHeader(const DbCarrierHeader& header, uint8_t* out);
DbCarrierHeader ReadCarrierHeader(const uint8_t* in);

void WriteFusenHeader(const FusenHeader& header, uint8_t* out);
FusenHeader ReadFusenHeader(const uint8_t* in);

// The zero-filled sticky-note payload: (text length / 256) * 256 + 576 bytes.
int FusenPayloadSize(int textLength);
// Header (text length filled in) and text at offset 320; empty when the payload
// would not fit the 16-bit payload length.
std::vector<uint8_t> MakeFusenPayload(FusenHeader header, std::string_view text);

// Bytes from position to the next multiple of 16.
inline int64_t PaddingTo16(int64_t position) { return (kCarrierAlignment - position % kCarrierAlignment) % kCarrierAlignment; }
inline int64_t RoundUpTo16(int64_t position) { return position + PaddingTo16(position); }

// Length of the longest prefix of at most limit bytes that does not end inside a
// double-byte CP932 character.
size_t Cp932PrefixLength(std::string_view text, size_t limit);

// Text as the program stores it in the side files: CP932 with each double-byte
// character whole, and no control character but the tab a pasted caption may bring
// (paths and URLs keep theirs as character references). Damage rarely leaves a
// stretch of bytes that is all this.
bool IsStoredText(std::string_view text);
// What a damaged value still holds of such text: its whole characters, in order.
std::string StoredTextOf(std::string_view text);
