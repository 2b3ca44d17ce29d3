#pragma once
// The titles and links a feed gives, in the feed's order. The first pair of a received
// feed is its channel, the rest its items. Titles and links are CP932 text.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QObject;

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
    // Appends the pairs of a downloaded feed in whatever encoding it came.
    void AddReceivedFeed(const std::string& raw);

    std::vector<TitleLink> Pairs;
};

// Downloads a feed off the window's thread and hands its raw bytes to done on the
// window's thread (received false when the download failed), unless context is gone by
// then. An empty address, or one switched off with a leading "#", fails at once, before
// this returns.
using FeedReceived = std::function<void(bool received, const std::string& raw)>;
void ReceiveFeedLater(const std::string& url, QObject* context, FeedReceived done);
