/*
 * Accepts connections on one thread and serves each on a thread of its own: serve() reads and
 * records a request, then answers from a route set by the test, from a built-in route or with a
 * 404. The mutex guards what these threads share with the test: routes, recorded requests and the
 * thread list. Blocking waits go through poll() together with the wake pipe, through which the
 * destructor tells the threads to stop. A second pipe, the gate, holds back the rest of a /gated
 * answer until the test opens it.
 */
#include "support/http/HttpTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace bs::test {

namespace {

// Checked before each read, so a header block may overshoot it by up to one 16384-byte read before
// serve() gives up.
constexpr std::size_t maxHeaderBytes = 64 * 1024;

std::string lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char matters because tolower is undefined for negative values, which a
    // plain char above 127 can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        // Keeps the status line complete for codes not listed: 418 gives "HTTP/1.1 418 Status".
        default:
            return "Status";
    }
}

// Builds everything up to and including the blank line that ends the headers. The length is
// whatever the caller announces, not what it sends, which is how /stall and /truncated promise
// more than they deliver; nullopt leaves the field out, as a chunked answer requires.
std::string head(int status, const HttpTestServer::Fields& headers,
                 std::optional<std::size_t> contentLength) {
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) + "\r\n";
    for (const auto& [name, value] : headers) text += name + ": " + value + "\r\n";
    if (contentLength) text += "Content-Length: " + std::to_string(*contentLength) + "\r\n";
    text += "Connection: close\r\n\r\n";
    return text;
}

std::string toHex(std::size_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    // Takes the lowest four bits each round and puts the digit in front, so 50000 becomes "c350".
    // Testing at the end makes 0 yield "0" rather than an empty string.
    do {
        text.insert(text.begin(), digits[value & 0xf]);
        value >>= 4;
    } while (value != 0);
    return text;
}

}  // namespace

// The first match wins if a field was sent twice. A field sent without a value gives an empty
// string, an absent one nullopt.
std::optional<std::string> HttpTestServer::Request::header(std::string_view name) const {
    const std::string wanted = lower(name);
    for (const auto& [key, value] : headers) {
        if (lower(key) == wanted) return value;
    }
    return std::nullopt;
}

HttpTestServer::HttpTestServer() {
    // A proxy named in the environment must not stand between a test and its local server.
    static std::once_flag noProxy;
    std::call_once(noProxy, [] {
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    });
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("HttpTestServer: pipe failed");
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("HttpTestServer: pipe failed");
    gateRead_ = pipeEnds[0];
    gateWrite_ = pipeEnds[1];

    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("HttpTestServer: socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname() below reads back which one it was.
    address.sin_port = 0;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 64) != 0) {
        throw std::runtime_error("HttpTestServer: cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because the loop uses the listener and the wake pipe from its first poll.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
    // The wake pipe is never read, so once written every poll on it sees it readable.
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(wakeWrite_, &byte, 1);
    // The accept thread must be gone before the list is taken, or it could still add a connection
    // that nobody joins.
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    // Joined without the lock, since serve() takes mutex_ to record its request and would
    // otherwise block the join forever.
    for (std::thread& connection : connections) connection.join();
    // Descriptors are closed after the joins, so no thread polls a closed number or one the system
    // has already reused.
    close(listener_);
    close(wakeRead_);
    close(wakeWrite_);
    close(gateRead_);
    close(gateWrite_);
    for (int filler : queueFillers_) close(filler);
    if (unresponsive_ >= 0) close(unresponsive_);
}

// The listener is set up on the first call, and later calls return the same port. The lock keeps
// two callers from both creating it.
std::uint16_t HttpTestServer::unresponsivePort() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    std::lock_guard lock(mutex_);
    if (unresponsive_ < 0) {
        unresponsive_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (bind(unresponsive_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(unresponsive_, 0) != 0) {
            throw std::runtime_error("HttpTestServer: cannot listen on 127.0.0.1");
        }
        getsockname(unresponsive_, reinterpret_cast<sockaddr*>(&address), &length);
        // A backlog of 0 still queues one connection; a few more attempts make sure the queue is full.
        for (int i = 0; i < 3; ++i) {
            int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            // Being non-blocking, this returns at once; the poll below does the waiting. The
            // fillers stay open until the destructor so that they keep occupying the queue.
            connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            queueFillers_.push_back(filler);
            // Let the handshake finish (or be dropped) before the next one, so that on a busy machine
            // the queue is really full before a test's own connection arrives.
            pollfd p{filler, POLLOUT, 0};
            poll(&p, 1, i == 0 ? 1000 : 50);
        }
    }
    getsockname(unresponsive_, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// The byte is not read by anyone, so the gate pipe stays readable for answers waiting now and for
// those that come later. A second call changes nothing for them.
void HttpTestServer::openGate() {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(gateWrite_, &byte, 1);
}

bool HttpTestServer::waitForGate() {
    for (;;) {
        pollfd fds[2] = {{gateRead_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Stopping takes precedence: if the gate and the wake pipe are both readable, the answer
        // is still abandoned.
        return fds[1].revents == 0;
    }
}

std::string HttpTestServer::url(std::string_view target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(target);
}

void HttpTestServer::setRoute(const std::string& path, Response response) {
    // Wraps the fixed answer in a handler that owns a copy, so that serve() has one kind of route
    // to deal with.
    setRoute(path, [response](const Request&) { return response; });
}

void HttpTestServer::setRoute(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    // Replaces an earlier route for the same path. A request already past its lookup in serve()
    // finishes with its own copy of the old handler.
    routes_[path] = std::move(handler);
}

std::vector<HttpTestServer::Request> HttpTestServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t HttpTestServer::requestCount(std::string_view path) const {
    std::lock_guard lock(mutex_);
    // Compares the path without its query, so "/large?size=10" counts under "/large".
    return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(),
                                                  [path](const Request& r) { return r.path == path; }));
}

std::string HttpTestServer::largeBody(std::size_t size) {
    std::string body(size, '\0');
    std::uint32_t state = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which is well defined, so the pattern is the same
        // on each run. A byte depends on its index and not on the size: a shorter body is a prefix
        // of a longer one.
        state = state * 16777619u + static_cast<std::uint32_t>(i);
        // Takes the top byte because the low bits of such a multiplicative sequence repeat much
        // sooner.
        body[i] = static_cast<char>(state >> 24);
    }
    return body;
}

std::uint16_t HttpTestServer::closedPort() {
    int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    // The socket was bound to learn a free port number but was not put into listening state.
    close(probe);
    return ntohs(address.sin_port);
}

void HttpTestServer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents != 0) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // A failed accept, for example because the client has already gone, costs that one
        // connection and not the server.
        if (client < 0) continue;
        std::lock_guard lock(mutex_);
        // Finished threads stay in the list until the destructor joins them. The client socket is
        // closed here, after serve(), so that function can return from anywhere without closing
        // it.
        connections_.emplace_back([this, client] {
            // An exception leaving a thread function would terminate the whole test process.
            // Besides parse errors, this catches standard exceptions thrown by a test's handler.
            try {
                serve(client);
            } catch (const std::exception&) {
                // A malformed request from a test just gets no answer.
            }
            close(client);
        });
    }
}

bool HttpTestServer::sendAll(int client, std::string_view data) {
    while (!data.empty()) {
        pollfd fds[2] = {{client, POLLOUT, 0}, {wakeRead_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (fds[1].revents != 0) return false;
        // MSG_NOSIGNAL turns a write to a connection the client has closed into an error return;
        // without it SIGPIPE would kill the process.
        ssize_t sent = send(client, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        // send() may take just part of the data, so the loop goes on with the rest.
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void HttpTestServer::waitUntilClosedOrStopped(int client) {
    char scratch[4096];
    for (;;) {
        pollfd fds[2] = {{client, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents != 0) return;
        // Whatever the client still sends is thrown away; 0 means it closed its side, a negative
        // value an error.
        ssize_t got = recv(client, scratch, sizeof scratch, 0);
        if (got <= 0) return;
    }
}

void HttpTestServer::serve(int client) {
    std::string data;
    std::size_t headerEnd = std::string::npos;
    char chunk[16384];
    // Appends the next piece to data. False means that no more will come: the server is stopping,
    // the client closed, or the read failed.
    auto receiveMore = [&]() {
        pollfd fds[2] = {{client, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        while (poll(fds, 2, -1) < 0) {
            if (errno != EINTR) return false;
        }
        if (fds[1].revents != 0) return false;
        ssize_t got = recv(client, chunk, sizeof chunk, 0);
        if (got <= 0) return false;
        data.append(chunk, static_cast<std::size_t>(got));
        return true;
    };
    // Searches data from the start each time, so a terminator split across two reads is still
    // found. The last read may already contain part of the body.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > maxHeaderBytes || !receiveMore()) return;
    }

    Request request;
    // A view into data, valid until data next grows. All header fields are therefore copied into
    // request before the body is read.
    std::string_view text(data.data(), headerEnd);
    std::size_t lineEnd = text.find("\r\n");
    std::string_view requestLine = text.substr(0, lineEnd);
    std::size_t firstSpace = requestLine.find(' ');
    std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos) return;
    request.method = std::string(requestLine.substr(0, firstSpace));
    request.target = std::string(requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1));
    // For "/large?size=10" the path is "/large" and the query "size=10". Without a question mark,
    // question is npos and the path is the whole target.
    std::size_t question = request.target.find('?');
    request.path = request.target.substr(0, question);
    if (question != std::string::npos) request.query = request.target.substr(question + 1);

    std::size_t contentLength = 0;
    // lineEnd marks the break before the line about to be read. It becomes npos on the last one,
    // because text stops short of the blank line, and is npos from the start if there are no
    // headers.
    while (lineEnd != std::string_view::npos) {
        std::size_t start = lineEnd + 2;
        lineEnd = text.find("\r\n", start);
        std::string_view line =
            text.substr(start, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - start);
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string name(line.substr(0, colon));
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        // A value that is not a number makes stoul throw, which drops the connection without an
        // answer. Without this field the body counts as empty.
        if (lower(name) == "content-length") contentLength = std::stoul(std::string(value));
        request.headers.emplace_back(std::move(name), std::string(value));
    }
    // The 4 is the length of the blank-line terminator "\r\n\r\n" that starts at headerEnd.
    while (data.size() < headerEnd + 4 + contentLength) {
        if (!receiveMore()) return;
    }
    request.body = data.substr(headerEnd + 4, contentLength);

    Handler handler;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the answer goes out, so a test that has its response will find the
        // request in requests().
        requests_.push_back(request);
        auto it = routes_.find(request.path);
        // Copied under the lock but called after it is released, so a handler may itself use
        // setRoute() or requests(), and a slow one does not hold up other connections.
        if (it != routes_.end()) handler = it->second;
    }
    if (handler) {
        Response response = handler(request);
        sendAll(client, head(response.status, response.headers, response.body.size()) + response.body);
        return;
    }
    if (!respondBuiltIn(client, request)) {
        const std::string body = "no route " + request.path;
        sendAll(client, head(404, {{"Content-Type", "text/plain"}}, body.size()) + body);
    }
}

// Returns true once a route has taken the request, even if sending failed or was cut short on
// purpose. False makes serve() send a 404, so it must not follow a partial answer.
bool HttpTestServer::respondBuiltIn(int client, const Request& request) {
    const std::string& path = request.path;
    auto fixed = [&](int status, const Fields& headers, const std::string& body) {
        sendAll(client, head(status, headers, body.size()) + body);
        return true;
    };
    if (path == "/text")
        return fixed(200, {{"Content-Type", "text/plain"}, {"X-Test", "yes"}}, "hello, world");
    if (path.rfind("/status/", 0) == 0) {
        // The 8 is the length of "/status/", so "/status/503" leaves "503".
        const std::string code = path.substr(8);
        return fixed(std::stoi(code), {{"Content-Type", "text/plain"}}, "status " + code);
    }
    if (path == "/echo-form") {
        return fixed(200,
                     {{"X-Request-Method", request.method},
                      {"X-Request-Content-Type", request.header("Content-Type").value_or("")}},
                     request.body);
    }
    if (path == "/echo-headers") {
        std::string body;
        for (const auto& [name, value] : request.headers) body += lower(name) + ": " + value + "\n";
        return fixed(200, {{"Content-Type", "text/plain"}}, body);
    }
    if (path.rfind("/redirect/", 0) == 0) {
        // "/redirect/2" leads to /redirect/1 and then /redirect/0, three requests in all.
        const int remaining = std::stoi(path.substr(10));
        if (remaining <= 0) return fixed(200, {}, "arrived");
        return fixed(302, {{"Location", "/redirect/" + std::to_string(remaining - 1)}}, "");
    }
    if (path == "/redirect-to-file") return fixed(302, {{"Location", "file:///etc/hostname"}}, "");
    if (path == "/never") {
        waitUntilClosedOrStopped(client);
        return true;
    }
    if (path == "/stall") {
        // The connection stays open, so the client keeps waiting for the missing 900 bytes instead
        // of seeing an early end.
        if (sendAll(client, head(200, {}, 1000) + std::string(100, 's'))) waitUntilClosedOrStopped(client);
        return true;
    }
    if (path == "/truncated") {
        // Returning lets the connection thread close the socket, so the client meets the end 990
        // bytes early.
        sendAll(client, head(200, {}, 1000) + std::string(10, 't'));
        return true;
    }
    if (path == "/large") {
        std::size_t size = largeBodySize;
        if (request.query.rfind("size=", 0) == 0) size = std::stoul(request.query.substr(5));
        return fixed(200, {{"Content-Type", "application/octet-stream"}}, largeBody(size));
    }
    if (path == "/gated") {
        const std::string body = largeBody(largeBodySize);
        // The body has 4194427 bytes, an odd number: 2097213 go out first and 2097214 after the
        // gate opens.
        const std::size_t half = body.size() / 2;
        if (sendAll(client, head(200, {}, body.size()) + body.substr(0, half)) && waitForGate()) {
            sendAll(client, std::string_view(body).substr(half));
        }
        return true;
    }
    if (path == "/chunked") {
        const std::string body = largeBody(chunkedBodySize);
        if (!sendAll(client, head(200, {{"Transfer-Encoding", "chunked"}}, std::nullopt))) return true;
        // The 307207 bytes go out as six chunks of 50000 and a last one of 7207, whose size line
        // reads "1c27".
        for (std::size_t at = 0; at < body.size(); at += 50000) {
            const std::size_t size = std::min<std::size_t>(50000, body.size() - at);
            if (!sendAll(client, toHex(size) + "\r\n" + body.substr(at, size) + "\r\n")) return true;
        }
        // A chunk of size zero marks the end of the body; without it the client would take the
        // answer as cut off.
        sendAll(client, "0\r\n\r\n");
        return true;
    }
    return false;
}

}  // namespace bs::test
