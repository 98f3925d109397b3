/*
 * Implements the bridge interface with three members: a flag, a line builder and a logger. The
 * event overrides share one path: lines_ makes the text, and the private debug passes it to
 * logger_ if the flag is set at that moment.
 */
#pragma once

#include "analytics/BridgeDebugLines.h"
#include "analytics/INativeBridge.h"
#include "sdk/support/QuorLogger.h"

namespace Countora {

// The Windows Store bridge: no native call, only debug lines through the "Countora: " logger while
// DebugMode is set.
class UWPBridge : public INativeBridge {
public:
    UWPBridge();

    bool DebugMode() const override { return debugMode_; }
    // Takes effect from the next call; events sent while the flag was off are not kept and do not
    // appear later.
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
    void LogEvent(const std::string& logEventName) override;
    void LogEvent(const std::string& logEventName, const EventData& data) override;
    void LogTimedEvent(const std::string& timedEventName) override;
    void LogTimedEvent(const std::string& timedEventName, const EventData& data) override;
    void EndTimedEvent(const std::string& timedEventName) override;
    void SetCustomData(const EventData& data) override;

private:
    void debug(const std::string& line);

    // Off at first, so the bridge is silent until SetDebugMode(true).
    bool debugMode_ = false;
    BridgeDebugLines lines_{"UWP"};
    QuorLogging::QuorLogger logger_;
};

}  // namespace Countora
