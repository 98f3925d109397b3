#pragma once

#include <string>

#include "platform/core/math.h"

// Typed, protected entries of the settings store: every key and value is scrambled with the device's
// identifier (B64X) and kept as a string entry. Entries an older build wrote in plain form are converted
// the first time they are read. A stored value that no longer decodes reads as the default (one error
// line names the key) and is left as it is.
class PrefsHelper {
public:
    static int GetInt(const std::string& key, int defaultValue);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static void SetString(const std::string& key, const std::string& value);
    static bool GetBool(const std::string& key);
    static void SetBool(const std::string& key, bool value);
    static bs::Vec3 GetVector3(const std::string& key);
    static void SetVector3(const std::string& key, const bs::Vec3& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // The store key of a logical key on this device.
    static std::string StoreKey(const std::string& key);

private:
    static std::string id();
    static std::string readProtected(const std::string& key, const std::string& scrambledDefault, bool& ok);
};
