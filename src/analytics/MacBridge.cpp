/*
 * Turns analytics calls into text lines and sends them through debug, the one place here that
 * looks at the debug flag and writes to the log.
 */
#include "analytics/MacBridge.h"

#include "platform/core/Log.h"

namespace Countora {

// The flag is tested after the caller has built its line, so switching debugging off stops the
// output, not the string work.
void MacBridge::debug(const std::string& line) const {
    if (debugMode_) bs::Log::info(line);
}

void MacBridge::StartApp() {
    debug(lines_.StartApp());
}
void MacBridge::PauseApp() {
    debug(lines_.PauseApp());
}
void MacBridge::StartScene(int sceneID, const std::string& sceneName) {
    debug(lines_.StartScene(sceneID, sceneName));
}
void MacBridge::ButtonClick(const std::string& buttonName) {
    debug(lines_.ButtonClick(buttonName));
}
void MacBridge::GameOver(const std::string& mode) {
    debug(lines_.GameOver(mode));
}
void MacBridge::LootAppend(const std::string& name, int volume) {
    debug(lines_.LootAppend(name, volume));
}
void MacBridge::LootConsume(const std::string& name, int volume, const std::string&) {
    debug(lines_.LootConsume(name, volume));
}
void MacBridge::StartLevel(const std::string& name, const std::string& mode) {
    debug(lines_.StartLevel(name, mode));
}
void MacBridge::LevelWin(const std::string& name, const std::string& mode) {
    debug(lines_.LevelWin(name, mode));
}
void MacBridge::LevelLose(const std::string& name, const std::string& mode) {
    debug(lines_.LevelLose(name, mode));
}

// Built by hand rather than through lines_, so the platform word given to lines_ in the header is
// repeated here; change both together.
void MacBridge::LogEvent(const std::string& logEventName, const EventData& data) {
    const std::string json = data.toJson();
    debug("Call macOS. _ANcustom. name: " + logEventName + " data: " + json);
}

}  // namespace Countora
