// Every text conversion on arbitrary bytes: nothing read or written past the end,
// and the round trips that must hold do.
#include "platform/codepage_text.h"
#include "fuzz/fuzz_support.h"
#include "platform/codepage.h"
#include "platform/native_path.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);

    std::string converted;
    ConvertEncoding(bytes, "CP932", "UTF-8", &converted);
    ConvertEncoding(bytes, "EUC-JP", "CP932", &converted);
    const QString wide = FromCp932(bytes);
    ToCp932(wide);
    Cp932ToUtf8(bytes);
    CharacterReferenceLength(bytes, 0);
    // Every text read as UTF-8 (an invalid sequence read as U+FFFD) comes back whole
    // through CP932, and the CP932 written is valid; as a file name and as a path
    // it names the same file again.
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(size));
    const std::string cp932 = ToCp932(text);
    if (FromCp932(cp932) != text || !ConvertEncoding(cp932, "CP932", "UTF-8", &converted))
        std::abort();
    const std::string utf8 = text.toStdString();
    if (Cp932ToUtf8(Utf8ToCp932(utf8)) != utf8 || FromCp932(CharsToCp932(Utf8ToChars(utf8, U'?'))) != text)
        std::abort();
    if (FromCp932(FileNameToCp932(text)) != text || NativePath(StoredPath(text)) != text)
        std::abort();

    // Every name another system wrote reads as letters, none lost.
    if (!bytes.empty() && OutsideFileName(bytes).isEmpty())
        std::abort();
    OutsideTextIsUtf8(bytes);

    AnsiToUtf8(bytes);
    AnsiToUtf16(bytes);
    Utf16ToUtf8(units);
    Utf8ToUtf16(bytes, true);
    Utf8ToUtf16(bytes, false);
    Utf16ToAnsi(units);
    Utf8ToAnsi(bytes);
    // Every unit is written on its own and read back on its own.
    if (Utf8ToUtf16(Utf16ToUtf8(units), true) != units)
        std::abort();

    std::string euc(bytes);
    SjisToEuc(euc);
    std::string sjis(bytes);
    EucToSjis(sjis);
    if (size >= 2) {
        SjisCodeToEuc(uint16_t(data[0] << 8 | data[1]));
        unsigned char c1 = data[0], c2 = data[1];
        EucPairToSjis(c1, c2);
    }
    return 0;
}
