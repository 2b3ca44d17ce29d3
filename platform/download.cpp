#include "platform/download.h"

#include <curl/curl.h>

#include <memory>

namespace {

struct Sink {
    std::string* data;
    std::size_t capacity;
};

// Returning less than it was given makes libcurl stop with a write error, which ends
// a body that reaches the capacity without reading the rest of it.
std::size_t Append(char* bytes, std::size_t size, std::size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const std::size_t length = size * count;
    if (sink->data->size() + length >= sink->capacity)
        return 0;
    sink->data->append(bytes, length);
    return length;
}

void InitCurlOnce()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

void SetOptions(CURL* curl, const std::string& url, Sink* sink)
{
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(kDownloadConnectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(kDownloadStallTimeoutS));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(kDownloadTotalTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink);
}

}  // namespace

int DownloadUrl(std::string_view url, std::size_t capacity, std::string* data)
{
    data->clear();
    InitCurlOnce();
    std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
    if (!curl)
        return -1;
    Sink sink{data, capacity};
    SetOptions(curl.get(), std::string(url), &sink);
    if (curl_easy_perform(curl.get()) != CURLE_OK) {
        data->clear();
        return -1;
    }
    return static_cast<int>(data->size());
}
