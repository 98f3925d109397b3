#pragma once

#include <string>
#include <vector>

#include "analytics/BridgeDebugLines.h"
#include "analytics/INativeBridge.h"
#include "platform/java/JavaRuntime.h"
#include "sdk/support/QuorLogger.h"

namespace Countora {

// The Android bridge: static methods of the plugin's Java class, reached through the engine's Java
// runtime (bs::JavaRuntime::current()). Any failure on the way is logged as an exception through the
// "Countora: " logger and has no other effect; the debug line follows the call or its failure.
class AndroidBridge : public INativeBridge {
public:
    static constexpr const char* kEventGeneratorClass = "com.kelvo.analytics.EventGenerator";
    static constexpr const char* kPutSignature = "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;";

    // The plugin's class, absent until a StartApp finds it; calls made while it is absent are lost.
    static bs::JavaClassRef eventGenerator;

    AndroidBridge();

    bool DebugMode() const override { return debugMode_; }
    void SetDebugMode(bool debugMode) override { debugMode_ = debugMode; }

    // Looks the class up again (also on every resume); a failed look-up keeps the handle it had.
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

    // Forgets the class handle (a new process, or a new Java runtime).
    static void ResetStatics();

private:
    void call(const char* method, std::vector<bs::JavaValue> args, const EventData* data);
    void debug(const std::string& line);

    bool debugMode_ = false;
    BridgeDebugLines lines_{"Android"};
    QuorLogging::QuorLogger logger_;
};

}  // namespace Countora
