/*
 * Drives HttpRequest handles against a local test server and checks the life of a request from
 * start to result. The transfer runs on a worker while the test polls isDone() and progress() or
 * blocks in wait(); after that result() and bytes() hold the outcome. Failures come back as a
 * filled HttpResponse, not as exceptions. Copies of a handle share one request, which ends early
 * when it is cancelled or when its last handle goes.
 */
#include "platform/net/HttpRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "TemporaryDirectory.h"
#include "platform/net/HttpClient.h"
#include "support/http/HttpTestServer.h"

namespace bs {
namespace {

using test::HttpTestServer;
using test::TemporaryDirectory;

// libcurl's code for a transfer that one of its callbacks stopped, which is how a cancelled
// request is expected to end.
constexpr int kAbortedByCallback = 42;

// Polls the way a frame loop would, recording what each "frame" saw. A gated answer is let go on once
// a partial progress was seen.
std::vector<float> pollUntilDone(const HttpRequest& request, HttpTestServer* gate = nullptr) {
    std::vector<float> seen;
    while (!request.isDone()) {
        const float progress = request.progress();
        seen.push_back(progress);
        // The server holds back the rest of the answer until the gate opens, so a partial progress
        // stays visible until a poll has read it. Without the gate a quick transfer could finish
        // between two polls.
        if (gate && progress > 0.f && progress < 1.f) gate->openGate();
        std::this_thread::yield();
    }
    return seen;
}

class HttpRequestTest : public testing::Test {
protected:
    HttpTestServer server;
    TemporaryDirectory dir;
};

TEST_F(HttpRequestTest, PolledGetEndsWithTheBodyAndRisingProgress) {
    HttpRequest request = HttpClient::getAsync(server.url("/gated"));
    std::vector<float> seen = pollUntilDone(request, &server);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], seen[i - 1]);
    }
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.f && p < 1.f; }));
    for (float p : seen) {
        EXPECT_GE(p, 0.f);
        EXPECT_LE(p, 1.f);
    }
    EXPECT_EQ(request.progress(), 1.f);
    const HttpResponse& response = request.result();
    ASSERT_TRUE(response.ok()) << response.error;
    EXPECT_EQ(response.body, HttpTestServer::largeBody(HttpTestServer::largeBodySize));
    EXPECT_EQ(request.bytes().received, HttpTestServer::largeBodySize);
    EXPECT_EQ(request.bytes().total, HttpTestServer::largeBodySize);
}

TEST_F(HttpRequestTest, PolledPostAndDownload) {
    HttpRequest post = HttpClient::postFormAsync(server.url("/echo-form"), {{"k", "v w"}});
    HttpRequest download = HttpClient::downloadAsync(server.url("/chunked"), dir / "chunked.bin");
    pollUntilDone(post);
    pollUntilDone(download);
    ASSERT_TRUE(post.result().ok()) << post.result().error;
    // The space must arrive as %20 and not as a plus sign.
    EXPECT_EQ(post.result().body, "k=v%20w");
    ASSERT_TRUE(download.result().ok()) << download.result().error;
    EXPECT_EQ(TemporaryDirectory::read(dir / "chunked.bin"),
              HttpTestServer::largeBody(HttpTestServer::chunkedBodySize));
}

TEST_F(HttpRequestTest, FailuresArriveAsResults) {
    HttpRequest notFound = HttpClient::getAsync(server.url("/status/404"));
    // Nobody listens on the closed port, so curl reports 7, could not connect; the ftp scheme
    // below ends in 1, unsupported protocol.
    HttpRequest refused =
        HttpClient::getAsync("http://127.0.0.1:" + std::to_string(HttpTestServer::closedPort()) + "/");
    HttpRequest refusedScheme = HttpClient::getAsync("ftp://127.0.0.1/");
    EXPECT_EQ(notFound.wait().status, 404);
    EXPECT_EQ(notFound.result().body, "status 404");
    EXPECT_EQ(refused.wait().curlCode, 7);
    EXPECT_EQ(refusedScheme.wait().curlCode, 1);
}

TEST_F(HttpRequestTest, CancelStopsARequestThatWouldNeverEnd) {
    HttpRequest request = HttpClient::getAsync(server.url("/never"));
    // The cancel may come before or after the server has seen the request; the result must be the
    // same either way.
    request.cancel();
    const HttpResponse& response = request.wait();
    EXPECT_TRUE(request.isDone());
    EXPECT_TRUE(response.cancelled);
    EXPECT_EQ(response.curlCode, kAbortedByCallback);
}

TEST_F(HttpRequestTest, DroppingTheLastHandleStopsTheRequest) {
    HttpRequest kept;
    {
        HttpRequest first = HttpClient::getAsync(server.url("/never"));
        HttpRequest copy = first;
        // kept outlives both handles of the inner scope, so the request must still be running
        // after they are gone.
        kept = copy;
    }
    while (server.requestCount("/never") == 0) std::this_thread::yield();
    EXPECT_FALSE(kept.isDone());
    // Joins the worker: a request that was not stopped would hang here.
    kept = HttpRequest();
    EXPECT_TRUE(kept.isDone());
    EXPECT_EQ(server.requestCount("/never"), 1u);
}

TEST(HttpRequestEmptyTest, AnEmptyHandleIsDoneWithAFailure) {
    HttpRequest none;
    EXPECT_FALSE(none.isValid());
    EXPECT_TRUE(none.isDone());
    EXPECT_EQ(none.progress(), 1.f);
    EXPECT_FALSE(none.result().ok());
    EXPECT_FALSE(none.result().error.empty());
    // With no request behind the handle, cancelling must simply do nothing.
    none.cancel();
}

}  // namespace
}  // namespace bs
