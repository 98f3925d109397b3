/*
 * Translates between language values and their names through one table indexed by the enum's
 * numeric value. The device's language is found by parsing the name the platform reports.
 */
#include "services/SystemLanguage.h"

#include <array>

#include "platform/core/Application.h"

namespace {

// The order has to match the enum entry for entry: English is value 10 and so index 10. A name
// left out would shift those after it and leave a null pointer at the end.
constexpr std::array<const char*, static_cast<std::size_t>(SystemLanguage::Unknown) + 1> kNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

}  // namespace

const char* systemLanguageName(SystemLanguage language) {
    const auto i = static_cast<std::size_t>(language);
    // A value outside the enum, including a negative one that wraps to a huge index, yields
    // "Unknown".
    return i < kNames.size() ? kNames[i] : "Unknown";
}

std::optional<SystemLanguage> parseSystemLanguage(std::string_view name) {
    // The search includes the last entry, so the text "Unknown" gives SystemLanguage::Unknown and
    // not an empty result.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

SystemLanguage deviceSystemLanguage() {
    return parseSystemLanguage(bs::Application::systemLanguage()).value_or(SystemLanguage::Unknown);
}
