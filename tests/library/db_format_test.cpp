// The stored layouts, byte for byte.
#include "library/db_format.h"
#include "library/le_bytes.h"
#include "tests/library/library_fixture.h"

namespace {

// The magic must be exactly 7 characters: replace() swaps 7 bytes for the whole string, so any
// other length would shift the bytes behind it and change the header's size.
QByteArray BareHeader(const char* magic)
{
    QByteArray bytes(kDbHeaderSize, '\0');
    bytes.replace(0, 7, magic);
    bytes[8] = 0x00;  // first entry at 256 = 0x0100, little-endian
    bytes[9] = 0x01;
    return bytes;
}

TEST_F(LibraryTest, FreshLibraryHasBareHeadersOnly)
{
    EXPECT_EQ(ReadAll(File("lorix_idx.dat")), BareHeader("LORI001"));
    EXPECT_EQ(ReadAll(File("lorix_dat.dat")), BareHeader("LORD001"));
    EXPECT_EQ(db->Count(), 0);
    EXPECT_TRUE(db->IsOpen());
}

// The data file is measured after each add with no flush in between, while the index file is read
// only after FlushDb.
TEST_F(LibraryTest, IndexHoldsOneEntryPerRecordAndDataFileStaysAligned)
{
    for (int i = 0; i < 5; ++i) {
        AddItem("item" + std::to_string(i) + ".url", 1000 + i);
        EXPECT_EQ(QFileInfo(File("lorix_dat.dat")).size() % 16, 0);
        EXPECT_EQ(db->Record(i).entry.carrierOffset % 16, 0);
        EXPECT_GE(db->Record(i).entry.carrierOffset, 256);
    }
    ASSERT_TRUE(db->FlushDb());
    EXPECT_EQ(QFileInfo(File("lorix_idx.dat")).size(), 256 + 64 * 5);
    // The header holds the number of entries at offset 12, as a 32-bit little-endian value.
    EXPECT_EQ(le::GetU32(reinterpret_cast<const uint8_t*>(ReadAll(File("lorix_idx.dat")).constData()) + 12), 5u);
}

// Every field at its offset, with values whose bytes are all distinct.
TEST_F(LibraryTest, EntryAndCarrierHaveExactBytes)
{
    PictureRecord record;
    DbIndexEntry& e = record.entry;
    e.time = 0x11223344;
    e.reserved12 = 0x55667788;
    e.fileSize = 0x99AABBCC;
    e.dayOffset = 1.5f;     // 0x3FC00000
    e.y = -2.0f;            // 0xC0000000
    e.scale = 0.25f;        // 0x3E800000
    e.rotation = 3.0f;      // 0x40400000
    e.kind = kKindFile;
    e.flags = 0x0B;
    // 0x0280 is 640 and 0x01E0 is 480, the same size that is passed to Add below, so the index
    // entry and the carrier agree.
    e.sourceWidth = 0x0280;
    e.sourceHeight = 0x01E0;
    e.depth = -5.0f;        // 0xC0A00000
    e.openCount = 0xBEEF;
    e.reserved50 = 0x1234;
    e.reserved52 = 0xA1A2A3A4;
    e.reserved56 = 0xB1B2B3B4;
    e.reserved60 = 0xC1C2C3C4;
    record.path = "a\\b.url";
    std::vector<uint8_t> payload(37, 0x5A);
    ASSERT_TRUE(db->Add("a\\b.url", payload, record, 640, 480, 128, 128, -1, false));
    ASSERT_TRUE(db->FlushDb());

    QByteArray index = ReadAll(File("lorix_idx.dat"));
    ASSERT_EQ(index.size(), 256 + 64);
    // Two values here were not set in the record above: the carrier offset, and "2500", which is
    // 0x0025 = 37, the length of the payload.
    QByteArray expectedEntry = QByteArray::fromHex(
        "0001000000000000"  // carrier offset 256
        "44332211" "88776655" "ccbbaa99"
        "0000c03f" "000000c0" "0000803e" "00004040"
        "2500" "03" "0b" "8002" "e001"
        "0000a0c0" "efbe" "3412" "a4a3a2a1" "b4b3b2b1" "c4c3c2c1");
    EXPECT_EQ(index.mid(256).toHex(), expectedEntry.toHex());

    QByteArray data = ReadAll(File("lorix_dat.dat"));
    ASSERT_EQ(data.size(), 256 + 352);  // 304 + 37 = 341, padded to 352
    QByteArray carrier = data.mid(256);
    // "3001" is 0x0130 = 304, where the payload starts within the carrier, and "25000000" is its
    // length, 37. The four 16-bit values after it are the 640 x 480 and 128 x 128 given to Add;
    // zeros fill the rest up to the name at 48.
    EXPECT_EQ(carrier.left(48).toHex(), QByteArray::fromHex(
        // The checksum is the CRC-32 of the 37 payload bytes, 0xE199878F.
        "4441" "3001" "8f8799e1" "25000000" "8002" "e001" "8000" "8000"
        "00000000000000000000000000000000000000000000000000000000").toHex());
    EXPECT_EQ(carrier.mid(48, 8), QByteArray("a\\b.url\0", 8));
    // The name field is 256 bytes, from 48 to 304: seven characters, their terminating zero and
    // 248 more zeros.
    EXPECT_EQ(carrier.mid(56, 248), QByteArray(248, '\0'));
    EXPECT_EQ(carrier.mid(304, 37), QByteArray(37, 0x5A));
    EXPECT_EQ(carrier.mid(341), QByteArray(11, '\0'));

    Reopen();
    PictureRecord back;
    ASSERT_TRUE(db->GetRecord(0, back));
    EXPECT_EQ(back.entry.reserved52, 0xA1A2A3A4u);
    EXPECT_EQ(back.entry.openCount, 0xBEEF);
    EXPECT_EQ(back.Stars(), 5);
    EXPECT_TRUE(back.IsLocked());
}

// The same 256-byte field has two limits: an appended name keeps 254 bytes, which leaves two zeros
// at the end, and a renamed one keeps 255, which leaves one.
TEST(CarrierName, KeepsAtMostTheLimitAndNeverHalfACharacter)
{
    DbCarrierHeader header;
    header.SetName(std::string(300, 'x'), kAppendNameLimit);
    EXPECT_EQ(header.Name(), std::string(254, 'x'));
    EXPECT_EQ(header.name[254], 0);
    EXPECT_EQ(header.name[255], 0);
    // The header still holds the 254 x's from above, so a shorter name must also wipe out the end
    // of the longer one.
    header.SetName(std::string(253, 'x') + "\x95\x5c" + "yy", kAppendNameLimit);
    EXPECT_EQ(header.Name(), std::string(253, 'x'));  // the double-byte character would end at 255
    header.SetName(std::string(300, 'z'), kRenameNameLimit);
    EXPECT_EQ(header.Name().size(), 255u);
}

struct FusenSizeCase {
    int textLength;
    int payloadSize;
    friend void PrintTo(const FusenSizeCase& c, std::ostream* os) { *os << c.textLength << " bytes"; }
};
class FusenPayloadTest : public ::testing::TestWithParam<FusenSizeCase> {};

// A payload is a 320-byte header, then the text and its terminating zero rounded up to a multiple
// of 256. With 255 characters, 255 + 1 fills one step: 320 + 256 = 576. With 256, 256 + 1 needs
// two: 320 + 512 = 832.
TEST_P(FusenPayloadTest, SizeFollowsTheTextIn256ByteSteps)
{
    std::string text(size_t(GetParam().textLength), 'n');
    FusenHeader header;
    header.createdTime = 0x0102030405060708;
    std::vector<uint8_t> payload = MakeFusenPayload(header, text);
    ASSERT_EQ(int(payload.size()), GetParam().payloadSize);
    FusenHeader back = ReadFusenHeader(payload.data());
    EXPECT_EQ(back.textLength, GetParam().textLength);
    EXPECT_EQ(back.createdTime, 0x0102030405060708);
    EXPECT_EQ(payload[0], 'F');
    EXPECT_EQ(le::GetU16(payload.data() + 2), 320);
    EXPECT_EQ(payload[size_t(320 + GetParam().textLength)], 0);
}

// The last case is the longest text that is taken: 65023 + 1 = 65024 is exactly 254 steps, and 320
// + 65024 = 65344 still fits in 16 bits.
INSTANTIATE_TEST_SUITE_P(Lengths, FusenPayloadTest,
                         ::testing::Values(FusenSizeCase{0, 576}, FusenSizeCase{255, 576}, FusenSizeCase{256, 832},
                                           FusenSizeCase{65023, 65344}));

// One character more needs a 255th step, and 320 + 65280 = 65600 is above 65535, although the text
// length alone would still fit. The refusal shows as an empty payload.
TEST(FusenPayload, TextTooLongForThe16BitLengthIsRefused)
{
    EXPECT_TRUE(MakeFusenPayload(FusenHeader{}, std::string(65024, 'n')).empty());
}

}  // namespace
