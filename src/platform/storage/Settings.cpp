#include "platform/storage/Settings.h"

#include "platform/core/Log.h"

namespace bs {

SettingsStore& Settings::store() {
    // The log is set up first so that it outlives the store, which may still report a failed save
    // while it closes at exit.
    static SettingsStore current = (Log::messageReceived(), SettingsStore());
    return current;
}

void Settings::open(const std::string& path) {
    // Close the old file first, so reopening the same file never has two connections on it.
    store() = SettingsStore();
    store() = SettingsStore(path);
}

void Settings::close() {
    store() = SettingsStore();
}

}  // namespace bs
