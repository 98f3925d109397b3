#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/StartFlow.h"
#include "battle/StateGame.h"
#include "analytics/EventData.h"
#include "analytics/EventManager.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "sdk/bridge/QuorEvents.h"
#include "support/StartupFlow.h"

// The analytics of a real run: the event manager made by the start-up host, the Android bridge over
// the in-process Java runtime, and the desktop plugin's SQLite queue read back from its file.
namespace {

using Manager = Countora::EventManager;
using Row = bs::DesktopAnalyticsQueue::Row;

std::string active() { return bs::SceneManager::activeScene().name; }

std::vector<Row> queueRows(const bs::test::TestWorld& world) {
    return bs::DesktopAnalyticsQueue::readFile(world.dataDir() + "/" + bs::DesktopPlugin::kAnalyticsFile);
}

// "name parameters" for each row, parameters as the plugin wrote them.
std::vector<std::string> describe(const std::vector<Row>& rows) {
    std::vector<std::string> out;
    for (const Row& r : rows) out.push_back(r.name + " " + r.parameters);
    return out;
}

std::string sceneRow(int id, const std::string& name) {
    return "generateStartSceneEvent " + nlohmann::json{{"sceneID", id}, {"sceneName", name}}.dump();
}

class AnalyticsQueueFlow : public ::testing::Test {
protected:
    static bool reach(bs::test::TestWorld& world, const std::string& name) {
        return world.runUntil([&] { return active() == name; }, 10.f);
    }
    static bool play(bs::test::TestWorld& world) {
        world.runFrames(3);
        return world.press("Canvas/PlayButton");
    }
    bs::test::LogCapture log;
};

TEST_F(AnalyticsQueueFlow, EventsCachedBeforeStartAndEveryScreenOfTheRunArriveInOrderEachRunItsOwnSession) {
    bs::test::TestWorld world(bs::test::startupOptions());
    ASSERT_FALSE(Manager::Instance) << "the manager starts only once the configuration is read";
    Manager::LogEvent("early", Countora::EventData{{"from", "start-up"}});
    Manager::LogTimedEvent("battle");

    ASSERT_TRUE(reach(world, "Menu"));
    ASSERT_TRUE(Manager::Instance);
    ASSERT_TRUE(play(world));
    ASSERT_TRUE(reach(world, "Game"));
    world.runSeconds(3.f);
    Manager::EndTimedEvent("battle");

    std::vector<Row> rows = queueRows(world);
    // The manager starts within the start-up scene and first looks on the frame the loader opens, so the
    // start-up scene itself is never reported.
    ASSERT_EQ(rows.size(), 7u) << ::testing::PrintToString(describe(rows));
    std::vector<std::string> got = describe(rows);
    got.pop_back();
    EXPECT_EQ(got, (std::vector<std::string>{
                       R"(generateLogEvent {"data":{"from":"start-up"},"logEventName":"early"})",
                       R"(generateLogTimedEvent {"timedEventName":"battle"})",
                       sceneRow(1, "loading"),
                       sceneRow(2, "Menu"),
                       sceneRow(1, "loading"),
                       sceneRow(3, "Game"),
                   }));
    // The timed event's end is measured on the plugin's clock from the replayed start.
    const Row& end = rows.back();
    EXPECT_EQ(end.name, "generateEndTimedEvent");
    const auto params = nlohmann::json::parse(end.parameters);
    EXPECT_EQ(params.value("timedEventName", ""), "battle");
    ASSERT_TRUE(params.contains("duration")) << end.parameters;
    EXPECT_GE(params["duration"].get<double>(), 3.0);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].session, rows[0].session) << i;
        EXPECT_GE(rows[i].time, rows[i - 1].time) << i;
        EXPECT_GT(rows[i].id, rows[i - 1].id) << i;
    }

    // A new process keeps the queue and starts a session of its own.
    world.restart();
    ASSERT_TRUE(reach(world, "Menu"));
    world.runFrames(2);
    std::vector<Row> after = queueRows(world);
    ASSERT_EQ(after.size(), rows.size() + 2) << ::testing::PrintToString(describe(after));
    EXPECT_EQ(describe(after).front(), describe(rows).front()) << "the first run's rows stay queued";
    const std::vector<Row> second(after.begin() + static_cast<std::ptrdiff_t>(rows.size()), after.end());
    EXPECT_EQ(describe(second), (std::vector<std::string>{sceneRow(1, "loading"), sceneRow(2, "Menu")}));
    for (const Row& r : second) EXPECT_GT(r.session, rows[0].session);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(AnalyticsQueueFlow, TheBattlesPauseIsReportedAsPauseEventsAndAnAppResumeKeepsTheQueueFed) {
    bs::test::TestWorld world(bs::test::startupOptions());
    ASSERT_TRUE(reach(world, "Menu"));
    ASSERT_TRUE(play(world));
    ASSERT_TRUE(reach(world, "Game"));
    world.runSeconds(1.f);
    ASSERT_TRUE(Manager::Instance);
    int pauses = 0, resumes = 0;
    Manager::Instance->PauseEvent.subscribe(this, 1, [&] { ++pauses; });
    Manager::Instance->ResumeEvent.subscribe(this, 2, [&] { ++resumes; });

    ASSERT_TRUE(world.press("Canvas/PauseButton"));
    world.runSeconds(0.3f);
    ASSERT_FLOAT_EQ(bs::Time::timeScale(), 0.f) << "the battle's pause button stops time";
    EXPECT_GE(pauses, 15) << "a pause event on every paused frame";
    EXPECT_EQ(resumes, 0);
    ASSERT_TRUE(world.press("Canvas/PausePanel/ResumeButton"));
    // Time runs again once the panel's backdrop has faded out.
    world.runSeconds(0.5f);
    EXPECT_FLOAT_EQ(bs::Time::timeScale(), 1.f);
    EXPECT_EQ(resumes, 1);
    const int pausedFrames = pauses;
    world.runFrames(3);
    EXPECT_EQ(pauses, pausedFrames) << "running again raises no pause";

    // The app going to the background and back: the bridge finds its class again and goes on.
    log.clear();
    world.engine().notifyPause(true);
    world.step();
    world.engine().notifyPause(false);
    EXPECT_TRUE(log.contains("Countora: Pause"));
    EXPECT_TRUE(log.contains("Countora: Resume"));
    bs::StartFlow::returnToMenu();
    ASSERT_TRUE(reach(world, "Menu"));
    world.runFrames(2);

    // Pauses cross to the plugin as no call of their own; every screen does, also after the resume.
    EXPECT_EQ(describe(queueRows(world)),
              (std::vector<std::string>{sceneRow(1, "loading"), sceneRow(2, "Menu"), sceneRow(1, "loading"),
                                        sceneRow(3, "Game"), sceneRow(1, "loading"), sceneRow(2, "Menu")}));
    Manager::Instance->PauseEvent.unsubscribe(this, 1);
    Manager::Instance->ResumeEvent.unsubscribe(this, 2);
}

TEST_F(AnalyticsQueueFlow, APaymentNeitherPackageAdmitsLeavesThePluginUntouchedAndTheBattleRunning) {
    bs::test::TestWorld world(bs::test::startupOptions());
    // The build's payment is "google"; the lists are read when each package loads, after this frame.
    Manager::PERMISSION_PAYMENT = {"huawei"};
    QuorEvents::QuorEvents::PERMISSION_PAYMENT = {"huawei"};
    Manager::LogEvent("early");
    ASSERT_TRUE(reach(world, "Menu"));
    ASSERT_TRUE(play(world));
    ASSERT_TRUE(reach(world, "Game"));
    world.runSeconds(3.f);
    EXPECT_FALSE(Manager::Instance);
    EXPECT_FALSE(QuorEvents::QuorEvents::Instance);
    EXPECT_EQ(world.find("Countora"), nullptr);
    EXPECT_EQ(world.find("QuorEvents"), nullptr);
    ASSERT_TRUE(bs::test::pluginOf(world)->analytics().persistent()) << "the queue could have taken rows";
    EXPECT_TRUE(queueRows(world).empty()) << ::testing::PrintToString(describe(queueRows(world)));
    EXPECT_EQ(bs::test::pluginOf(world)->ads().lifeCounts().newScene, 0);
    EXPECT_EQ(StateGame::CurrentState, StateGame::Stats::Game);
    EXPECT_FLOAT_EQ(bs::Time::timeScale(), 1.f);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

}  // namespace
