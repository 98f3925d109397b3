#pragma once

#include <memory>
#include <string>

#include "analytics/EventData.h"
#include "analytics/INativeBridge.h"

namespace Countora {

// The static dispatcher in front of the one platform bridge. The bridge is made on first use from the
// platform the engine reports: Android and the desktop speak to the Java plugin (AndroidBridge),
// macOS gets MacBridge, the Windows Store UWPBridge; other platforms have none, and every call does
// nothing there.
class NativeBridge {
public:
    // The bridge in use, made on first use; null on a platform without one.
    static INativeBridge* nativeBridge();
    // Replaces the bridge (tests); null leaves the platform without one until Reset.
    static void Install(std::unique_ptr<INativeBridge> bridge);
    // Forgets the bridge; the next use chooses again from the platform.
    static void Reset();

    static void SetDebugMode(bool debugMode);
    static void StartApp();
    static void PauseApp();
    // The native side treats a resume as a new start.
    static void ResumeApp();
    static void StartScene(int sceneID, const std::string& sceneName);
    static void ButtonClick(const std::string& buttonName);
    static void GameOver(const std::string& mode);
    static void LootAppend(const std::string& name, int volume);
    static void LootConsume(const std::string& name, int volume, const std::string& target);
    static void StartLevel(const std::string& name, const std::string& mode);
    static void LevelWin(const std::string& name, const std::string& mode);
    static void LevelLose(const std::string& name, const std::string& mode);
    static void LogEvent(const std::string& logEventName);
    static void LogEvent(const std::string& logEventName, const EventData& data);
    static void LogTimedEvent(const std::string& timedEventName);
    static void LogTimedEvent(const std::string& timedEventName, const EventData& data);
    static void EndTimedEvent(const std::string& timedEventName);
    static void SetCustomData(const EventData& data);
};

}  // namespace Countora
