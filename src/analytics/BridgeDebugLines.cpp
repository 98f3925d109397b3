/*
 * Builds the text of the debug lines for a bridge and leaves the logging to the caller. Each line
 * starts with head_, followed by the event and its values as they come, without quoting or
 * escaping. The forms with data extend the line of the plain form.
 */
#include "analytics/BridgeDebugLines.h"

namespace Countora {

// ID 3 and name "Harbour" give head_ and then "StartScene with ID: 3 and name: Harbour".
std::string BridgeDebugLines::StartScene(int sceneID, const std::string& sceneName) const {
    return head_ + "StartScene with ID: " + std::to_string(sceneID) + " and name: " + sceneName;
}

std::string BridgeDebugLines::ButtonClick(const std::string& buttonName) const {
    return head_ + "ButtonClick with name: " + buttonName;
}

std::string BridgeDebugLines::GameOver(const std::string& mode) const {
    return head_ + "GameOver with mode: " + mode;
}

std::string BridgeDebugLines::LootAppend(const std::string& name, int volume) const {
    return head_ + "LootAppend. name: " + name + " volume: " + std::to_string(volume);
}

// Has no parameter for the target of the consumption, so the line cannot show it.
std::string BridgeDebugLines::LootConsume(const std::string& name, int volume) const {
    return head_ + "LootConsume. name: " + name + " volume: " + std::to_string(volume);
}

std::string BridgeDebugLines::StartLevel(const std::string& name, const std::string& mode) const {
    return head_ + "StartLevel. name: " + name + " mode: " + mode;
}

std::string BridgeDebugLines::LevelWin(const std::string& name, const std::string& mode) const {
    return head_ + "LevelWin. name: " + name + " mode: " + mode;
}

std::string BridgeDebugLines::LevelLose(const std::string& name, const std::string& mode) const {
    return head_ + "LevelLose. name: " + name + " mode: " + mode;
}

std::string BridgeDebugLines::LogEvent(const std::string& name) const {
    return head_ + "LogEvent. name: " + name;
}

// Expects data already turned into text; AndroidBridge passes toJson(). Name "win" ends the line
// as "LogEvent. name: win data: " plus that text.
std::string BridgeDebugLines::LogEvent(const std::string& name, const std::string& dataText) const {
    return LogEvent(name) + " data: " + dataText;
}

std::string BridgeDebugLines::LogTimedEvent(const std::string& name) const {
    return head_ + "LogTimedEvent. name: " + name;
}

// Calls the one-argument form, so a change of wording there shows up in both.
std::string BridgeDebugLines::LogTimedEvent(const std::string& name, const std::string& dataText) const {
    return LogTimedEvent(name) + " data: " + dataText;
}

std::string BridgeDebugLines::EndTimedEvent(const std::string& name) const {
    return head_ + "EndTimedEvent. name: " + name;
}

std::string BridgeDebugLines::SetCustomData(const std::string& dataText) const {
    return head_ + "SetCustomData. data: " + dataText;
}

}  // namespace Countora
