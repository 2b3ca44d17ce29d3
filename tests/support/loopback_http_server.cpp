/*
 * Serves canned responses over plain sockets. The constructor binds and starts an acceptor thread,
 * which gives each accepted connection a thread that reads one request, notes its target, looks up
 * the response and sends or holds it. The mutex guards the routes and the request log, which the
 * test's thread and the connection threads share. Waits on a socket poll in short slices and watch
 * the stop flag, which is how the destructor gets the threads to end.
 */
#include "tests/support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace {

// The longest a waiting thread goes without looking at the stop flag, and so roughly what an idle
// server adds to its destructor.
constexpr int kPollMs = 50;
// Checked before each read, so a request can pass it by at most 4095 bytes, one buffer less one.
constexpr std::size_t kMaxRequestBytes = 1 << 20;

const char* ReasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// True also when the peer has closed or the socket has an error, so the caller must look at what
// recv returns. False means the server is stopping or poll failed.
bool WaitReadable(int socket, const std::atomic<bool>& stopping)
{
    pollfd entry{socket, POLLIN, 0};
    while (!stopping) {
        const int ready = ::poll(&entry, 1, kPollMs);
        if (ready != 0)
            return ready > 0;
    }
    return false;
}

bool SendAll(int socket, std::string_view bytes)
{
    while (!bytes.empty()) {
        // send may take only part of the bytes, hence the loop. Without MSG_NOSIGNAL, a client
        // that has gone would raise SIGPIPE and end the whole test process.
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// The request head up to its blank line, then as much of a body as Content-Length
// announces, so the client never meets a reset while it still sends.
std::string ReadRequest(int socket, const std::atomic<bool>& stopping)
{
    std::string request;
    std::size_t headEnd = std::string::npos;
    std::size_t wanted = 0;
    while (request.size() < kMaxRequestBytes && WaitReadable(socket, stopping)) {
        char buffer[4096];
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        // The client closed or the read failed; what came so far is returned, and Answer checks
        // whether it holds a request line.
        if (got <= 0)
            break;
        request.append(buffer, static_cast<std::size_t>(got));
        // Searches all that was gathered, not just the new bytes, since the blank line may be
        // split between two reads.
        if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos) {
            const auto length = request.find("Content-Length:");
            // A missing header gives npos, which is never below headEnd, so the body counts as 0;
            // a match inside the body is ruled out the same way. With headEnd 100 and
            // "Content-Length: 20", wanted is 100 + 4 + 20 = 124. The 15 skips the header's name
            // and colon.
            wanted = headEnd + 4 + (length < headEnd ? std::strtoul(request.c_str() + length + 15, nullptr, 10) : 0);
        }
        if (headEnd != std::string::npos && request.size() >= wanted)
            break;
    }
    return request;
}

// A client that gives up closes its end: the socket turns readable with nothing to read.
void WaitForHangUp(int socket, const std::atomic<bool>& stopping)
{
    char byte;
    // Bytes that still arrive are thrown away; recv giving 0 or an error ends the wait.
    while (WaitReadable(socket, stopping) && ::recv(socket, &byte, 1, 0) > 0) {
    }
}

std::string HeadOf(const LoopbackHttpServer::Response& response)
{
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + ' ' + ReasonOf(response.status) + "\r\n";
    head += "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    return head + "\r\n";
}

void SendBody(int socket, const LoopbackHttpServer::Response& response)
{
    // This sleep does not watch the stop flag, so the destructor's join lasts until it is over.
    std::this_thread::sleep_for(std::chrono::milliseconds(response.bodyPauseMs));
    if (response.chunkBytes == 0) {
        SendAll(socket, response.body);
        return;
    }
    std::string_view rest = response.body;
    while (!rest.empty()) {
        // substr cuts the last piece to what is left: 2500 bytes in chunks of 1000 leave as 1000,
        // 1000 and 500.
        const std::string_view piece = rest.substr(0, response.chunkBytes);
        if (!SendAll(socket, piece))
            return;
        rest.remove_prefix(piece.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(response.chunkPauseMs));
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address was zeroed, so it asks for port 0 and the system picks a free one; getsockname
    // then writes the chosen port back into it.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 64) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("loopback HTTP server: cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    // Started last, once the listener and the port are set. Neither changes while the threads run,
    // so they are read without the lock.
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    m_stopping = true;
    // The acceptor goes first because it alone adds to m_connections; after that the list can be
    // walked without the lock. Holding the lock while joining would deadlock with connections that
    // still need it.
    m_acceptor.join();
    for (std::thread& connection : m_connections)
        connection.join();
    ::close(m_listener);
}

void LoopbackHttpServer::Serve(const std::string& path, Response response)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces an earlier response for the path. Requests already being answered keep the copy
    // they took.
    m_routes[path] = std::move(response);
}

void LoopbackHttpServer::Serve(const std::string& path, std::string body, std::string contentType)
{
    Response response;
    response.body = std::move(body);
    response.headers.emplace_back("Content-Type", std::move(contentType));
    // The lock is left to the other overload, as std::mutex cannot be locked twice by one thread.
    Serve(path, std::move(response));
}

void LoopbackHttpServer::Redirect(const std::string& path, const std::string& location, int status)
{
    Response response;
    response.status = status;
    response.headers.emplace_back("Location", location);
    Serve(path, std::move(response));
}

void LoopbackHttpServer::Hold(const std::string& path)
{
    Response response;
    response.hold = true;
    Serve(path, std::move(response));
}

std::string LoopbackHttpServer::Url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

std::vector<std::string> LoopbackHttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Compares the whole target, query included: "/a?x=1" does not count for "/a".
int LoopbackHttpServer::RequestCount(const std::string& target) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = 0;
    for (const std::string& request : m_requests)
        count += request == target;
    return count;
}

void LoopbackHttpServer::AcceptLoop()
{
    while (WaitReadable(m_listener, m_stopping)) {
        const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        // Finished threads stay in the list too, and are joined only by the destructor.
        m_connections.emplace_back([this, socket] { Answer(socket); });
    }
}

// Returns a copy, so the lock is free again before a slow or held answer begins.
LoopbackHttpServer::Response LoopbackHttpServer::ResponseFor(const std::string& target) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto route = m_routes.find(target);
    // For "/p?x=1" this tries "/p". Without a '?' the whole target is looked up again and misses
    // again.
    if (route == m_routes.end())
        route = m_routes.find(target.substr(0, target.find('?')));
    if (route != m_routes.end())
        return route->second;
    Response missing;
    missing.status = 404;
    missing.body = "not found";
    return missing;
}

void LoopbackHttpServer::Answer(int socket)
{
    // Keeps the system from gathering small chunks into larger packets, which would undo the
    // pacing in SendBody.
    const int noDelay = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    const std::string request = ReadRequest(socket, m_stopping);
    const auto methodEnd = request.find(' ');
    const auto targetEnd = request.find(' ', methodEnd + 1);
    if (methodEnd != std::string::npos && targetEnd != std::string::npos) {
        // In "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the 6 characters from 4 on are
        // taken: "/a?b=1".
        const std::string target = request.substr(methodEnd + 1, targetEnd - methodEnd - 1);
        {
            // Noted before any answer leaves, so a client that has its answer finds the request
            // already in the log. The inner block frees the lock, which ResponseFor takes again.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(target);
        }
        const Response response = ResponseFor(target);
        if (response.hold) {
            // Raised after the request was logged, so a test that needs the connection held should
            // wait for HeldOpen, not for RequestCount.
            ++m_heldOpen;
            WaitForHangUp(socket, m_stopping);
            --m_heldOpen;
        } else if (SendAll(socket, HeadOf(response)) && request.compare(0, methodEnd, "HEAD") != 0)
            SendBody(socket, response);
    }
    ::shutdown(socket, SHUT_WR);
    ::close(socket);
}
