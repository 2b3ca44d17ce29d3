#pragma once
// The titles and links a feed gives, in the feed's order. The first pair of a received
// feed is its channel, the rest its items. Titles and links are CP932 text.
#include <cstddef>
#include <string>
#include <vector>

struct TitleLink {
    std::string Title;
    std::string Link;

    friend bool operator==(const TitleLink&, const TitleLink&) = default;
};

// A feed is read into a buffer of this many bytes; a longer feed is not received.
constexpr std::size_t kFeedCapacity = 122880;

class TitleLinkList {
public:
    TitleLinkList() = default;
    virtual ~TitleLinkList() = default;

    // Removes every pair.
    void Clear() { Pairs.clear(); }
    // Appends the pairs found in the feed text (CP932).
    void ParseFeed(const std::string& text);
    // Downloads the feed, converts it to CP932 and parses it; true when the download
    // succeeded. An empty address, or one switched off with a leading "#", fetches nothing.
    bool ReceiveFeed(const std::string& url);

    std::vector<TitleLink> Pairs;
};
