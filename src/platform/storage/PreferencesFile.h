#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace bs {

// A preferences store kept in memory and written to one JSON file when save() is called. The file is
// replaced atomically (temporary file, fsync, rename), so a crash leaves either the old file or the new
// one. A file that cannot be read is logged and moved aside as "<file>.corrupt-<n>"; the entries that
// could still be read are kept.
class PreferencesFile {
public:
    // A store without a file: save() succeeds and writes nothing.
    PreferencesFile() = default;
    // Loads the file if it exists; a missing file is an empty store.
    explicit PreferencesFile(std::string path);

    const std::string& path() const { return path_; }

    bool hasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }
    void deleteKey(std::string_view key);
    void deleteAll() { entries_.clear(); }

    // An entry of another type reads as the default.
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool getBool(std::string_view key, bool defaultValue = false) const;

    void setInt(std::string_view key, std::int32_t value) { put(key, value); }
    void setFloat(std::string_view key, float value) { put(key, value); }
    void setString(std::string_view key, std::string_view value) { put(key, std::string(value)); }
    void setBool(std::string_view key, bool value) { put(key, value); }

    // Writes every entry to the file. False (and an error in the log) when the file could not be
    // written; the previous file is then left as it was.
    bool save();
    // The number of successful saves since this store was created or opened.
    int saveCount() const { return saveCount_; }

    // The app-wide preferences; a store without a file until openDefault() is called. The reference
    // stays valid across openDefault() and closeDefault().
    static PreferencesFile& instance();
    static PreferencesFile& openDefault(const std::string& path);
    static void closeDefault();

private:
    using Value = std::variant<std::int32_t, float, std::string, bool>;

    void put(std::string_view key, Value value);
    void load();
    bool writeFile(const std::string& text, std::string& problem) const;

    std::string path_;
    std::map<std::string, Value, std::less<>> entries_;
    int saveCount_ = 0;
    // Set when an unreadable file could not be moved aside: saving would overwrite it.
    bool saveBlocked_ = false;
};

}  // namespace bs
