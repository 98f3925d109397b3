/*
 * Builds the text of a bridge's debug line; writing the line out is left to the bridge that owns
 * the object. The platform name is turned into a fixed head once, at construction, and each method
 * returns a new string beginning with it. Nothing changes after construction, so the methods can
 * be called in any order.
 */
#pragma once

#include <string>

#include "analytics/EventData.h"

namespace Countora {

// The debug lines the bridges write, "Call <platform>. ..." with the same wording on every platform;
// data is written as its JSON object.
class BridgeDebugLines {
public:
    // "Android" gives the head "Call Android. ", so StartApp() returns "Call Android. StartApp".
    explicit BridgeDebugLines(std::string platform) : head_("Call " + std::move(platform) + ". ") {}

    std::string StartApp() const { return head_ + "StartApp"; }
    std::string PauseApp() const { return head_ + "PauseApp"; }
    std::string StartScene(int sceneID, const std::string& sceneName) const;
    std::string ButtonClick(const std::string& buttonName) const;
    std::string GameOver(const std::string& mode) const;
    std::string LootAppend(const std::string& name, int volume) const;
    // Takes no target, although the bridge call of the same name has one.
    std::string LootConsume(const std::string& name, int volume) const;
    std::string StartLevel(const std::string& name, const std::string& mode) const;
    std::string LevelWin(const std::string& name, const std::string& mode) const;
    std::string LevelLose(const std::string& name, const std::string& mode) const;
    std::string LogEvent(const std::string& name) const;
    // dataText is ready JSON text, not an EventData.
    std::string LogEvent(const std::string& name, const std::string& dataText) const;
    std::string LogTimedEvent(const std::string& name) const;
    std::string LogTimedEvent(const std::string& name, const std::string& dataText) const;
    std::string EndTimedEvent(const std::string& name) const;
    std::string SetCustomData(const std::string& dataText) const;

private:
    std::string head_;
};

}  // namespace Countora
