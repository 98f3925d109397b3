/*
 * Sets out the calls that NativeBridge's static functions need from whichever platform bridge is
 * installed, so game code can report events without knowing the platform. Each bridge also answers
 * for its own debug switch.
 */
#pragma once

#include <string>

#include "analytics/EventData.h"

namespace Countora {

// One platform's way to the native analytics plugin. No operation fails towards its caller: a bridge
// deals with its own errors.
class INativeBridge {
public:
    // Bridges are owned through a unique_ptr to this interface, so deleting one reaches the
    // derived destructor only because this is virtual.
    virtual ~INativeBridge() = default;

    virtual bool DebugMode() const = 0;
    virtual void SetDebugMode(bool debugMode) = 0;

    virtual void StartApp() = 0;
    virtual void PauseApp() = 0;
    virtual void StartScene(int sceneID, const std::string& sceneName) = 0;
    virtual void ButtonClick(const std::string& buttonName) = 0;
    virtual void GameOver(const std::string& mode) = 0;
    virtual void LootAppend(const std::string& name, int volume) = 0;
    virtual void LootConsume(const std::string& name, int volume, const std::string& target) = 0;
    virtual void StartLevel(const std::string& name, const std::string& mode) = 0;
    virtual void LevelWin(const std::string& name, const std::string& mode) = 0;
    virtual void LevelLose(const std::string& name, const std::string& mode) = 0;
    virtual void LogEvent(const std::string& logEventName) = 0;
    virtual void LogEvent(const std::string& logEventName, const EventData& data) = 0;
    virtual void LogTimedEvent(const std::string& timedEventName) = 0;
    virtual void LogTimedEvent(const std::string& timedEventName, const EventData& data) = 0;
    // The name alone ties an end to its start, so both calls must pass the same text.
    virtual void EndTimedEvent(const std::string& timedEventName) = 0;
    virtual void SetCustomData(const EventData& data) = 0;
};

}  // namespace Countora
