#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/storage/SettingsStore.h"

namespace bs {

// The application's current settings store. Until open() is called (and after close()) the current
// store lives in memory, so callers never need to check that one exists. The reference store() returns
// stays valid across open() and close(): they replace the store's contents, not the object.
class Settings {
public:
    // Opens the file as the current store; the previous store is saved and closed.
    static void open(const std::string& path);
    // Saves and closes the current file; an empty memory store takes its place.
    static void close();
    static SettingsStore& store();

    static bool hasKey(std::string_view key) { return store().hasKey(key); }
    static void deleteKey(std::string_view key) { store().deleteKey(key); }
    static void deleteAll() { store().deleteAll(); }
    static std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) {
        return store().getInt(key, defaultValue);
    }
    static float getFloat(std::string_view key, float defaultValue = 0.0f) {
        return store().getFloat(key, defaultValue);
    }
    static std::string getString(std::string_view key, std::string_view defaultValue = {}) {
        return store().getString(key, defaultValue);
    }
    static void setInt(std::string_view key, std::int32_t value) { store().setInt(key, value); }
    static void setFloat(std::string_view key, float value) { store().setFloat(key, value); }
    static void setString(std::string_view key, std::string_view value) { store().setString(key, value); }
    static bool save() { return store().save(); }
};

}  // namespace bs
