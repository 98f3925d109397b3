/*
 * Turns the public calls into HttpTransfer requests: the blocking ones run HttpTransfer::perform()
 * on the calling thread, the asynchronous ones hand their request to HttpRequest::start(). The
 * escaping helpers share one set of characters that may stay as they are. Form fields travel
 * unescaped in the request; perform() calls encodeForm() when it sets up the transfer.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/HttpTransfer.h"

namespace bs {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

// Plain range tests do not depend on the locale, as std::isalnum would. Bytes from 0x80 up fail,
// so UTF-8 text is escaped byte by byte.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void appendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += hexDigits[c >> 4];
    out += hexDigits[c & 0xf];
}

// The lambda refers to the caller's callback, which works because perform() returns before that
// callback can go away. An empty callback gives an empty function, which perform() tests to leave
// progress reports off.
HttpTransfer::ProgressFunction adapt(const HttpClient::ProgressCallback& onProgress) {
    if (!onProgress) return {};
    return [&onProgress](const HttpProgress& progress) { return onProgress(progress); };
}

}  // namespace

HttpResponse HttpClient::get(std::string_view url, const HttpOptions& options,
                             const ProgressCallback& onProgress) {
    HttpTransfer::Request request{HttpTransfer::Method::Get, std::string(url), {}, options, {}};
    return HttpTransfer::perform(request, adapt(onProgress));
}

HttpResponse HttpClient::postForm(std::string_view url, const std::vector<HttpField>& fields,
                                  const HttpOptions& options, const ProgressCallback& onProgress) {
    HttpTransfer::Request request{HttpTransfer::Method::PostForm, std::string(url), fields, options, {}};
    return HttpTransfer::perform(request, adapt(onProgress));
}

HttpResponse HttpClient::download(std::string_view url, const std::filesystem::path& file,
                                  const HttpOptions& options, const ProgressCallback& onProgress) {
    HttpTransfer::Request request{HttpTransfer::Method::Get, std::string(url), {}, options, file};
    return HttpTransfer::perform(request, adapt(onProgress));
}

HttpRequest HttpClient::getAsync(std::string_view url, HttpOptions options) {
    return HttpRequest::start({HttpTransfer::Method::Get, std::string(url), {}, std::move(options), {}});
}

HttpRequest HttpClient::postFormAsync(std::string_view url, std::vector<HttpField> fields,
                                      HttpOptions options) {
    return HttpRequest::start(
        {HttpTransfer::Method::PostForm, std::string(url), std::move(fields), std::move(options), {}});
}

HttpRequest HttpClient::downloadAsync(std::string_view url, std::filesystem::path file, HttpOptions options) {
    return HttpRequest::start(
        {HttpTransfer::Method::Get, std::string(url), {}, std::move(options), std::move(file)});
}

std::string HttpClient::fileUrl(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    // When no absolute path can be formed, the path is used as given.
    if (ignored) absolute = path;
    std::string url = "file://";
    for (unsigned char c : absolute.generic_string()) {
        // '/' stays because it separates directories. A '%' in a name becomes "%25", and
        // escapeFileUrl() later leaves that alone, so nothing is escaped twice.
        if (isUnreserved(c) || c == '/') {
            url += static_cast<char>(c);
        } else {
            appendEscaped(url, c);
        }
    }
    return url;
}

std::string HttpClient::urlEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            appendEscaped(out, c);
        }
    }
    return out;
}

std::string HttpClient::encodeForm(const std::vector<HttpField>& fields) {
    std::string body;
    for (const HttpField& field : fields) {
        if (!body.empty()) body += '&';
        // Separators inside names and values are escaped, so only those added here split the form:
        // a="1&2", b="" gives "a=1%262&b=".
        body += urlEncode(field.name);
        body += '=';
        body += urlEncode(field.value);
    }
    return body;
}

}  // namespace bs
