#include "browser/search_services.h"

#include "common/sjis_text.h"

#include <array>

namespace {

// One row per engine-list row: the Japanese user interface's service, then the
// English one's, each on the service's public search host for that site. The query
// is appended to the prefix with nothing after it. Some of these services have since
// closed or moved; their hosts then answer with a redirect or an error page of their
// own, which is still where the user asked to search.
struct EngineRow {
    const char* japanese;
    const char* english;
};

constexpr std::array<EngineRow, 13> kEngines = {{
    {"http://www.google.co.jp/search?hl=ja&q=", "http://www.google.com/search?&q="},
    {"http://www.google.co.jp/search?hl=ja&lr=lang_ja&q=", "http://news.google.com/news?q="},
    {"http://images.google.co.jp/images?hl=ja&q=", "http://images.google.com/images?q="},
    {"http://search.msn.co.jp/results.aspx?CY=ja&q=", "http://search.msn.com/results.aspx?&q="},
    {"http://search.yahoo.co.jp/search?p=", "http://search.yahoo.com/search?p="},
    {"http://ask.jp/web.asp?ln=ja&q=", "http://www.ask.com/web?q="},
    {"http://www.mooter.co.jp/moot/?keywords=", "http://www.mooter.com/moot/?keywords="},
    {"http://clusty.jp/search?v%3aproject=query-clusty-jp&language=japanese&query=",
     "http://clusty.com/search?query="},
    {"http://www.altavista.com/web/results?q=", "http://www.altavista.com/web/results?q="},
    {"http://www.alltheweb.com/search?cat=web&cs=utf8&_sb_lang=any&q=",
     "http://www.alltheweb.com/search?cat=web&cs=utf8&_sb_lang=any&q="},
    {"http://a9.com/", "http://a9.com/"},
    {"http://www.technorati.jp/search/search.html?query=", "http://technorati.com/search/"},
    {"http://ja.wikipedia.org/wiki/", "http://en.wikipedia.org/wiki/"},
}};

// The tooltip of the go button names this service's one-hit search.
constexpr char kLuckySearchPrefix[] = "http://www.google.co.jp/search?hl=ja&btnI=I&q=";

}  // namespace

AddressInput ClassifyAddressInput(std::string_view text)
{
    if (text.size() < 2)
        return AddressInput::kSearch;
    if (text[0] == ' ')
        return AddressInput::kLiteralAddress;
    if (IsSjisLeadByte(static_cast<unsigned char>(text[0])) && IsSjisTrailByte(static_cast<unsigned char>(text[1])))
        return AddressInput::kSearch;
    // Neither byte is ever a trail byte, so a plain byte search finds only real ones.
    if (text.find_first_of(".:") == std::string_view::npos)
        return AddressInput::kSearch;
    return AddressInput::kAddress;
}

GoButtonState GoButtonFor(std::string_view text, std::string_view currentUrl)
{
    if (ClassifyAddressInput(text) == AddressInput::kSearch)
        return {kGoLabelSearch, kGoSearch};
    const GoMode mode = text.rfind("https://", 0) == 0 ? kGoSecureAddress : kGoAddress;
    return {text == currentUrl ? kGoLabelRefresh : kGoLabelGo, mode};
}

std::string PercentEncodeAll(std::string_view bytes)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(bytes.size() * 3);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        encoded += '%';
        encoded += kHex[byte >> 4];
        encoded += kHex[byte & 0x0F];
    }
    return encoded;
}

std::string LuckySearchUrl(std::string_view encodedQuery)
{
    return kLuckySearchPrefix + std::string(encodedQuery);
}

std::string EngineSearchPrefix(int engineIndex, bool english)
{
    const bool listed = engineIndex >= 0 && engineIndex < static_cast<int>(kEngines.size());
    const EngineRow& row = kEngines[listed ? engineIndex : 0];
    return english ? row.english : row.japanese;
}

bool WantsNewTab(int newTabSetting, bool shiftHeld)
{
    return (newTabSetting != 0) != shiftHeld;
}

bool AddHistoryLine(std::vector<std::string>& history, const std::string& line)
{
    for (const std::string& entry : history) {
        if (SjisCompareNoCase(entry, line) == 0)
            return false;
    }
    history.insert(history.begin(), line);
    return true;
}

bool IsScriptAddress(std::string_view url)
{
    return url.rfind("javascript:", 0) == 0;
}

std::string CompleteTypedAddress(const std::string& address)
{
    static const char* const kSchemesWithoutSlashes[] = {"about:", "javascript:", "mailto:", "data:", "file:"};
    if (address.find("://") != std::string::npos)
        return address;
    for (const char* scheme : kSchemesWithoutSlashes) {
        if (address.rfind(scheme, 0) == 0)
            return address;
    }
    return "http://" + address;
}
