#include "platform/codepage.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>
#include <utility>

namespace {

// iconv_open is costly next to a short conversion, so each thread keeps its
// descriptors for the few encoding pairs the program uses.
iconv_t Descriptor(const char* from, const char* to)
{
    struct Closer {
        void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
    };
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<void, Closer>> cache;
    auto key = std::make_pair(std::string(from), std::string(to));
    auto it = cache.find(key);
    if (it == cache.end()) {
        iconv_t cd = iconv_open(to, from);
        if (cd == reinterpret_cast<iconv_t>(-1))
            return cd;
        it = cache.emplace(key, std::unique_ptr<void, Closer>(cd)).first;
    }
    iconv_t cd = static_cast<iconv_t>(it->second.get());
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return cd;
}

// Length of the UTF-8 sequence a lead byte starts, so that an unmappable
// character is skipped whole rather than byte by byte.
size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC2 && lead < 0xE0) return 2;
    return 1;
}

enum class OnError { Stop, Replace };

// Converts in to out. On a sequence the source cannot decode or the target
// cannot hold, either stops (returning false) or writes `replacement` and skips
// one character of the input. Returns false whenever anything was replaced.
bool Convert(std::string_view in, const char* from, const char* to, std::string* out,
             OnError onError, std::string_view replacement, bool inputIsUtf8)
{
    out->clear();
    iconv_t cd = Descriptor(from, to);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    bool clean = true;
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[4096];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t result = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out->append(buffer, dst - buffer);
        if (result != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        clean = false;
        if (onError == OnError::Stop)
            return false;
        out->append(replacement);
        size_t skip = inputIsUtf8 ? Utf8SequenceLength(static_cast<unsigned char>(*src)) : 1;
        if (errno == EINVAL || skip > srcLeft)
            skip = srcLeft;
        src += skip;
        srcLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out->append(buffer, dst - buffer);
    return clean;
}

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

}  // namespace

bool ConvertEncoding(std::string_view in, const char* from, const char* to, std::string* out)
{
    return Convert(in, from, to, out, OnError::Stop, {}, false);
}

std::string Cp932ToUtf8(std::string_view cp932)
{
    std::string utf8;
    Convert(cp932, "CP932", "UTF-8", &utf8, OnError::Replace, kReplacementUtf8, false);
    return utf8;
}

std::string Utf8ToCp932(std::string_view utf8)
{
    std::string cp932;
    Convert(utf8, "UTF-8", "CP932", &cp932, OnError::Replace, "?", true);
    return cp932;
}

QString FromCp932(std::string_view bytes)
{
    std::string utf8 = Cp932ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToCp932(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    return Utf8ToCp932(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

bool ToCp932Strict(const QString& text, std::string* out)
{
    QByteArray utf8 = text.toUtf8();
    std::string converted;
    if (!Convert(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), "UTF-8", "CP932",
                 &converted, OnError::Stop, {}, true))
        return false;
    *out = std::move(converted);
    return true;
}
