/*
 * Runs the network helper against a local test server, so the requests are real but need no
 * outside connection. Results come back in three ways: as return values, in the static
 * postRequestResult, and as the ErrorWebDownload event, which the fixture counts. Plain requests
 * turn failures into empty text, while file downloads throw. Because the helper keeps its state in
 * static members, the fixture resets them before each test.
 */
#include "sdk/support/QuorNetwork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <unistd.h>

#include "platform/net/HttpClient.h"
#include "platform/net/Network.h"
#include "support/TestWorld.h"
#include "support/http/HttpTestServer.h"

using QuorUtils::QuorNetwork;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes unchanged for comparison. A missing file also gives empty text, so
// tests for absence use fs::exists instead.
std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class QuorNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        QuorNetwork::printDebug = false;
        QuorNetwork::stopDownload = false;
        QuorNetwork::postRequestResult.clear();
        // Drops earlier subscribers before adding this fixture's. The callback captures the
        // fixture, so TearDown resets the event again before the fixture goes away.
        QuorNetwork::ErrorWebDownload.reset();
        QuorNetwork::ErrorWebDownload.subscribe(this, 0, [this] { ++webErrors; });
        // The process id and the test name keep the folder apart from those of tests running at
        // the same time.
        dir = fs::temp_directory_path() / ("quor-network-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        QuorNetwork::ErrorWebDownload.reset();
        QuorNetwork::printDebug = false;
        bs::Network::setReachabilityOverride(std::nullopt);
        fs::remove_all(dir);
    }

    bs::test::LogCapture log;
    bs::test::HttpTestServer server;
    int webErrors = 0;
    fs::path dir;
};

TEST_F(QuorNetworkTest, IsConnectedFollowsReachability) {
    bs::Network::setReachabilityOverride(bs::NetworkReachability::NotReachable);
    EXPECT_FALSE(QuorNetwork::IsConnected());
    bs::Network::setReachabilityOverride(bs::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(QuorNetwork::IsConnected());
    bs::Network::setReachabilityOverride(bs::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(QuorNetwork::IsConnected());
}

// The two arguments are joined as they are, so the caller supplies the question mark. The request
// line is logged because printDebug is on.
TEST_F(QuorNetworkTest, GetRequestReturnsTheBodyOfUrlPlusParams) {
    QuorNetwork::printDebug = true;
    EXPECT_EQ(QuorNetwork::GetRequest(server.url("/text"), "?a=1&b=2"), "hello, world");
    EXPECT_EQ(server.requests().back().target, "/text?a=1&b=2");
    EXPECT_TRUE(log.contains("Request to send : GET " + server.url("/text") + "?a=1&b=2"));
    EXPECT_EQ(webErrors, 0);
}

// The agent's value itself begins with "User-Agent=", so that text appears after the header name.
// The form content type is sent even though a GET has no form body.
TEST_F(QuorNetworkTest, GetRequestSendsTheUserAgentAndContentType) {
    const std::string headers = QuorNetwork::GetRequest(server.url("/echo-headers"), "");
    EXPECT_NE(headers.find("user-agent: User-Agent=Mozilla/5.0 Firefox/1.0.7"), std::string::npos) << headers;
    EXPECT_NE(headers.find("content-type: application/x-www-form-urlencoded"), std::string::npos) << headers;
}

// An HTTP error status and a refused connection look the same to the caller: empty text and
// exactly one event. The counter is zeroed for each address so that the events do not add up.
TEST_F(QuorNetworkTest, WebErrorsGiveEmptyTextAndOneEvent) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(bs::test::HttpTestServer::closedPort());
    for (const std::string& url : {server.url("/status/404"), server.url("/status/500"), refused + "/x"}) {
        webErrors = 0;
        EXPECT_EQ(QuorNetwork::GetRequest(url, ""), "") << url;
        EXPECT_EQ(webErrors, 1) << url;
    }
}

// The return value is a status text naming the file, not the downloaded content, which must be
// read from disk.
TEST_F(QuorNetworkTest, FileGetRequestWritesTheBody) {
    const fs::path file = dir / "large.bin";
    QuorNetwork::printDebug = true;
    EXPECT_EQ(QuorNetwork::FileGetRequest(server.url("/large"), "?size=600000", file.string()),
              "Downloaded file : " + file.string());
    EXPECT_EQ(fileText(file), bs::test::HttpTestServer::largeBody(600000));
    EXPECT_TRUE(log.contains("Request to get files : GET " + server.url("/large") + "?size=600000"));
    EXPECT_FALSE(QuorNetwork::stopDownload);
}

TEST_F(QuorNetworkTest, StopDuringADownloadLeavesNoFile) {
    const fs::path file = dir / "gated.bin";
    std::ofstream(file) << "older content";
    // The order matters: wait until the server has the request, set the stop, then open the gate.
    // Opening the gate first could let the download finish before the stop is seen.
    std::thread stopper([&] {
        while (server.requestCount("/gated") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        QuorNetwork::StopDownload();
        server.openGate();
    });
    const std::string result = QuorNetwork::FileGetRequest(server.url("/gated"), "", file.string());
    stopper.join();
    EXPECT_EQ(result, "");
    // The file that existed before the download is gone too, so stopping does not bring back the
    // older content.
    EXPECT_FALSE(fs::exists(file));
    // The helper clears the stop flag itself; if it stayed set, the next download would be stopped
    // as well.
    EXPECT_FALSE(QuorNetwork::stopDownload);
    EXPECT_EQ(QuorNetwork::FileGetRequest(server.url("/text"), "", file.string()),
              "Downloaded file : " + file.string());
    EXPECT_EQ(fileText(file), "hello, world");
}

// An error status throws here instead of returning empty text, and the existing file is not
// touched. A body that breaks off partway also throws and leaves no partial file behind.
TEST_F(QuorNetworkTest, FailedDownloadThrowsAndLeavesTheFileAlone) {
    const fs::path file = dir / "kept.txt";
    std::ofstream(file) << "kept";
    EXPECT_THROW(QuorNetwork::FileGetRequest(server.url("/status/404"), "", file.string()),
                 std::runtime_error);
    EXPECT_EQ(fileText(file), "kept");
    EXPECT_THROW(QuorNetwork::FileGetRequest(server.url("/truncated"), "", (dir / "new.bin").string()),
                 std::runtime_error);
    EXPECT_FALSE(fs::exists(dir / "new.bin"));
}

// The parameters are a vector of pairs, so they are sent in the order given. The value "a b&c"
// checks escaping: an unescaped ampersand would split it into two fields.
TEST_F(QuorNetworkTest, PostRequestSendsTheFormInOrder) {
    QuorNetwork::printDebug = true;
    const std::vector<QuorNetwork::UrlParam> params = {{"user", "anna"}, {"note", "a b&c"}};
    const std::string answer = QuorNetwork::PostRequest(server.url("/echo-form"), params);
    EXPECT_EQ(answer, bs::HttpClient::encodeForm({{"user", "anna"}, {"note", "a b&c"}}));
    EXPECT_EQ(QuorNetwork::postRequestResult, answer);
    EXPECT_EQ(server.requests().back().method, "POST");
    EXPECT_TRUE(log.contains("QuorNetwork: Auth result : " + answer));
}

TEST_F(QuorNetworkTest, FailedPostLeavesEmptyText) {
    // Filled beforehand to show that a failed post clears the earlier answer instead of leaving it
    // to be mistaken for a new one.
    QuorNetwork::postRequestResult = "earlier";
    EXPECT_EQ(QuorNetwork::PostRequest(server.url("/status/500"), {}), "");
    EXPECT_EQ(QuorNetwork::postRequestResult, "");
}

TEST_F(QuorNetworkTest, AsyncPostStoresTheAnswerOnALaterFrame) {
    bs::test::TestWorld world;
    QuorNetwork& network = world.create("QuorNetwork").addComponent<QuorNetwork>();
    network.startRoutine(QuorNetwork::PostRequestAsync(server.url("/echo-form"), {{"k", "v"}}));
    EXPECT_EQ(QuorNetwork::postRequestResult, "");
    // The answer arrives while frames are being stepped. The limit of 2000 rounds makes a lost
    // answer fail the check below instead of hanging the test.
    for (int i = 0; i < 2000 && QuorNetwork::postRequestResult.empty(); ++i) {
        world.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(QuorNetwork::postRequestResult, "k=v");
}

// Adding the component clears the stop flag and sets Instance at once, without a step. Removing
// the second object does need one.
TEST_F(QuorNetworkTest, OneInstanceSurvives) {
    bs::test::TestWorld world;
    QuorNetwork::stopDownload = true;
    QuorNetwork& first = world.create("QuorNetwork").addComponent<QuorNetwork>();
    EXPECT_FALSE(QuorNetwork::stopDownload);
    EXPECT_EQ(QuorNetwork::Instance.get(), &first);
    EXPECT_TRUE(first.gameObject().survivesSceneLoads());
    bs::GameObject& other = world.create("QuorNetwork");
    const bs::Ref<bs::GameObject> second(&other);
    other.addComponent<QuorNetwork>();
    world.step();
    EXPECT_FALSE(second);
    EXPECT_EQ(QuorNetwork::Instance.get(), &first);
}

}  // namespace
