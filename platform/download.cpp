/*
 * Downloads a URL into a string with libcurl, either blocking in DownloadUrl or on a detached
 * thread started by DownloadUrlLater. The asynchronous path files the callback with DownloadPost
 * under an id, and the worker carries only that id. When it ends, PostResult queues the result to
 * the thread DownloadPost lives on, where Deliver looks up the id and calls back. The pointer to
 * the one DownloadPost is shared between threads and guarded by postMutex; its table has no lock
 * and belongs to that one thread.
 */
#include "platform/download.h"

#include <QCoreApplication>
#include <QPointer>

#include <curl/curl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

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
    // The body must stay below the capacity: with 1024, 1000 bytes held and 23 more are accepted,
    // but 24 more are refused.
    if (sink->data->size() + length >= sink->capacity)
        return 0;
    sink->data->append(bytes, length);
    return length;
}

void InitCurlOnce()
{
    // A static local is initialised once even if several threads arrive together, so each entry
    // point may call this freely.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// libcurl copies the URL but keeps only the pointer to the sink, which must outlive the transfer.
// Numeric options are read as long from a variable argument list, hence the casts and the L
// suffixes.
void SetOptions(CURL* curl, const std::string& url, Sink* sink)
{
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same schemes, so an answer cannot lead on to a file: URL.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for its timeouts; they are process-wide and do not mix with
    // worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(kDownloadConnectTimeoutMs));
    // Together with the next option: under 1 byte per second for the whole stall time ends the
    // transfer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(kDownloadStallTimeoutS));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(kDownloadTotalTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink);
}

// Lives on the window's thread and keeps who waits for which download; workers post
// their results to it. It goes with the application, and a worker that ends later
// (a server that never answered until the quit) finds it gone and drops its result.
class DownloadPost : public QObject {
public:
    explicit DownloadPost(QObject* parent) : QObject(parent) {}
    ~DownloadPost() override;

    uint64_t Wait(QObject* context, DownloadDone done)
    {
        m_waiting[++m_last] = Waiting{context, std::move(done)};
        return m_last;
    }

    void Deliver(uint64_t id, int size, const std::string& data)
    {
        const auto found = m_waiting.find(id);
        if (found == m_waiting.end())
            return;
        const Waiting waiting = std::move(found->second);
        // The entry goes before the callback runs, so done may start another download and change
        // the table.
        m_waiting.erase(found);
        if (waiting.context)
            waiting.done(size, data);
    }

private:
    struct Waiting {
        QPointer<QObject> context;
        DownloadDone done;
    };
    std::map<uint64_t, Waiting> m_waiting;
    uint64_t m_last = 0;
};

// Guards post, which workers read while the application may be destroying the object.
std::mutex postMutex;
DownloadPost* post = nullptr;

DownloadPost::~DownloadPost()
{
    const std::lock_guard<std::mutex> lock(postMutex);
    post = nullptr;
}

// Creates the object on first use as a child of the application, so that first call has to come
// from the application's thread.
DownloadPost* Post()
{
    const std::lock_guard<std::mutex> lock(postMutex);
    if (!post)
        post = new DownloadPost(QCoreApplication::instance());
    return post;
}

void PostResult(uint64_t id, int size, std::string data)
{
    // Held while posting, so the destructor cannot finish in between. An event still queued when
    // the object dies is discarded by Qt.
    const std::lock_guard<std::mutex> lock(postMutex);
    if (!post)
        return;
    DownloadPost* target = post;
    QMetaObject::invokeMethod(
        target, [target, id, size, data = std::move(data)] { target->Deliver(id, size, data); },
        Qt::QueuedConnection);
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
        // A transfer that broke off may have left part of a body behind.
        data->clear();
        return -1;
    }
    // The size is below the capacity, so the cast is exact for any capacity an int can hold.
    return static_cast<int>(data->size());
}

void DownloadUrlLater(std::string url, std::size_t capacity, QObject* context, DownloadDone done)
{
    InitCurlOnce();
    // Context and callback stay on the calling thread; the worker never touches them.
    const uint64_t id = Post()->Wait(context, std::move(done));
    std::thread([url = std::move(url), capacity, id] {
        std::string data;
        const int size = DownloadUrl(url, capacity, &data);
        PostResult(id, size, std::move(data));
    }).detach();
}
