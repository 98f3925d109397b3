/*
 * Stands in for a native analytics bridge and turns calls into lines of text in a list owned by
 * the test. Every recorded method formats its arguments and hands the line to add(), so the list
 * keeps call order and tests can compare whole sequences of strings. Nothing is sent anywhere.
 */
#pragma once

#include <string>
#include <vector>

#include "analytics/INativeBridge.h"

namespace analytics_test {

// A bridge that writes each call down as text, e.g. "LootConsume(N, 5, T)" or
// "LogEvent(a, {"k":"v"})", into a list the test keeps.
class RecordingBridge : public Countora::INativeBridge {
public:
    // Keeps a reference, not a copy: the list must outlive the bridge, and the test may read or
    // clear it between calls.
    explicit RecordingBridge(std::vector<std::string>& calls) : calls_(calls) {}

    // Reading the flag leaves no line in the list, unlike setting it.
    bool DebugMode() const override { return debugMode_; }
    void SetDebugMode(bool debugMode) override {
        debugMode_ = debugMode;
        // Recorded even when the value does not change, so repeated calls show up as repeated
        // lines.
        add("SetDebugMode(" + std::string(debugMode ? "True" : "False") + ")");
    }
    void StartApp() override { add("StartApp()"); }
    void PauseApp() override { add("PauseApp()"); }
    void StartScene(int id, const std::string& name) override {
        add("StartScene(" + std::to_string(id) + ", " + name + ")");
    }
    void ButtonClick(const std::string& name) override { add("ButtonClick(" + name + ")"); }
    void GameOver(const std::string& mode) override { add("GameOver(" + mode + ")"); }
    void LootAppend(const std::string& name, int volume) override {
        add("LootAppend(" + name + ", " + std::to_string(volume) + ")");
    }
    // The text follows the parameter order, with the volume between name and target.
    void LootConsume(const std::string& name, int volume, const std::string& target) override {
        add("LootConsume(" + name + ", " + std::to_string(volume) + ", " + target + ")");
    }
    void StartLevel(const std::string& name, const std::string& mode) override {
        add("StartLevel(" + name + ", " + mode + ")");
    }
    void LevelWin(const std::string& name, const std::string& mode) override {
        add("LevelWin(" + name + ", " + mode + ")");
    }
    void LevelLose(const std::string& name, const std::string& mode) override {
        add("LevelLose(" + name + ", " + mode + ")");
    }
    void LogEvent(const std::string& name) override { add("LogEvent(" + name + ")"); }
    // The data adds a second part to the line, so the list shows which overload was called:
    // "LogEvent(a)" has none.
    void LogEvent(const std::string& name, const Countora::EventData& data) override {
        add("LogEvent(" + name + ", " + data.toJson() + ")");
    }
    void LogTimedEvent(const std::string& name) override { add("LogTimedEvent(" + name + ")"); }
    void LogTimedEvent(const std::string& name, const Countora::EventData& data) override {
        add("LogTimedEvent(" + name + ", " + data.toJson() + ")");
    }
    void EndTimedEvent(const std::string& name) override { add("EndTimedEvent(" + name + ")"); }
    void SetCustomData(const Countora::EventData& data) override {
        add("SetCustomData(" + data.toJson() + ")");
    }

private:
    // Takes the string by value and moves it into the list, as callers pass temporaries.
    void add(std::string call) { calls_.push_back(std::move(call)); }

    std::vector<std::string>& calls_;
    bool debugMode_ = false;
};

}  // namespace analytics_test
