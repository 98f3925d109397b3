#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace bs::test {

// An HTTP/1.1 server on 127.0.0.1 and an ephemeral port, run by the test that owns it. One request per
// connection; every answer closes the connection. Built-in routes:
//   /text                 200 "hello, world" (text/plain) with the header "X-Test: yes"
//   /status/<n>           status n, body "status <n>"
//   /echo-form            the request body back; X-Request-Method and X-Request-Content-Type headers
//   /echo-headers         one line "name: value" per request header, names in lower case
//   /redirect/<n>         302 to /redirect/<n-1>; /redirect/0 answers 200 "arrived"
//   /redirect-to-file     302 to file:///etc/hostname
//   /never                reads the request and never answers (until the client leaves or the server stops)
//   /stall                headers and 100 of the 1000 announced bytes, then nothing more
//   /truncated            announces 1000 bytes, sends 10 and closes
//   /large[?size=N]       largeBody(N) with Content-Length; N defaults to largeBodySize
//   /chunked              chunked transfer of largeBody(chunkedBodySize), no Content-Length
//   /gated                largeBody(largeBodySize) with Content-Length: the first half, then the rest
//                         once openGate() was called, so a client is sure to see a partial body
// setRoute() adds fixed answers or handlers (which run on a server thread) and replaces built-in ones.
class HttpTestServer {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    struct Request {
        std::string method;
        std::string target;  // path and query as sent
        std::string path;
        std::string query;
        Fields headers;
        std::string body;
        std::optional<std::string> header(std::string_view name) const;  // case-insensitive
    };

    struct Response {
        int status = 200;
        Fields headers;
        std::string body;
    };

    using Handler = std::function<Response(const Request&)>;

    static constexpr std::size_t largeBodySize = 4 * 1024 * 1024 + 123;
    static constexpr std::size_t chunkedBodySize = 300 * 1024 + 7;

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string url(std::string_view target = "/") const;

    void setRoute(const std::string& path, Response response);
    void setRoute(const std::string& path, Handler handler);

    // Lets every /gated answer go on past its first half; stays open.
    void openGate();

    std::vector<Request> requests() const;
    std::size_t requestCount(std::string_view path) const;

    // A deterministic byte pattern that does not repeat every 256 bytes, so a block written twice or
    // out of place shows.
    static std::string largeBody(std::size_t size);
    // A local port that nobody listens on: connecting is refused.
    static std::uint16_t closedPort();
    // A local port whose listener never accepts and whose queue is full, so the kernel drops new
    // connection attempts: connecting runs into the client's connect time limit. Lives with the server.
    std::uint16_t unresponsivePort();

private:
    void acceptLoop();
    void serve(int client);
    bool respondBuiltIn(int client, const Request& request);
    bool sendAll(int client, std::string_view data);
    void waitUntilClosedOrStopped(int client);
    bool waitForGate();

    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int gateRead_ = -1;
    int unresponsive_ = -1;
    std::vector<int> queueFillers_;
    int gateWrite_ = -1;
    std::uint16_t port_ = 0;
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<Request> requests_;
    std::map<std::string, Handler> routes_;
};

}  // namespace bs::test
