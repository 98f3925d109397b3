/*
 * Keeps typed entries in a sorted map, reads them from a JSON file once during construction, and
 * writes them all back on save(). Setters change only memory, so unsaved changes vanish with the
 * object. Loading decodes entry by entry; if the file or one of its entries cannot be read, the
 * file is moved aside, and if that fails a flag makes later saves refuse. Saving builds the whole
 * document first, then writes it to a temporary file and renames that over the old one. The
 * app-wide store is one static object whose contents get replaced.
 */
#include "platform/storage/PreferencesFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/PrivateFile.h"
#include "platform/storage/FileAside.h"

namespace bs {
namespace {

using nlohmann::json;

constexpr int kFormat = 1;

// Decodes each character and rejects stray or missing continuation bytes, overlong forms,
// surrogates and codes above 0x10ffff. Empty text is valid.
bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xe  ? 3
                             : (c >> 3) == 0x1e ? 4
                                                : 0;
        if (length == 0 || i + length > s.size()) return false;
        // The mask keeps the payload bits of the lead byte. For the bytes c3 a9 the length is 2,
        // c3 & 0x1f gives 3, and the loop makes (3 << 6) | 0x29 = 0xe9.
        std::uint32_t code = length == 1 ? c : c & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        // The bytes c0 80 decode to 0, which fits in one byte, so the two-byte form is refused.
        bool overlong =
            (length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

// JSON text must be UTF-8; other bytes are kept exactly as hex under "<field>Hex".
void putText(json& object, const std::string& field, const std::string& text) {
    // The JSON library's dump() throws on invalid UTF-8 by default, so one such string would stop
    // the whole save.
    if (isValidUtf8(text)) {
        object[field] = text;
        return;
    }
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 0xf];
    }
    object[field + "Hex"] = hex;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reverses putText(). The plain field wins, and if it is present but not a string the hex field is
// not tried. An odd digit count or a non-hex digit fails, possibly with text partly filled. "ff"
// becomes 15 * 16 + 15 = 255, one byte.
bool getText(const json& object, const std::string& field, std::string& text) {
    auto plain = object.find(field);
    if (plain != object.end()) {
        if (!plain->is_string()) return false;
        text = plain->get<std::string>();
        return true;
    }
    auto hex = object.find(field + "Hex");
    if (hex == object.end() || !hex->is_string()) return false;
    const std::string& digits = hex->get_ref<const std::string&>();
    if (digits.size() % 2 != 0) return false;
    text.clear();
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        int high = hexValue(digits[i]);
        int low = hexValue(digits[i + 1]);
        if (high < 0 || low < 0) return false;
        text += static_cast<char>(high * 16 + low);
    }
    return true;
}

// JSON has no NaN or infinity, so these travel as strings. Other floats widen to double without
// loss and narrow back to the same value.
json floatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return static_cast<double>(f);
}

bool floatFromJson(const json& j, float& f) {
    if (j.is_number()) {
        double d = j.get<double>();
        // Narrowing a finite double that float cannot hold is undefined, so a value such as 1e39
        // is refused.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return false;
        f = static_cast<float>(d);
        return true;
    }
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "nan")
        f = std::numeric_limits<float>::quiet_NaN();
    else if (s == "inf")
        f = std::numeric_limits<float>::infinity();
    else if (s == "-inf")
        f = -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}

// The same type as PreferencesFile::Value.
using EntryValue = std::variant<std::int32_t, float, std::string, bool>;

// On false, key may already be set, but the entry must not be used; load() counts it as skipped.
// An unknown type name also ends in false.
bool decodeEntry(const json& e, std::string& key, EntryValue& value) {
    if (!e.is_object() || !getText(e, "key", key)) return false;
    auto type = e.find("type");
    if (type == e.end() || !type->is_string()) return false;
    const std::string& name = type->get_ref<const std::string&>();
    if (name == "string") {
        std::string text;
        if (!getText(e, "value", text)) return false;
        value = std::move(text);
        return true;
    }
    auto v = e.find("value");
    if (v == e.end()) return false;
    if (name == "int") {
        constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
        // The library parses non-negative integers as unsigned. They are compared unsigned first,
        // because a huge value such as 2^64 - 1 would turn into -1 in a signed read and pass the
        // range check.
        if (v->is_number_unsigned()) {
            if (v->get<std::uint64_t>() > static_cast<std::uint64_t>(kMax)) return false;
        } else if (!v->is_number_integer() || v->get<std::int64_t>() < kMin ||
                   v->get<std::int64_t>() > kMax) {
            return false;
        }
        value = static_cast<std::int32_t>(v->get<std::int64_t>());
        return true;
    }
    if (name == "float") {
        float f = 0;
        if (!floatFromJson(*v, f)) return false;
        value = f;
        return true;
    }
    if (name == "bool" && v->is_boolean()) {
        value = v->get<bool>();
        return true;
    }
    return false;
}

// Call this before any other library call can change errno.
std::string errnoText() {
    return std::strerror(errno);
}

}  // namespace

PreferencesFile::PreferencesFile(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) load();
}

// Looks up first because erasing by string_view directly needs a newer standard library; an absent
// key is ignored.
void PreferencesFile::deleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
}

// The getters do not convert: after setInt("a", 3), getFloat("a", 1.5f) returns 1.5.
std::int32_t PreferencesFile::getInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = entries_.find(key);
    const auto* v = it == entries_.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float PreferencesFile::getFloat(std::string_view key, float defaultValue) const {
    auto it = entries_.find(key);
    const auto* v = it == entries_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferencesFile::getString(std::string_view key, std::string_view defaultValue) const {
    auto it = entries_.find(key);
    const auto* v = it == entries_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool PreferencesFile::getBool(std::string_view key, bool defaultValue) const {
    auto it = entries_.find(key);
    const auto* v = it == entries_.end() ? nullptr : std::get_if<bool>(&it->second);
    return v ? *v : defaultValue;
}

// Replaces the type along with the value; a key string is built only for a new entry.
void PreferencesFile::put(std::string_view key, Value value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

void PreferencesFile::load() {
    std::error_code ec;
    // A save killed between writing the temporary file and the rename leaves it behind; the file itself
    // is still the last complete save.
    const std::string stale = path_ + ".tmp";
    if (std::filesystem::exists(std::filesystem::symlink_status(stale, ec))) {
        if (::unlink(stale.c_str()) == 0)
            Log::info("Preferences file " + path_ + ": removed " + stale + " left by an interrupted save");
        else
            Log::warning("Preferences file " + path_ + ": cannot remove " + stale + " (" + errnoText() + ")");
    }
    // A missing file is no problem to report, and the first save() creates it.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path_, ec))) return;

    std::string problem;
    std::size_t skipped = 0;
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    if (!in || in.bad()) {
        problem = "it cannot be read";
    } else {
        // With exceptions turned off, a syntax error yields a discarded value. An empty file ends
        // up there too.
        json doc = json::parse(bytes.str(), nullptr, false);
        if (doc.is_discarded()) {
            problem = "it is not valid JSON";
        } else if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_array()) {
            problem = "it has no list of entries";
        } else {
            for (const json& e : doc["entries"]) {
                std::string key;
                EntryValue value;
                if (decodeEntry(e, key, value)) {
                    // If a key occurs twice in the file, the later entry wins.
                    entries_[key] = std::move(value);
                } else {
                    ++skipped;
                }
            }
            // One bad entry is enough to move the file, since the next save would write only the
            // entries that were understood and lose the rest.
            if (skipped > 0) problem = std::to_string(skipped) + " of its entries cannot be read";
        }
    }
    if (problem.empty()) return;

    // After a successful move nothing stands at path_ until the next save() writes the kept
    // entries.
    std::string aside = moveFileAside(path_);
    std::string kept = " (" + std::to_string(entries_.size()) + " entries kept)";
    if (aside.empty()) {
        // Nothing resets this flag within the object; only replacing the store, as openDefault()
        // does, lifts it.
        saveBlocked_ = true;
        Log::error("Preferences file " + path_ + " is unreadable: " + problem +
                   "; it could not be moved aside and will not be overwritten" + kept);
    } else {
        Log::error("Preferences file " + path_ + " is unreadable: " + problem + "; moved it to " + aside +
                   kept);
    }
}

bool PreferencesFile::save() {
    if (saveBlocked_) {
        Log::error("Preferences file " + path_ +
                   " was not saved: the unreadable file there is kept as it is");
        return false;
    }
    if (path_.empty()) {
        ++saveCount_;
        return true;
    }
    json list = json::array();
    // The map iterates in key order, so equal contents give equal text.
    for (const auto& [key, value] : entries_) {
        json e = json::object();
        putText(e, "key", key);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            e["type"] = "int";
            e["value"] = *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            e["type"] = "float";
            e["value"] = floatToJson(*f);
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            e["type"] = "string";
            putText(e, "value", *s);
        } else {
            e["type"] = "bool";
            e["value"] = std::get<bool>(value);
        }
        list.push_back(std::move(e));
    }
    json doc = {{"format", kFormat}, {"entries", std::move(list)}};
    std::string problem;
    if (!writeFile(doc.dump(1) + "\n", problem)) {
        Log::error("Preferences file " + path_ + " was not saved: " + problem);
        return false;
    }
    ++saveCount_;
    return true;
}

// Sets problem only on failure. Each failing path after the temporary file is created also removes
// it.
bool PreferencesFile::writeFile(const std::string& text, std::string& problem) const {
    const std::string temp = path_ + ".tmp";
    // Whatever stands at the temporary name (a leftover, or a link planted there) goes first; the new
    // file is then made afresh, never through a link.
    ::unlink(temp.c_str());
    int fd = PrivateFile::openForWriting(temp, true);
    if (fd < 0) {
        problem = "cannot create " + temp + " (" + errnoText() + ")";
        return false;
    }
    // The message is built before close() and unlink(), which could overwrite errno.
    auto fail = [&](const std::string& what) {
        problem = what + " " + temp + " (" + errnoText() + ")";
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        // A signal may interrupt a write before any byte is taken, which is retried. A short write
        // advances data and loops for the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write");
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // The contents must be on disk before the rename, or a power cut could leave the final name on
    // an incomplete file.
    if (::fsync(fd) != 0) return fail("cannot flush");
    // fail() is not used here because it would close the same descriptor a second time.
    if (::close(fd) != 0) {
        problem = "cannot close " + temp + " (" + errnoText() + ")";
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path_.c_str()) != 0) {
        problem = "cannot replace it with " + temp + " (" + errnoText() + ")";
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself must reach the disk, or a power cut could bring back the old file.
    std::string dir = std::filesystem::path(path_).parent_path().string();
    // A bare file name has an empty parent path, so "." is synced instead. Failing to open or sync
    // the directory does not fail the save, as the new file is already in place.
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// Created on the first call, without a file.
PreferencesFile& PreferencesFile::instance() {
    static PreferencesFile current;
    return current;
}

// The new file is loaded before the old contents are replaced. Unsaved changes of the previous
// store are dropped, so call save() first to keep them.
PreferencesFile& PreferencesFile::openDefault(const std::string& path) {
    instance() = PreferencesFile(path);
    return instance();
}

// Drops unsaved changes too; it does not save.
void PreferencesFile::closeDefault() {
    instance() = PreferencesFile();
}

}  // namespace bs
