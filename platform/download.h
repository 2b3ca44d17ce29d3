#pragma once
// Fetches a URL into memory. DownloadUrl blocks its caller and belongs on a worker
// thread; the window's thread asks through DownloadUrlLater, so a server that never
// answers costs the user nothing but the missing icon or headline.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class QObject;

// Connect and stall limits of one download; the overall limit keeps a server that
// trickles its answer from holding a worker for long.
constexpr int kDownloadConnectTimeoutMs = 3000;
constexpr int kDownloadStallTimeoutS = 3;
constexpr int kDownloadTotalTimeoutMs = 30000;

// Replaces *data with the body of an http or https URL (redirects followed) and returns
// its size in bytes. -1 on any failure, for an HTTP error status, and when the body
// reaches the capacity (it may be larger than what fits).
int DownloadUrl(std::string_view url, std::size_t capacity, std::string* data);

// What DownloadUrl gave: the size (-1 for a failure) and the body.
using DownloadDone = std::function<void(int size, const std::string& data)>;

// Runs DownloadUrl on a thread of its own and calls done with its result on the calling
// thread, from its event loop, unless context is gone by then. Nothing ever waits for
// the worker: the program may quit while a download hangs.
void DownloadUrlLater(std::string url, std::size_t capacity, QObject* context, DownloadDone done);
