/*
 * Stores typed values as scrambled text under scrambled keys. A setter turns its value into text,
 * encrypts key and text with the device identifier, and saves at once. A getter first moves a
 * plain entry over through the matching setter, then decrypts and parses the protected one,
 * falling back to the caller's default. Lookups depend on B64X::Encrypt giving the same result for
 * the same key and identifier.
 */
#include "services/PrefsHelper.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/storage/Settings.h"
#include "services/B64X.h"
#include "services/NumberText.h"

using bs::Settings;

std::string PrefsHelper::id() { return bs::Application::deviceUniqueIdentifier(); }

std::string PrefsHelper::StoreKey(const std::string& key) { return B64X::Encrypt(key, id()); }

// The default arrives already scrambled, so a missing entry takes the same decoding path as a
// stored one, and ok reports whether that decoding worked.
std::string PrefsHelper::readProtected(const std::string& key, const std::string& scrambledDefault, bool& ok) {
    const std::string stored = Settings::getString(B64X::Encrypt(key, id()), scrambledDefault);
    return B64X::Decrypt(stored, id(), &ok);
}

void PrefsHelper::SetInt(const std::string& key, int value) {
    Settings::setString(B64X::Encrypt(key, id()), B64X::Encrypt(NumberText::formatInt(value), id()));
    Settings::save();
}

void PrefsHelper::SetFloat(const std::string& key, float value) {
    const std::string text = NumberText::formatFloat(value, bs::Application::numberFormat());
    Settings::setString(B64X::Encrypt(key, id()), B64X::Encrypt(text, id()));
    Settings::save();
}

void PrefsHelper::SetString(const std::string& key, const std::string& value) {
    Settings::setString(B64X::Encrypt(key, id()), B64X::Encrypt(value, id()));
    Settings::save();
}

int PrefsHelper::GetInt(const std::string& key, int defaultValue) {
    // A plain entry wins over a protected one of the same key. It is deleted only after SetInt has
    // saved the protected copy, so stopping between the two steps does not lose the value; the
    // next read converts it again.
    if (Settings::hasKey(key)) {
        SetInt(key, Settings::getInt(key));
        Settings::deleteKey(key);
        Settings::save();
    }
    bool ok = false;
    const std::string text = readProtected(key, B64X::Encrypt(NumberText::formatInt(defaultValue), id()), ok);
    // Text that failed to decode is not parsed; both kinds of failure end in the log line and the
    // default.
    if (auto v = ok ? NumberText::parseInt(text) : std::nullopt) return *v;
    bs::Log::error("PrefsHelper: the stored value of \"" + key + "\" cannot be read; using the default");
    return defaultValue;
}

float PrefsHelper::GetFloat(const std::string& key, float defaultValue) {
    if (Settings::hasKey(key)) {
        SetFloat(key, Settings::getFloat(key));
        Settings::deleteKey(key);
        Settings::save();
    }
    // The same format writes the default and parses the text, so the decimal separators agree.
    const bs::NumberFormat fmt = bs::Application::numberFormat();
    bool ok = false;
    const std::string text =
        readProtected(key, B64X::Encrypt(NumberText::formatFloat(defaultValue, fmt), id()), ok);
    if (auto v = ok ? NumberText::parseFloat(text, fmt) : std::nullopt) return *v;
    bs::Log::error("PrefsHelper: the stored value of \"" + key + "\" cannot be read; using the default");
    return defaultValue;
}

std::string PrefsHelper::GetString(const std::string& key, const std::string& defaultValue) {
    if (Settings::hasKey(key)) {
        SetString(key, Settings::getString(key));
        Settings::deleteKey(key);
        Settings::save();
    }
    bool ok = false;
    std::string text = readProtected(key, B64X::Encrypt(defaultValue, id()), ok);
    if (ok) return text;
    bs::Log::error("PrefsHelper: the stored value of \"" + key + "\" cannot be read; using the default");
    return defaultValue;
}

// A missing or unreadable entry reads as false, and any non-zero integer as true.
bool PrefsHelper::GetBool(const std::string& key) { return GetInt(key, 0) != 0; }
void PrefsHelper::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

// A vector is three independent float entries, such as "pos.x", "pos.y" and "pos.z" for the key
// "pos"; a component that is missing reads as 0 without affecting the others.
bs::Vec3 PrefsHelper::GetVector3(const std::string& key) {
    const float x = GetFloat(key + ".x", 0);
    const float y = GetFloat(key + ".y", 0);
    const float z = GetFloat(key + ".z", 0);
    return {x, y, z};
}

void PrefsHelper::SetVector3(const std::string& key, const bs::Vec3& v) {
    SetFloat(key + ".x", v.x);
    SetFloat(key + ".y", v.y);
    SetFloat(key + ".z", v.z);
}

bool PrefsHelper::HasKey(const std::string& key) {
    // Both forms are checked, because a plain entry stays plain until a getter reads it.
    return Settings::hasKey(key) || Settings::hasKey(B64X::Encrypt(key, id()));
}

void PrefsHelper::DeleteKey(const std::string& key) {
    // Both forms have to go: a plain entry left behind would be converted by the next getter and
    // bring the value back.
    if (Settings::hasKey(key)) Settings::deleteKey(key);
    Settings::deleteKey(B64X::Encrypt(key, id()));
    Settings::save();
}

void PrefsHelper::DeleteAll() {
    Settings::deleteAll();
    Settings::save();
}
