/*
 * Runs HttpClient against a local test server and files in a temporary directory, covering GET,
 * form posts, downloads to a file and the helpers that build addresses and form bodies. Results
 * come back in an HttpResponse that keeps the libcurl code apart from the HTTP status, so a 404 is
 * a completed transfer and a timeout is a network error. Many tests also look at what the server
 * received, or at what is left on disk, to prove that a refused request was never sent or a failed
 * download changed nothing.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "TemporaryDirectory.h"
#include "support/http/HttpTestServer.h"

namespace bs {
namespace {

using namespace std::chrono_literals;
using test::HttpTestServer;
using test::TemporaryDirectory;

// Values of libcurl's error codes the results promise.
constexpr int kUnsupportedProtocol = 1;
constexpr int kUrlMalformed = 3;
constexpr int kCouldNotConnect = 7;
constexpr int kPartialFile = 18;
constexpr int kWriteError = 23;
constexpr int kTimedOut = 28;
constexpr int kReadFileError = 37;
constexpr int kAbortedByCallback = 42;
constexpr int kBadArgument = 43;
constexpr int kTooManyRedirects = 47;

// GoogleTest builds a new fixture for each test, so the request log and the directory start out
// fresh and exact request counts can be asserted.
class HttpClientTest : public testing::Test {
protected:
    HttpTestServer server;
    TemporaryDirectory dir;
};

struct GetCase {
    const char* name;
    std::string target;
    // Left empty when the default options will do.
    std::function<void(HttpOptions&)> configure;
    int curlCode;
    long status;
    std::string body;
    std::string error;  // a part of the error text; empty when there must be none
};

class HttpClientGetTest : public HttpClientTest, public testing::WithParamInterface<GetCase> {};

TEST_P(HttpClientGetTest, AnswersAsTheServerDid) {
    const GetCase& c = GetParam();
    HttpOptions options;
    // Calling an empty std::function would throw std::bad_function_call.
    if (c.configure) c.configure(options);
    HttpResponse response = HttpClient::get(server.url(c.target), options);
    EXPECT_EQ(response.curlCode, c.curlCode) << response.error;
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, c.body);
    if (c.error.empty()) {
        EXPECT_EQ(response.error, "");
    } else {
        EXPECT_NE(response.error.find(c.error), std::string::npos) << response.error;
    }
    // Success needs both a finished transfer and a 2xx status. A 404 is therefore neither ok nor a
    // network error, while a body cut short after a 200 is a network error.
    EXPECT_EQ(response.ok(), c.curlCode == 0 && c.status >= 200 && c.status < 300);
    EXPECT_EQ(response.isNetworkError(), c.curlCode != 0);
}

// Short enough to keep the timeout cases quick; the server's /never and /stall targets do not
// finish by themselves within it.
const auto shortLimit = [](HttpOptions& o) { o.timeout = 300ms; };

// With a limit of 2, /redirect/3 leads to /redirect/2 and /redirect/1, and the next redirect is
// the error, which leaves status 302. A limit of 0 means something else: the first 302 is returned
// as a normal answer with code 0. The bytes that arrived before a stall or a cut are kept in the
// body; 10 received plus 990 remaining match an announced length of 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpClientGetTest,
    testing::Values(
        GetCase{"Text", "/text", {}, 0, 200, "hello, world", ""},
        GetCase{"NotFoundKeepsBody", "/status/404", {}, 0, 404, "status 404", "HTTP/1.1 404 Not Found"},
        GetCase{"ServerError", "/status/503", {}, 0, 503, "status 503", "503"},
        GetCase{"RedirectsFollowed", "/redirect/3", {}, 0, 200, "arrived", ""},
        GetCase{"RedirectsBeyondTheLimit", "/redirect/3", [](HttpOptions& o) { o.maxRedirects = 2; },
                kTooManyRedirects, 302, "", "redirect"},
        GetCase{"RedirectNotFollowed", "/redirect/3", [](HttpOptions& o) { o.maxRedirects = 0; }, 0, 302, "",
                ""},
        GetCase{"RedirectToLocalFileRefused", "/redirect-to-file", {}, kUnsupportedProtocol, 302, "", "file"},
        GetCase{"NeverAnswersTimesOut", "/never", shortLimit, kTimedOut, 0, "", "timed out"},
        GetCase{"StallsMidBodyTimesOut", "/stall", shortLimit, kTimedOut, 200, std::string(100, 's'),
                "timed out"},
        GetCase{"TruncatedBody",
                "/truncated",
                {},
                kPartialFile,
                200,
                std::string(10, 't'),
                "990 bytes remaining"}),
    [](const testing::TestParamInfo<GetCase>& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, ReadsHeadersOfTheFinalResponseWithoutRegardToCase) {
    HttpResponse response = HttpClient::get(server.url("/text"));
    ASSERT_TRUE(response.ok()) << response.error;
    EXPECT_EQ(response.header("x-test"), "yes");
    EXPECT_EQ(response.header("X-TEST"), "yes");
    EXPECT_EQ(response.header("content-type"), "text/plain");
    // A mere prefix of an existing name must not match, and a header that is absent gives no value
    // instead of an empty string.
    EXPECT_FALSE(response.header("X-Tes").has_value());

    HttpResponse redirected = HttpClient::get(server.url("/redirect/2"));
    ASSERT_TRUE(redirected.ok()) << redirected.error;
    // Location belongs to the intermediate 302 answers. Finding it here would mean that headers of
    // earlier hops had been mixed into those of the final response.
    EXPECT_FALSE(redirected.header("Location").has_value());
    // The chain runs from /redirect/2 over /redirect/1 to /redirect/0, and each step is a request
    // of its own on the server.
    EXPECT_EQ(redirected.effectiveUrl, server.url("/redirect/0"));
    EXPECT_EQ(server.requestCount("/redirect/1"), 1u);

    HttpOptions noRedirects;
    noRedirects.maxRedirects = 0;
    HttpResponse unfollowed = HttpClient::get(server.url("/redirect/2"), noRedirects);
    // When redirects are not followed the 302 is itself the final response, so its Location stays
    // readable, relative as the server sent it.
    EXPECT_EQ(unfollowed.header("location"), "/redirect/1");
}

TEST_F(HttpClientTest, SendsRequestHeaders) {
    HttpOptions options;
    // An empty value is the delicate case: libcurl drops a header given as a name and colon with
    // nothing behind it, and needs a semicolon in place of the colon to send it empty.
    options.headers = {{"User-Agent", "Broadside-Test/1.0 (x; y=z)"},
                       {"Content-Type", "application/x-www-form-urlencoded"},
                       {"X-Empty", ""}};
    HttpResponse response = HttpClient::get(server.url("/echo-headers"), options);
    ASSERT_TRUE(response.ok()) << response.error;
    std::vector<HttpTestServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].header("user-agent"), "Broadside-Test/1.0 (x; y=z)");
    EXPECT_EQ(requests[0].header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].header("x-empty"), "");
}

TEST_F(HttpClientTest, RefusesHeadersThatWouldSmuggleLines) {
    // A CR or LF in a value would end the header line and start another one. A space, a colon or
    // nothing at all in the name breaks the name itself, and the NUL case needs its explicit
    // length because a plain literal would end at the NUL.
    const std::vector<HttpField> bad = {
        {"X-Ok", "a\r\nX-Injected: 1"},   {"X-Ok", "a\nb"}, {"Bad Name", "v"}, {"Bad:Name", "v"}, {"", "v"},
        {"X-Nul", std::string("a\0b", 3)}};
    // One header per request, so that each has to be refused on its own account and not because of
    // a neighbour.
    for (const HttpField& header : bad) {
        HttpOptions options;
        options.headers = {header};
        HttpResponse response = HttpClient::get(server.url("/text"), options);
        EXPECT_EQ(response.curlCode, kBadArgument) << header.name;
        EXPECT_FALSE(response.ok());
    }
    // The refusal has to come before anything is sent, so the server must have seen no request
    // from the whole loop.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, PostsAFormUrlEncoded) {
    // Names are encoded as well as values. A space becomes %20 and not a plus, a literal plus
    // becomes %2B, and ö becomes its two UTF-8 bytes, %C3%B6. Fields keep their order, and an
    // empty value still leaves "empty=".
    const std::vector<HttpField> fields = {
        {"name", "Jörg K"}, {"empty", ""}, {"sym", "a&b=c+d%"}, {"ключ", "значение"}};
    HttpResponse response = HttpClient::postForm(server.url("/echo-form"), fields);
    ASSERT_TRUE(response.ok()) << response.error;
    EXPECT_EQ(response.header("X-Request-Method"), "POST");
    EXPECT_EQ(response.header("X-Request-Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(response.body,
              "name=J%C3%B6rg%20K&empty=&sym=a%26b%3Dc%2Bd%25&"
              "%D0%BA%D0%BB%D1%8E%D1%87=%D0%B7%D0%BD%D0%B0%D1%87%D0%B5%D0%BD%D0%B8%D0%B5");
}

TEST_F(HttpClientTest, PostsAnEmptyForm) {
    HttpResponse response = HttpClient::postForm(server.url("/echo-form"), {});
    ASSERT_TRUE(response.ok()) << response.error;
    EXPECT_EQ(response.body, "");
    std::vector<HttpTestServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // Without fields the request must still be a POST with a stated length of zero, not turn into
    // a GET.
    EXPECT_EQ(requests[0].header("content-length"), "0");
}

TEST_F(HttpClientTest, ConnectionRefusedIsANetworkError) {
    HttpResponse response =
        HttpClient::get("http://127.0.0.1:" + std::to_string(HttpTestServer::closedPort()) + "/text");
    EXPECT_EQ(response.curlCode, kCouldNotConnect);
    // No answer arrived, so there is no HTTP status to report and it stays 0.
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
    EXPECT_FALSE(response.ok());
}

TEST_F(HttpClientTest, ConnectTimeLimitEndsAnUnansweredConnect) {
    HttpOptions options;
    // Only the connect limit is set here, which shows that it works without a short overall
    // timeout.
    options.connectTimeout = 300ms;
    HttpResponse response =
        HttpClient::get("http://127.0.0.1:" + std::to_string(server.unresponsivePort()) + "/text", options);
    EXPECT_EQ(response.curlCode, kTimedOut) << response.error;
    // libcurl words an unanswered connect either way, depending on which of its timers fires first on a
    // busy machine; both say the connection, not the answer, was waited for.
    EXPECT_TRUE(response.error.find("Failed to connect") != std::string::npos ||
                response.error.find("Connection timed out") != std::string::npos)
        << response.error;
    EXPECT_TRUE(response.body.empty());
}

TEST_F(HttpClientTest, OnlyHttpHttpsAndFileSchemesAreAllowed) {
    struct Case {
        std::string url;
        int code;
    };
    // An address without a scheme counts as malformed; no http is assumed for it. The dict entry
    // names the port of the running server, so its failure cannot come from a closed port.
    const std::vector<Case> cases = {
        {"ftp://127.0.0.1/x", kUnsupportedProtocol},
        {"gopher://127.0.0.1/", kUnsupportedProtocol},
        {"dict://127.0.0.1:" + std::to_string(server.port()) + "/", kUnsupportedProtocol},
        {"127.0.0.1:" + std::to_string(server.port()) + "/text", kUrlMalformed},
        {"/etc/hostname", kUrlMalformed},
        {"", kUrlMalformed}};
    for (const Case& c : cases) {
        HttpResponse response = HttpClient::get(c.url);
        EXPECT_EQ(response.curlCode, c.code) << c.url << ": " << response.error;
        EXPECT_FALSE(response.error.empty()) << c.url;
    }
    EXPECT_TRUE(server.requests().empty());
    // Schemes are compared without regard to case, so the restriction must not turn away an
    // upper-case HTTP.
    HttpResponse upper = HttpClient::get("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/text");
    EXPECT_TRUE(upper.ok()) << upper.error;
}

TEST_F(HttpClientTest, ReadsFileAddresses) {
    // Every odd character in this name matters in an address: a bare # would start a fragment and
    // cut the path, and a bare % would read as the start of an escape. fileUrl has to encode them
    // for the file to be found.
    const std::filesystem::path file = dir / "a b#1 ü%.txt";
    TemporaryDirectory::write(file, std::string("binary\0data", 11));

    HttpResponse escaped = HttpClient::get(HttpClient::fileUrl(file));
    ASSERT_TRUE(escaped.ok()) << escaped.error;
    // A file transfer has no HTTP status, so ok() must accept 0 here, although it demands a 2xx
    // status from a server.
    EXPECT_EQ(escaped.status, 0);
    EXPECT_EQ(escaped.body, std::string("binary\0data", 11));
    // All 11 bytes have to survive, including those behind the NUL.
    EXPECT_EQ(escaped.bytes().size(), 11u);

    const std::filesystem::path spaced = dir / "with space.txt";
    TemporaryDirectory::write(spaced, "plain");
    // An address put together by hand with an unescaped space has to work too.
    HttpResponse raw = HttpClient::get("file://" + spaced.string());
    ASSERT_TRUE(raw.ok()) << raw.error;
    EXPECT_EQ(raw.body, "plain");

    HttpResponse missing = HttpClient::get(HttpClient::fileUrl(dir / "missing.txt"));
    EXPECT_EQ(missing.curlCode, kReadFileError);
    EXPECT_FALSE(missing.ok());

    // Files can only be read: a form post to a file address is refused even though the file
    // exists.
    HttpResponse posted = HttpClient::postForm(HttpClient::fileUrl(file), {{"a", "b"}});
    EXPECT_EQ(posted.curlCode, kUnsupportedProtocol);
}

struct StreamCase {
    const char* name;
    std::string target;
    std::size_t size;
    // Decides whether progress reports may carry a total and whether a partial report is required.
    bool sizeKnown;
};

class HttpClientStreamTest : public HttpClientTest, public testing::WithParamInterface<StreamCase> {};

TEST_P(HttpClientStreamTest, StreamsTheBodyToAFileWithProgress) {
    const StreamCase& c = GetParam();
    const std::filesystem::path target = dir / "download.bin";
    std::vector<HttpProgress> seen;
    bool sawPartial = false;
    HttpOptions options;
    options.timeout = 60s;  // turns a broken progress report into a failure instead of a hang
    HttpResponse response =
        HttpClient::download(server.url(c.target), target, options, [&](const HttpProgress& p) {
            seen.push_back(p);
            if (p.received > 0 && p.received < c.size) {
                sawPartial = true;
                server.openGate();
            }
            return true;
        });
    ASSERT_TRUE(response.ok()) << response.error;
    // The data goes to the file alone, so the body stays empty and bytesReceived is what tells the
    // size.
    EXPECT_TRUE(response.body.empty());
    EXPECT_EQ(response.bytesReceived, c.size);
    EXPECT_EQ(TemporaryDirectory::read(target), HttpTestServer::largeBody(c.size));
    // The .part file used during the download must be gone once the target is complete.
    EXPECT_FALSE(std::filesystem::exists(dir / "download.bin.part"));

    ASSERT_FALSE(seen.empty());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Reports may repeat a value but must not go backwards.
        if (i > 0) {
            EXPECT_GE(seen[i].received, seen[i - 1].received);
        }
        EXPECT_LE(seen[i].received, c.size);
        // libcurl reports a total of 0 until the length is known, and for a chunked body throughout.
        if (c.sizeKnown) {
            EXPECT_TRUE(seen[i].total == 0 || seen[i].total == c.size) << seen[i].total;
        } else {
            EXPECT_EQ(seen[i].total, 0u);
        }
    }
    // A partial report is not demanded of the chunked body, which may arrive without one.
    if (c.sizeKnown) {
        EXPECT_TRUE(sawPartial);
    }
    // The last report must cover the whole body, so a progress display that relies on it ends at
    // the full size.
    EXPECT_EQ(seen.back().received, c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpClientStreamTest,
    testing::Values(StreamCase{"KnownLength", "/gated", HttpTestServer::largeBodySize, true},
                    StreamCase{"Chunked", "/chunked", HttpTestServer::chunkedBodySize, false}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, StreamsAFileAddressToAFile) {
    const std::filesystem::path source = dir / "bundle source";
    TemporaryDirectory::write(source, HttpTestServer::largeBody(600 * 1024));
    const std::filesystem::path target = dir / "copy.bin";
    std::uint64_t lastTotal = 0;
    HttpResponse response =
        HttpClient::download(HttpClient::fileUrl(source), target, {}, [&](const HttpProgress& p) {
            lastTotal = p.total;
            return true;
        });
    ASSERT_TRUE(response.ok()) << response.error;
    EXPECT_EQ(lastTotal, 600u * 1024u);
    EXPECT_EQ(TemporaryDirectory::read(target), HttpTestServer::largeBody(600 * 1024));
}

TEST_F(HttpClientTest, AFailedOrStoppedDownloadLeavesTheTargetAsItWas) {
    const std::filesystem::path target = dir / "kept.bin";
    // Old content that every failure below has to leave untouched; it is compared once, after all
    // three.
    TemporaryDirectory::write(target, "previous");

    HttpResponse notFound = HttpClient::download(server.url("/status/404"), target);
    EXPECT_EQ(notFound.status, 404);
    EXPECT_FALSE(notFound.ok());

    HttpResponse truncated = HttpClient::download(server.url("/truncated"), target);
    EXPECT_EQ(truncated.curlCode, kPartialFile);

    // Returning false stops the transfer. This callback goes on while nothing has been received
    // and stops at the first report that shows data, so the abort falls in the middle of the body.
    HttpResponse stopped = HttpClient::download(server.url("/large"), target, {},
                                                [](const HttpProgress& p) { return p.received == 0; });
    EXPECT_EQ(stopped.curlCode, kAbortedByCallback);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(stopped.ok());

    EXPECT_EQ(TemporaryDirectory::read(target), "previous");
    EXPECT_FALSE(std::filesystem::exists(dir / "kept.bin.part"));

    const std::filesystem::path fresh = dir / "fresh.bin";
    // Where no target existed before, a failed download must not leave one behind, not even with
    // the error page as its content.
    HttpClient::download(server.url("/status/500"), fresh);
    EXPECT_FALSE(std::filesystem::exists(fresh));
}

TEST_F(HttpClientTest, DownloadIntoAMissingFolderFailsClearly) {
    // Missing folders are not created. The failure must name the target path and come before any
    // request is sent, as the empty request log shows.
    const std::filesystem::path target = dir / "no" / "such" / "folder" / "file.bin";
    HttpResponse response = HttpClient::download(server.url("/text"), target);
    EXPECT_EQ(response.curlCode, kWriteError);
    EXPECT_NE(response.error.find(target.string()), std::string::npos) << response.error;
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, ProgressCallbackCanStopABlockingRequest) {
    int calls = 0;
    // This target sends no answer, so the callback has to run while the client is merely waiting.
    // After the first false it must not be called again, hence exactly one call.
    HttpResponse response = HttpClient::get(server.url("/never"), {}, [&](const HttpProgress&) {
        ++calls;
        return false;
    });
    EXPECT_EQ(response.curlCode, kAbortedByCallback);
    EXPECT_TRUE(response.cancelled);
    EXPECT_EQ(calls, 1);
}

TEST(HttpClientUrlTest, BuildsFileAddressesAndFormBodies) {
    // fileUrl keeps the slashes of the path and encodes the rest, while urlEncode turns a slash
    // into %2F because it treats its input as a single value.
    EXPECT_EQ(HttpClient::fileUrl("/data/Streaming Assets/a#b?.json"),
              "file:///data/Streaming%20Assets/a%23b%3F.json");
    EXPECT_EQ(HttpClient::fileUrl("/x/100%/ü"), "file:///x/100%25/%C3%BC");
    EXPECT_EQ(HttpClient::urlEncode("AZaz09-._~ /+"), "AZaz09-._~%20%2F%2B");
    // A pair with empty name and value is not skipped; it leaves a lone = between the separators.
    EXPECT_EQ(HttpClient::encodeForm({{"a", "1"}, {"", ""}, {"b", "x y"}}), "a=1&=&b=x%20y");
    EXPECT_EQ(HttpClient::encodeForm({}), "");
}

}  // namespace
}  // namespace bs
