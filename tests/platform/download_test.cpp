/*
 * Downloads from a loopback HTTP server, first through the blocking DownloadUrl and then through
 * DownloadUrlLater, which hands its result to a callback. The result is the body's length, or -1
 * for a failure. A test sets up its responses on its own server before it asks for their addresses
 * through Url. The asynchronous tests must let the event loop run, which the wait helpers do, or
 * their callbacks would not arrive.
 */
#include "platform/download.h"

#include "tests/support/loopback_http_server.h"
#include "tests/support/wait_for_value.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {

constexpr std::size_t kFaviconCapacity = 65536;

// The pattern starts 3, 10, 17 and wraps at 256, so it runs through all byte values. Byte 219 is
// 219 * 7 + 3 = 1536, which wraps to 0, so a body treated as a C string would come back cut short.
std::string Bytes(std::size_t count)
{
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(i * 7 + 3);
    return bytes;
}

struct SizeCase {
    std::size_t size;
    std::size_t chunkBytes;
    int expected;
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.size << " bytes in " << c.chunkBytes; }
};

class DownloadSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DownloadSizeTest, ReturnsTheWholeBodyBelowTheCapacity)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Response response;
    response.body = Bytes(GetParam().size);
    response.chunkBytes = GetParam().chunkBytes;
    server.Serve("/favicon.ico", response);

    std::string data;
    EXPECT_EQ(DownloadUrl(server.Url("/favicon.ico"), kFaviconCapacity, &data), GetParam().expected);
    // A failed download is judged by its result alone; what it leaves in data is not checked here.
    if (GetParam().expected >= 0) {
        EXPECT_EQ(data, response.body);
    }
}

// The capacity is an exclusive bound: 65535 bytes succeed with 65535 as the result, and 65536
// already give -1. An empty body is a success with result 0, not a failure.
INSTANTIATE_TEST_SUITE_P(Sizes, DownloadSizeTest, ::testing::Values(
    SizeCase{100, 0, 100},
    SizeCase{0, 0, 0},
    SizeCase{20480, 1024, 20480},                     // short reads from a slow network
    SizeCase{kFaviconCapacity - 1, 0, static_cast<int>(kFaviconCapacity - 1)},
    SizeCase{kFaviconCapacity, 0, -1},                // reaching the capacity may mean more data
    SizeCase{kFaviconCapacity * 4, 4096, -1}));

TEST(Download, FollowsRedirects)
{
    LoopbackHttpServer server;
    server.Serve("/rss.xml", "<rss/>", "application/rss+xml");
    // The chain has two hops, the first to a bare path and the second to a full address, so both
    // forms of target must be resolved. The result 6 is the length of "<rss/>".
    server.Redirect("/feed", "/moved");
    server.Redirect("/moved", server.Url("/rss.xml"), 301);

    std::string data;
    EXPECT_EQ(DownloadUrl(server.Url("/feed"), 131072, &data), 6);
    EXPECT_EQ(data, "<rss/>");
}

TEST(Download, ErrorStatusIsAFailure)
{
    LoopbackHttpServer server;
    // The string starts filled so that the check below proves the failure empties it. The single
    // counted request shows that an error status is not retried.
    std::string data = "stale";
    EXPECT_EQ(DownloadUrl(server.Url("/missing.ico"), kFaviconCapacity, &data), -1);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(server.RequestCount("/missing.ico"), 1);
}

TEST(Download, RefusesOtherSchemes)
{
    std::string data;
    EXPECT_EQ(DownloadUrl("file:///etc/hostname", kFaviconCapacity, &data), -1);
    EXPECT_EQ(DownloadUrl("not a url", kFaviconCapacity, &data), -1);
}

// A port that was just free and is closed again: nothing listens there.
int ClosedPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0 from the zeroed struct, which lets the system pick a free one; getsockname
    // then reads the choice back in network byte order.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

TEST(Download, ClosedPortFailsWithinTheConnectTimeout)
{
    const auto start = std::chrono::steady_clock::now();
    std::string data;
    EXPECT_EQ(DownloadUrl("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", kFaviconCapacity, &data), -1);
    // A refused connection must be reported at once, not after the connect timeout has run out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kDownloadConnectTimeoutMs));
}

// The window's thread asks and goes on at once; the answer comes back to it through its
// event loop, while a held request costs it nothing.
TEST(DownloadLater, HandsTheResultBackOnTheCallingThreadWithoutWaitingForHeldOnes)
{
    LoopbackHttpServer server;
    server.Serve("/rss.xml", "<rss/>", "application/rss+xml");
    server.Hold("/favicon.ico");
    QObject context;
    bool heldAnswered = false;
    // The callbacks capture locals by reference, so the test waits for this held request too
    // before it returns.
    DownloadUrlLater(server.Url("/favicon.ico"), kFaviconCapacity, &context,
                     [&](int, const std::string&) { heldAnswered = true; });
    // -2 is neither a length nor the failure value -1, so it shows that no answer has come yet.
    int size = -2;
    std::string data;
    QThread* answeredOn = nullptr;
    DownloadUrlLater(server.Url("/rss.xml"), kFaviconCapacity, &context, [&](int got, const std::string& body) {
        size = got;
        data = body;
        answeredOn = QThread::currentThread();
    });
    EXPECT_EQ(size, -2);  // never inside the call
    ASSERT_TRUE(WaitForValue([&] { return size; }, 6));
    EXPECT_EQ(data, "<rss/>");
    EXPECT_EQ(answeredOn, QCoreApplication::instance()->thread());
    EXPECT_FALSE(heldAnswered);
    // The stall limit ends the held one as a failure.
    EXPECT_TRUE(WaitFor([&] { return heldAnswered; }, kDownloadTotalTimeoutMs)) << "the held request ended";
}

TEST(DownloadLater, NobodyIsCalledOnceTheContextIsGone)
{
    LoopbackHttpServer server;
    server.Serve("/a.ico", "icon", "image/x-icon");
    auto gone = std::make_unique<QObject>();
    QObject stays;
    int calls = 0;
    bool staysAnswered = false;
    DownloadUrlLater(server.Url("/a.ico"), kFaviconCapacity, gone.get(), [&](int, const std::string&) { ++calls; });
    // The context dies before this thread's event loop has run again, so the pending answer finds
    // no receiver.
    gone.reset();
    // The first answer is on its way before the second request starts.
    ASSERT_TRUE(WaitForValue([&] { return server.RequestCount("/a.ico"); }, 1));
    DownloadUrlLater(server.Url("/a.ico"), kFaviconCapacity, &stays, [&](int, const std::string&) { staysAnswered = true; });
    ASSERT_TRUE(WaitFor([&] { return staysAnswered; }, kWaitMs)) << "the second request answered";
    // The second answer serves as a marker: waiting for it keeps the event loop running, which
    // gives a wrongly delivered first answer its chance to be counted.
    EXPECT_EQ(calls, 0);
}

}  // namespace
