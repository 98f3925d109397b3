#pragma once

#include "analytics/BridgeDebugLines.h"
#include "analytics/INativeBridge.h"

namespace Countora {

// The macOS bridge: no native call, only debug lines to the engine log (without a prefix) while
// DebugMode is set. Free-form events without data and the timed events and custom data write nothing.
class MacBridge : public INativeBridge {
public:
    bool DebugMode() const override { return debugMode_; }
    void SetDebugMode(bool debugMode) override { debugMode_ = debugMode; }

    void StartApp() override;
    void PauseApp() override;
    void StartScene(int sceneID, const std::string& sceneName) override;
    void ButtonClick(const std::string& buttonName) override;
    void GameOver(const std::string& mode) override;
    void LootAppend(const std::string& name, int volume) override;
    void LootConsume(const std::string& name, int volume, const std::string& target) override;
    void StartLevel(const std::string& name, const std::string& mode) override;
    void LevelWin(const std::string& name, const std::string& mode) override;
    void LevelLose(const std::string& name, const std::string& mode) override;
    void LogEvent(const std::string&) override {}
    // The data is encoded on every call, written or not.
    void LogEvent(const std::string& logEventName, const EventData& data) override;
    void LogTimedEvent(const std::string&) override {}
    void LogTimedEvent(const std::string&, const EventData&) override {}
    void EndTimedEvent(const std::string&) override {}
    void SetCustomData(const EventData&) override {}

private:
    void debug(const std::string& line) const;

    bool debugMode_ = false;
    BridgeDebugLines lines_{"macOS"};
};

}  // namespace Countora
