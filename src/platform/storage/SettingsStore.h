#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bs {

enum class SettingType { None, Int, Float, String };

// The key-value settings store, kept in one SQLite file. Every write is its own committed transaction,
// so a crash or a killed process loses at most the write in progress. Reads come from an in-memory copy
// that is loaded when the store opens and follows every write.
//
// A damaged or foreign file is never fatal and never deleted: it is logged, moved aside as
// "<file>.corrupt-<n>", and the store starts again from the entries that could still be read. When the
// file cannot be opened for writing (missing or read-only directory, read-only file) the failure is
// logged and the store works in memory only.
//
// Main thread only, like the rest of the engine.
class SettingsStore {
public:
    // A store that lives in memory only, with no file behind it.
    SettingsStore();
    explicit SettingsStore(const std::string& path);
    ~SettingsStore();
    SettingsStore(SettingsStore&&) noexcept;
    SettingsStore& operator=(SettingsStore&&) noexcept;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The file given to the constructor (empty for a memory store).
    const std::string& path() const;
    // True while writes reach the file.
    bool persistent() const;

    bool hasKey(std::string_view key) const;
    SettingType entryType(std::string_view key) const;
    // All keys, sorted by their bytes.
    std::vector<std::string> keys() const;

    // An entry of another type reads as the default.
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

    // Setting a key replaces its entry whatever the entry's type was.
    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes whatever an earlier failed write left behind and checkpoints the log. True when every entry
    // is in the file; false for a store that works in memory only.
    bool save();

    // SQLite's full integrity check of the open file; false when there is no file to check.
    bool integrityOk() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bs
