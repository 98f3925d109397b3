/*
 * Turns each analytics call into one line of text for the log and does nothing else with it. The
 * text comes from lines_, and debug decides whether it reaches the logger. The class keeps no list
 * of running events, so ending a timed event does not check that it was started.
 */
#include "analytics/UWPBridge.h"

namespace Countora {

UWPBridge::UWPBridge() : logger_(QuorLogging::QuorLogger::GetInstance("Countora: ")) {}

void UWPBridge::debug(const std::string& line) {
    // The caller's argument is built before this test, so the text is made even when it is then
    // dropped.
    if (debugMode_) logger_.Log(line);
}

void UWPBridge::StartApp() {
    debug(lines_.StartApp());
}
void UWPBridge::PauseApp() {
    debug(lines_.PauseApp());
}
void UWPBridge::StartScene(int sceneID, const std::string& sceneName) {
    debug(lines_.StartScene(sceneID, sceneName));
}
void UWPBridge::ButtonClick(const std::string& buttonName) {
    debug(lines_.ButtonClick(buttonName));
}
void UWPBridge::GameOver(const std::string& mode) {
    debug(lines_.GameOver(mode));
}
void UWPBridge::LootAppend(const std::string& name, int volume) {
    debug(lines_.LootAppend(name, volume));
}
// The target is left out: only the name and the volume go into the line.
void UWPBridge::LootConsume(const std::string& name, int volume, const std::string&) {
    debug(lines_.LootConsume(name, volume));
}
void UWPBridge::StartLevel(const std::string& name, const std::string& mode) {
    debug(lines_.StartLevel(name, mode));
}
void UWPBridge::LevelWin(const std::string& name, const std::string& mode) {
    debug(lines_.LevelWin(name, mode));
}
void UWPBridge::LevelLose(const std::string& name, const std::string& mode) {
    debug(lines_.LevelLose(name, mode));
}
void UWPBridge::LogEvent(const std::string& logEventName) {
    debug(lines_.LogEvent(logEventName));
}
void UWPBridge::LogEvent(const std::string& logEventName, const EventData& data) {
    // Tested here as well as in debug, so that toJson does not run for a line that would be
    // dropped; the other two calls with EventData do the same.
    if (debugMode_) debug(lines_.LogEvent(logEventName, data.toJson()));
}
void UWPBridge::LogTimedEvent(const std::string& timedEventName) {
    debug(lines_.LogTimedEvent(timedEventName));
}
void UWPBridge::LogTimedEvent(const std::string& timedEventName, const EventData& data) {
    if (debugMode_) debug(lines_.LogTimedEvent(timedEventName, data.toJson()));
}
void UWPBridge::EndTimedEvent(const std::string& timedEventName) {
    debug(lines_.EndTimedEvent(timedEventName));
}
void UWPBridge::SetCustomData(const EventData& data) {
    if (debugMode_) debug(lines_.SetCustomData(data.toJson()));
}

}  // namespace Countora
