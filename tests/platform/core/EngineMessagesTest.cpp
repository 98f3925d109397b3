/*
 * Checks the queue that carries messages to components by object and method name. A test posts
 * messages, runs frames and reads a shared trace in which a receiver component notes each message
 * and each frame callback. The table-driven test covers who receives a message and what is logged
 * when nobody does. The timing tests cover the place of delivery within a frame, messages posted
 * during delivery and messages posted from another thread.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

// Shared by all receivers and kept across tests, so a test clears it before the part it observes.
// Messages are noted with a dot after the object name and frame callbacks with a colon, and the
// tests tell them apart by that.
std::vector<std::string> gTrace;

// Handles the messages named in `handles`, noting each with its argument; "boom" throws.
class Receiver : public Component {
public:
    std::vector<std::string> handles;
    // Optional hook that runs after the message has been noted, for example to post another one
    // from inside a delivery.
    std::function<void(const std::string&)> onMessage;
    std::thread::id lastThread;

    bool receiveMessage(std::string_view method, const std::string& argument) override {
        // Returning false tells the engine that this component does not handle the method. If no
        // component of the object does, a warning is expected.
        if (std::find(handles.begin(), handles.end(), method) == handles.end()) return false;
        lastThread = std::this_thread::get_id();
        // Noted before anything can throw, so the trace also shows a handler that failed. A
        // typical note is QuorEvents.onAdEvent(1).
        gTrace.push_back(name() + "." + std::string(method) + "(" + argument + ")");
        if (method == "boom") throw std::runtime_error("handler failed");
        if (onMessage) onMessage(argument);
        return true;
    }
    void fixedUpdate() override { gTrace.push_back(name() + ":fixedUpdate"); }
    void update() override { gTrace.push_back(name() + ":update"); }
};

// Creates an object with one receiver. The reference points into the world and must not be used
// after the component is gone.
Receiver& addReceiver(test::TestWorld& w, const std::string& name, std::vector<std::string> handles) {
    Receiver& r = w.create(name).addComponent<Receiver>();
    r.handles = std::move(handles);
    return r;
}

struct Posted {
    std::string object, method, argument;
};

struct MessageCase {
    const char* label;
    std::vector<Posted> posted;
    std::vector<std::string> delivered;  // the handlers' notes, in order
    // The complete log of the case, so an unexpected extra line fails it as well.
    std::vector<std::string> logLines;
};

// GoogleTest finds this by argument type and prints the label instead of the raw bytes of the
// case, so it has to stay in the namespace of MessageCase.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.label; }

class EngineMessages : public testing::TestWithParam<MessageCase> {};

// Two objects: "QuorEvents" with two receivers, and an inactive "Sleeping".
TEST_P(EngineMessages, DeliversQueuedMessagesOnceAtTheNextFrame) {
    const MessageCase& c = GetParam();
    test::TestWorld world;
    addReceiver(world, "QuorEvents", {"onAdEvent", "boom", "onShareHandler"});
    // The second receiver handles only onShareHandler, so that message is noted twice and
    // onAdEvent once.
    world.find("QuorEvents")->addComponent<Receiver>().handles = {"onShareHandler"};
    addReceiver(world, "Sleeping", {"onAdEvent"});
    world.find("Sleeping")->setActive(false);
    gTrace.clear();
    // Capturing starts after the objects are set up, so only lines caused by the messages are
    // compared.
    test::LogCapture log;
    for (const Posted& p : c.posted) world.engine().postMessage(p.object, p.method, p.argument);
    EXPECT_TRUE(gTrace.empty()) << "posting delivers nothing by itself";
    // A step of zero seconds still delivers the queue. It also runs updates, whose notes are
    // filtered out next.
    world.engine().step(0);
    std::vector<std::string> delivered;
    // Keeps the notes without a colon. An argument in the table must therefore not contain one, or
    // its message would be dropped here.
    for (const std::string& t : gTrace)
        if (t.find(':') == std::string::npos) delivered.push_back(t);
    EXPECT_EQ(delivered, c.delivered);
    EXPECT_EQ(log.lines(), c.logLines);
    gTrace.clear();
    // A second frame without new messages may add frame callbacks only. This also covers the
    // message whose handler threw: it is not tried again.
    world.engine().step(0);
    for (const std::string& t : gTrace) EXPECT_NE(t.find(':'), std::string::npos) << "delivered twice: " << t;
}

// The test name is built from the index because GoogleTest allows only letters, digits and
// underscores there, while the labels contain spaces and colons.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineMessages,
    testing::Values(
        MessageCase{"in posting order", {{"QuorEvents", "onAdEvent", "1"}, {"QuorEvents", "onAdEvent", "2"}},
                    {"QuorEvents.onAdEvent(1)", "QuorEvents.onAdEvent(2)"}, {}},
        MessageCase{"every receiving component of the object",
                    {{"QuorEvents", "onShareHandler", "{}"}},
                    {"QuorEvents.onShareHandler({})", "QuorEvents.onShareHandler({})"}, {}},
        MessageCase{"unknown object: one warning",
                    {{"Nobody", "onAdEvent", "x"}, {"QuorEvents", "onAdEvent", "after"}},
                    {"QuorEvents.onAdEvent(after)"},
                    {"SendMessage onAdEvent: no active object named Nobody"}},
        MessageCase{"inactive object counts as unknown", {{"Sleeping", "onAdEvent", "x"}}, {},
                    {"SendMessage onAdEvent: no active object named Sleeping"}},
        MessageCase{"unknown handler: one warning", {{"QuorEvents", "onNothing", "x"}}, {},
                    {"SendMessage onNothing has no receiver on QuorEvents"}},
        MessageCase{"a throwing handler is logged once and the queue goes on",
                    {{"QuorEvents", "boom", "1"}, {"QuorEvents", "onAdEvent", "2"}},
                    {"QuorEvents.boom(1)", "QuorEvents.onAdEvent(2)"},
                    {"(anonymous namespace)::Receiver.receiveMessage(boom) on \"QuorEvents\" failed: handler failed"}},
        MessageCase{"empty names and arguments", {{"", "onAdEvent", ""}, {"QuorEvents", "", ""}}, {},
                    {"SendMessage onAdEvent: no active object named ", "SendMessage  has no receiver on QuorEvents"}}),
    [](const testing::TestParamInfo<MessageCase>& info) { return "case" + std::to_string(info.index); });

// Messages arrive after the frame's physics steps and before its updates, on the main thread.
TEST(EngineMessageTiming, DeliveredBetweenPhysicsAndUpdate) {
    test::TestWorld world;
    Receiver& r = addReceiver(world, "QuorEvents", {"onAdEvent"});
    // Runs one frame first, so that the trace below holds an ordinary frame and not the receiver's
    // first one.
    world.step();
    gTrace.clear();
    world.engine().postMessage("QuorEvents", "onAdEvent", "a");
    // The frame has to be long enough for at least one physics step, otherwise there is no
    // fixedUpdate note to compare with.
    world.engine().step(0.05f);
    ASSERT_FALSE(gTrace.empty());
    // Gives the position of the first matching note, or the length of the trace if there is none.
    // That is why the message's position is checked against the length first.
    const auto at = [&](const std::string& what) {
        return std::find(gTrace.begin(), gTrace.end(), what) - gTrace.begin();
    };
    const auto message = at("QuorEvents.onAdEvent(a)");
    ASSERT_LT(message, static_cast<long>(gTrace.size()));
    EXPECT_GT(message, at("QuorEvents:fixedUpdate")) << "after the physics steps";
    EXPECT_LT(message, at("QuorEvents:update")) << "before the updates";
    EXPECT_EQ(r.lastThread, std::this_thread::get_id());
}

// A message posted while another is handled waits for the next frame: no delivery loop.
TEST(EngineMessageTiming, PostedDuringDeliveryWaitsForTheNextFrame) {
    test::TestWorld world;
    Receiver& r = addReceiver(world, "QuorEvents", {"onAdEvent"});
    int posted = 0;
    r.onMessage = [&](const std::string&) {
        // The first three deliveries each post one more message, so there are four in all, one for
        // each of the four frames.
        if (posted++ < 3) world.engine().postMessage("QuorEvents", "onAdEvent", "again");
    };
    gTrace.clear();
    world.engine().postMessage("QuorEvents", "onAdEvent", "first");
    for (int frame = 1; frame <= 4; ++frame) {
        world.engine().step(0);
        int messages = 0;
        // The trace is not cleared between frames, so the count grows: 1 after the first frame, 2
        // after the second. Delivery within the same frame would give 4 at once.
        for (const std::string& t : gTrace) messages += t.rfind("QuorEvents.onAdEvent", 0) == 0;
        EXPECT_EQ(messages, frame) << "one message per frame";
    }
}

TEST(EngineMessageTiming, MessagesFromAnotherThreadArriveInOrderOnTheMainThread) {
    test::TestWorld world;
    std::vector<std::string> arguments;
    bool allOnMain = true;
    const std::thread::id mainThread = std::this_thread::get_id();
    Receiver& r = addReceiver(world, "QuorEvents", {"onAdEvent"});
    // Runs during step, so the list and the flag need no lock as long as delivery stays on the
    // main thread, which the flag itself checks.
    r.onMessage = [&](const std::string& a) {
        arguments.push_back(a);
        allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
    };
    constexpr int kCount = 2000;
    std::thread poster([&] {
        for (int i = 0; i < kCount; ++i) world.engine().postMessage("QuorEvents", "onAdEvent", std::to_string(i));
    });
    // Frames run while the poster fills the queue.
    for (int frame = 0; frame < 100000 && arguments.size() < kCount; ++frame) {
        world.step();
        // Gives up the processor now and then so that the posting thread gets to run between
        // frames.
        if (frame % 8 == 0) std::this_thread::yield();
    }
    poster.join();
    // After the join nothing more can be posted, so this frame delivers whatever the loop may have
    // left in the queue.
    world.step();
    ASSERT_EQ(arguments.size(), static_cast<std::size_t>(kCount));
    // Argument i has to stand at position i. Together with the count this rules out lost, repeated
    // and swapped messages.
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(arguments[static_cast<std::size_t>(i)], std::to_string(i));
    EXPECT_TRUE(allOnMain);
}

}  // namespace
}  // namespace bs
