#pragma once
// Fetches a URL into memory on the calling thread. The program's design is single-
// threaded: the caller waits, and no event is handled meanwhile (no nested event loop).
#include <cstddef>
#include <string>
#include <string_view>

// Connect and stall limits of one download; the overall limit keeps a server that
// trickles its answer from freezing the window.
constexpr int kDownloadConnectTimeoutMs = 3000;
constexpr int kDownloadStallTimeoutS = 3;
constexpr int kDownloadTotalTimeoutMs = 30000;

// Replaces *data with the body of an http or https URL (redirects followed) and returns
// its size in bytes. -1 on any failure, for an HTTP error status, and when the body
// reaches the capacity (it may be larger than what fits).
int DownloadUrl(std::string_view url, std::size_t capacity, std::string* data);
