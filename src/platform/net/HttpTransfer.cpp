/*
 * Carries out one exchange with libcurl, from checks to result. perform() refuses unusable
 * addresses and headers before it creates a handle, sets the options and blocks in
 * curl_easy_perform(). Meanwhile libcurl calls back with an Exchange, which ties the callbacks to
 * the response being built and, for a download, to the block buffer and side file. Afterwards the
 * code, status and error text are filled in, and the side file is renamed onto the target or
 * removed.
 */
#include "platform/net/HttpTransfer.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>

#include <curl/curl.h>

#include "platform/net/HttpBlockBuffer.h"
#include "platform/net/HttpClient.h"

namespace bs {

namespace {

// Several workers can arrive here at once. call_once makes the others wait until the global setup
// has finished, which must come before any handle is created.
void ensureCurlInitialized() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse failure(CURLcode code, std::string error) {
    HttpResponse response;
    response.curlCode = code;
    response.error = std::move(error);
    return response;
}

// The length 3 is needed because a view built from the literal alone would end before the NUL. A
// NUL matters since the text reaches libcurl through c_str() and would be cut there.
bool hasLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Accepts visible ASCII except the colon, which would shift the split between name and value: name
// "A:b" with value "c" would go out as header "A" holding "b: c".
bool isValidHeaderName(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        if (c <= 0x20 || c >= 0x7f || c == ':') return false;
    }
    return true;
}

// Raw paths joined after "file://" may hold characters that libcurl refuses (a space) or reads as the
// start of a query or fragment; they are escaped. "%" is left alone so escaped addresses pass unchanged.
std::string escapeFileUrl(std::string_view url) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string escaped(url.substr(0, 7));
    for (unsigned char c : url.substr(7)) {
        if (c <= 0x20 || c == 0x7f || c == '#' || c == '?') {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 0xf];
        } else {
            escaped += static_cast<char>(c);
        }
    }
    return escaped;
}

struct CurlDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The user pointer of the libcurl callbacks. It refers to perform()'s response and progress
// function, so it must not outlive that call. When `blocks` is set the body goes to the file,
// otherwise into the response. `writeError` keeps the errno text from the failed write, since
// later calls may change errno.
struct Exchange {
    HttpResponse& response;
    const HttpTransfer::ProgressFunction& onProgress;
    std::string statusLine;
    std::FILE* file = nullptr;
    std::unique_ptr<HttpBlockBuffer> blocks;
    std::string writeError;
};

std::string_view withoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// libcurl calls this for each complete header line and treats a return other than the full length
// as a failure. Lines that fit no case are therefore skipped but still counted as taken.
size_t onHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const size_t length = size * count;
    std::string_view line = withoutLineEnd(std::string_view(data, length));
    std::vector<HttpField>& headers = exchange.response.headers;
    if (line.rfind("HTTP/", 0) == 0) {
        // Each response of a redirect chain (and each interim 1xx) starts over.
        headers.clear();
        exchange.statusLine = std::string(line);
    } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        // A folded line continues the header before it: "X: a" followed by "  b" gives the value
        // "a b". With no header before it, the line is dropped.
        if (!headers.empty()) {
            headers.back().value += ' ';
            headers.back().value += trimmed(line);
        }
    } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        // Only the first colon splits, so "X: a:b" keeps "a:b" as its value. The blank line that
        // ends the headers has no colon and adds nothing.
        headers.push_back(
            {std::string(trimmed(line.substr(0, colon))), std::string(trimmed(line.substr(colon + 1)))});
    }
    return length;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const size_t length = size * count;
    exchange.response.bytesReceived += length;
    if (exchange.blocks) {
        // Returning 0 for a non-empty piece makes libcurl stop with CURLE_WRITE_ERROR. The piece
        // is already counted in bytesReceived, so after a failed write that count can exceed what
        // reached the disk.
        if (!exchange.blocks->append(std::string_view(data, length))) return 0;
    } else {
        exchange.response.body.append(data, length);
    }
    return length;
}

// A nonzero return makes curl_easy_perform() end with CURLE_ABORTED_BY_CALLBACK; `cancelled` tells
// this stop from other failures. libcurl passes 0 as the total while the size is unknown, which is
// also what HttpProgress means by 0.
int onProgressTick(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t) {
    auto& exchange = *static_cast<Exchange*>(user);
    HttpProgress progress{static_cast<std::uint64_t>(downloaded), static_cast<std::uint64_t>(downloadTotal)};
    if (exchange.onProgress(progress)) return 0;
    exchange.response.cancelled = true;
    return 1;
}

std::string schemeOf(std::string_view url) {
    std::size_t end = url.find("://");
    if (end == std::string_view::npos) return {};
    std::string scheme(url.substr(0, end));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

}  // namespace

HttpResponse HttpTransfer::perform(const Request& request, const ProgressFunction& onProgress) {
    ensureCurlInitialized();

    const std::string scheme = schemeOf(request.url);
    if (scheme.empty()) return failure(CURLE_URL_MALFORMAT, "address without a scheme: " + request.url);
    if (scheme != "http" && scheme != "https" && scheme != "file") {
        return failure(CURLE_UNSUPPORTED_PROTOCOL,
                       "scheme \"" + scheme + "\" is not allowed (only http, https, file)");
    }
    if (request.method == Method::PostForm && scheme == "file") {
        return failure(CURLE_UNSUPPORTED_PROTOCOL, "a form can only be posted over http or https");
    }
    if (hasLineBreakOrNul(request.url)) return failure(CURLE_URL_MALFORMAT, "address holds a line break");

    std::unique_ptr<curl_slist, CurlDeleter> headerList;
    for (const HttpField& header : request.options.headers) {
        if (!isValidHeaderName(header.name) || hasLineBreakOrNul(header.value)) {
            return failure(CURLE_BAD_FUNCTION_ARGUMENT, "invalid request header \"" + header.name + "\"");
        }
        // "Name;" is libcurl's way to send a header with an empty value; "Name:" would remove it.
        std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
        curl_slist* extended = curl_slist_append(headerList.get(), line.c_str());
        // A failed append leaves the old list intact and still owned by headerList, so returning
        // here frees it.
        if (extended == nullptr) return failure(CURLE_OUT_OF_MEMORY, "out of memory");
        // Appending to a non-empty list returns the same head. Without release() first, reset()
        // would free the very list it is meant to keep.
        headerList.release();
        headerList.reset(extended);
    }

    std::unique_ptr<CURL, CurlDeleter> easy(curl_easy_init());
    if (!easy) return failure(CURLE_FAILED_INIT, "could not start a transfer");

    HttpResponse response;
    Exchange exchange{response, onProgress, {}, nullptr, nullptr, {}};

    std::unique_ptr<std::FILE, FileCloser> file;
    std::filesystem::path partialFile;
    if (!request.outputFile.empty()) {
        // The body goes to a side file first, so a failed or stopped download never replaces or
        // truncates what the target held.
        partialFile = request.outputFile;
        partialFile += ".part";
        // "wb" empties a side file left by an earlier run, so a download starts from the first
        // byte. fopen creates no directories; the target's directory must exist.
        file.reset(std::fopen(partialFile.c_str(), "wb"));
        if (!file) {
            return failure(CURLE_WRITE_ERROR,
                           "cannot open " + partialFile.string() + " for writing: " + std::strerror(errno));
        }
        exchange.file = file.get();
        exchange.blocks = std::make_unique<HttpBlockBuffer>([&exchange](std::string_view block) {
            if (std::fwrite(block.data(), 1, block.size(), exchange.file) == block.size()) return true;
            exchange.writeError = std::strerror(errno);
            return false;
        });
    }

    const std::string url = scheme == "file" ? escapeFileUrl(request.url) : request.url;
    // Declared outside the form branch because CURLOPT_POSTFIELDS stores only the pointer: the
    // text must stay alive and unchanged until curl_easy_perform() returns.
    std::string postBody;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server must not be able to send the client to a local file.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for time-outs, which do not suit a process with several
    // threads; HttpRequest runs this code on workers.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(request.options.connectTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.options.timeout.count()));
    // At 0, libcurl's default of not following stays in force: a 302 comes back with its own
    // status and headers, and ok() is false for it.
    if (request.options.maxRedirects > 0) {
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, static_cast<long>(request.options.maxRedirects));
    }
    if (headerList) curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
    if (request.method == Method::PostForm) {
        postBody = HttpClient::encodeForm(request.form);
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, postBody.c_str());
    } else {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange);
    // libcurl leaves progress calls off until NOPROGRESS is cleared. As onProgressTick is
    // installed only here, it can call onProgress without testing for an empty function.
    if (onProgress) {
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgressTick);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &exchange);
    }

    CURLcode code = curl_easy_perform(handle);
    // The last, short block is still in the buffer when libcurl finishes. A failed transfer skips
    // the flush, as its side file is removed anyway.
    if (code == CURLE_OK && exchange.blocks && !exchange.blocks->flush()) code = CURLE_WRITE_ERROR;

    response.curlCode = code;
    // Read after failures too: a connection cut in mid-body can leave status 200 beside a nonzero
    // curlCode, which is why ok() tests both.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    if (char* effective = nullptr;
        curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) {
        response.effectiveUrl = effective;
    }
    if (code != CURLE_OK) {
        response.error =
            errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
        // libcurl knows only that the callback refused data, so the reason noted at the failed
        // write replaces its text.
        if (!exchange.writeError.empty()) {
            response.error = "cannot write " + partialFile.string() + ": " + exchange.writeError;
        }
    } else if (response.status >= 400) {
        response.error = exchange.statusLine.empty() ? "HTTP status " + std::to_string(response.status)
                                                     : exchange.statusLine;
    }

    if (file) {
        // Closing writes out what stdio still holds, so a full disk may show up only here.
        // release() keeps FileCloser from closing the file a second time. An earlier failure keeps
        // its own error text.
        const bool closed = std::fclose(file.release()) == 0;
        if (!closed && response.ok()) {
            response.curlCode = CURLE_WRITE_ERROR;
            response.error = "cannot write " + partialFile.string() + ": " + std::strerror(errno);
        }
        std::error_code ignored;
        if (response.ok()) {
            std::filesystem::rename(partialFile, request.outputFile, ignored);
            if (ignored) {
                response.curlCode = CURLE_WRITE_ERROR;
                response.error =
                    "cannot move the download to " + request.outputFile.string() + ": " + ignored.message();
            }
        }
        // Also covers a failed rename and error statuses: the page sent with a 404 went into the
        // side file and is dropped here, while the target keeps its old content.
        if (!response.ok()) std::filesystem::remove(partialFile, ignored);
    }
    return response;
}

}  // namespace bs
