#pragma once
// An HTTP server on 127.0.0.1 at a free port, for tests that download, fetch feeds or
// browse. It answers on threads of its own, so a caller that blocks (DownloadUrl) or
// runs a nested event loop is served all the same. Every answer closes its connection.
#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

class LoopbackHttpServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;  // {"Content-Type", "image/png"}
        // Above 0: the body leaves in pieces of this many bytes with a pause after each,
        // as a slow network hands it over.
        std::size_t chunkBytes = 0;
        int chunkPauseMs = 2;
        // The head leaves at once and the body this long after it, as a far server
        // sends a large file.
        int bodyPauseMs = 0;
        // The request is read and never answered: the connection stays open, silent,
        // until the client gives up or the server stops, as a hung site holds it.
        bool hold = false;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // A path is matched with its query first, then without it; anything else is a 404.
    void Serve(const std::string& path, Response response);
    void Serve(const std::string& path, std::string body, std::string contentType = "text/html");
    void Redirect(const std::string& path, const std::string& location, int status = 302);
    // The path never gets an answer (Response::hold).
    void Hold(const std::string& path);

    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path.
    std::string Url(std::string_view path) const;
    // The request targets in the order they came, and how often one came.
    std::vector<std::string> Requests() const;
    int RequestCount(const std::string& target) const;
    // Held requests whose client still waits for the answer.
    int HeldOpen() const { return m_heldOpen; }

private:
    void AcceptLoop();
    void Answer(int socket);
    Response ResponseFor(const std::string& target) const;

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_heldOpen{0};
    mutable std::mutex m_mutex;
    std::map<std::string, Response> m_routes;
    std::vector<std::string> m_requests;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};
