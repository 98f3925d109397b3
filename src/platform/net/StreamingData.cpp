/*
 * Resolves where the streaming data lives and loads items from it, from disk or through
 * HttpClient. isLocator() picks the route: read() opens plain paths itself, while readAsync()
 * turns them into file URLs so that both kinds go through one request. File problems come back in
 * ReadResult, with ok left false and a text in error. The folder override is the shared state
 * here, guarded by a mutex.
 */
#include "platform/net/StreamingData.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/net/HttpClient.h"

namespace bs {

namespace {

// Built on first use, so setPath() works even during another file's static initialisation.
std::mutex& pathMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& pathOverride() {
    static std::optional<std::string> value;
    return value;
}

}  // namespace

std::string StreamingData::path() {
    {
        // The block ends before Application is called, so the mutex is not held during that call.
        std::lock_guard lock(pathMutex());
        if (pathOverride()) return *pathOverride();
    }
    return Application::streamingAssetsPath();
}

void StreamingData::setPath(std::string path) {
    std::lock_guard lock(pathMutex());
    pathOverride() = std::move(path);
}

void StreamingData::resetPath() {
    std::lock_guard lock(pathMutex());
    pathOverride().reset();
}

std::string StreamingData::combine(std::string_view base, std::string_view name) {
    if (base.empty()) return std::string(name);
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    // "data/" and "//a.txt" give "data/a.txt"; an empty name leaves "data/".
    std::string joined(base);
    if (joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

StreamingData::ReadResult StreamingData::read(std::string_view location, const HttpOptions& options) {
    if (!isLocator(location)) return readFile(location);
    return toReadResult(HttpClient::get(location, options));
}

StreamingData::ReadResult StreamingData::readFile(std::string_view path) {
    ReadResult result;
    const std::filesystem::path file{std::string(path)};
    std::error_code error;
    // The error_code overload reports a missing path as false, which then fails at the open below.
    if (std::filesystem::is_directory(file, error)) {
        result.error = "cannot read " + file.string() + ": it is a directory";
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return result;
    }
    std::ostringstream content;
    // An empty file sets failbit on content, not on in, so it still succeeds with empty data.
    content << in.rdbuf();
    if (in.bad()) {
        result.error = "cannot read " + file.string() + ": " + std::strerror(errno);
        return result;
    }
    result.ok = true;
    result.data = std::move(content).str();
    return result;
}

HttpRequest StreamingData::readAsync(std::string_view location, HttpOptions options) {
    std::string url =
        isLocator(location) ? std::string(location) : HttpClient::fileUrl(std::string(location));
    return HttpClient::getAsync(url, std::move(options));
}

StreamingData::ReadResult StreamingData::toReadResult(const HttpResponse& response) {
    ReadResult result;
    result.ok = response.ok();
    if (result.ok) {
        result.data = response.body;
    } else {
        result.error = response.error;
    }
    return result;
}

}  // namespace bs
