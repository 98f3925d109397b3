/*
 * Picks the language of the run, loads the text table and answers lookups from it, all in static
 * state. Init has to come first: it settles the default language, imports the strings and then
 * raises IsInited, before which GetString returns a fixed message. Localize scans a text for
 * bracketed keys and sends each through GetString, which falls back from the asked language to the
 * default one and then to English.
 */
#include "services/Localizator.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "sdk/support/QuorBuildParamsInside.h"
#include "sdk/support/QuorProjectInfoInside.h"
#include "services/PrefsHelper.h"

namespace {

// The three log helpers test isDebugMode on each call, so a change of the flag counts from the
// next message on.
void info(const std::string& message) {
    if (Localizator::isDebugMode) bs::Log::info(message);
}
void warning(const std::string& message) {
    if (Localizator::isDebugMode) bs::Log::warning(message);
}
void error(const std::string& message) {
    if (Localizator::isDebugMode) bs::Log::error(message);
}

std::string joinTokens(const std::vector<std::string>& tokens) {
    std::string out;
    for (const auto& t : tokens) out += t + "; ";
    return out;
}

std::string joinLanguages(const std::vector<SystemLanguage>& list) {
    std::string out;
    for (SystemLanguage l : list) out += std::string(systemLanguageName(l)) + "; ";
    return out;
}

// Outside the editor this is false whatever the stored switch says; in the editor only the value 1
// turns it on.
bool developmentMode() {
    return bs::Application::isEditor() && PrefsHelper::GetInt(Localizator::EditorDebugEntry, 1) == 1;
}

// A word character or white space as the bracket pattern sees them. Exact for ASCII and Latin-1;
// beyond, the punctuation of the general-punctuation and CJK-symbol blocks ends a run and every other
// character counts as part of a word, which holds for letters, marks and digits of every script.
bool inBracketRun(char32_t c) {
    // The range 0x09 to 0x0D covers tab and the line breaks, so a key may span lines. The closing
    // bracket is in none of these ranges, and that is what ends a run in Localize.
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == ' ' || (c >= 0x09 && c <= 0x0D);
    }
    if (c < 0x100) {
        // Below 0xC0 only the next-line control, the no-break space, the two ordinal signs and the
        // micro sign belong to a run.
        if (c == 0x85 || c == 0xA0 || c == 0xAA || c == 0xB5 || c == 0xBA) return true;
        if (c < 0xC0) return false;
        // From 0xC0 up Latin-1 holds letters, except for the multiplication sign 0xD7 and the
        // division sign 0xF7.
        return c != 0xD7 && c != 0xF7;
    }
    if (c >= 0x2000 && c <= 0x206F) {
        // Accepted from this block are its spaces, the line and paragraph separators and the
        // connecting marks 0x203F, 0x2040 and 0x2054.
        return c <= 0x200A || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x203F ||
               c == 0x2040 || c == 0x2054;
    }
    // The ideographic space, iteration marks, numerals and tone marks stay in a run; the
    // ideographic comma, full stop and brackets end it.
    if (c >= 0x3000 && c <= 0x303F)
        return c == 0x3000 || (c >= 0x3005 && c <= 0x3007) || (c >= 0x3021 && c <= 0x302F) ||
               (c >= 0x3031 && c <= 0x3035) || (c >= 0x3038 && c <= 0x303C);
    // These are the full-width forms of the ASCII punctuation from the exclamation mark to the
    // slash.
    if (c >= 0xFF01 && c <= 0xFF0F) return false;
    return c != 0x1680 && c != 0xFEFF;
}

// The code point at `i` and its length in bytes; invalid bytes read as one non-word byte.
char32_t codePointAt(const std::string& s, std::size_t i, std::size_t& len) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    len = 1;
    if (b0 < 0x80) return b0;
    // The lead byte gives the length: 110xxxxx starts two bytes, 1110xxxx three, 11110xxx four.
    // For 0xD0 0xB8 the first shift leaves 6, so n is 2; the payloads 0x10 and 0x38 then combine
    // to 0x438, a Cyrillic letter.
    const std::size_t n = (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0xFFFF0000u;
    char32_t cp = n == 2 ? (b0 & 0x1Fu) : n == 3 ? (b0 & 0x0Fu) : (b0 & 0x07u);
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0xFFFF0000u;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    len = n;
    return cp;
}

}  // namespace

bool Localizator::IsInited = false;
std::string Localizator::DebugLanguageEntry = "debug_language";
std::string Localizator::EditorDebugEntry = "localizator_editor_debug";
SystemLanguage Localizator::DebugLanguage = SystemLanguage::English;
std::vector<SystemLanguage> Localizator::languages;
SystemLanguage Localizator::defaultLanguage = SystemLanguage::English;
bool Localizator::isDebugMode = true;
bool Localizator::is_iOS_CustomLanguage = false;
// Country and language codes share this map, so GB and EN both give English. The lookup is exact,
// so a lower-case token is not found.
const std::map<std::string, SystemLanguage, std::less<>> Localizator::LanguageKeyCompare = {
    {"US", SystemLanguage::English},  {"EN", SystemLanguage::English},    {"GB", SystemLanguage::English},
    {"AU", SystemLanguage::English},  {"DE", SystemLanguage::German},     {"IT", SystemLanguage::Italian},
    {"ES", SystemLanguage::Spanish},  {"PT", SystemLanguage::Portuguese}, {"FR", SystemLanguage::French},
    {"CN", SystemLanguage::Chinese},  {"ZH", SystemLanguage::Chinese},    {"JP", SystemLanguage::Japanese},
    {"JA", SystemLanguage::Japanese}, {"RU", SystemLanguage::Russian},    {"KR", SystemLanguage::Korean},
    {"KO", SystemLanguage::Korean},
};
bool Localizator::DefLangLoaded = false;
std::string Localizator::basic_filename = "loc";
std::vector<std::string> Localizator::ext_filenames = {"user_loc", "fake_update_loc"};
Localizator::Table Localizator::strings;
LocalizationReader::Tags Localizator::languageTags;

// File names and preference keys keep their values, and nothing stored in the preferences is
// touched, so the next Init reads the same switch again.
void Localizator::Reset() {
    IsInited = false;
    DebugLanguage = SystemLanguage::English;
    languages.clear();
    defaultLanguage = SystemLanguage::English;
    isDebugMode = true;
    is_iOS_CustomLanguage = false;
    DefLangLoaded = false;
    strings.clear();
    languageTags.clear();
}

void Localizator::Init() {
    // Development mode does not need the project and build information to be loaded, and it leaves
    // the languages list as it was.
    if (developmentMode()) {
        SetDebugLanguage();
        defaultLanguage = SystemLanguage::English;
        DefLangLoaded = true;
    } else {
        ChooseDefaultLanguage();
    }
    ImportStrings();
    // Raised even when the import failed; the table is then empty and lookups return their
    // not-found message.
    IsInited = true;
}

void Localizator::SetDebugLanguage() {
    const std::string name = PrefsHelper::GetString(DebugLanguageEntry, "English");
    // A name that does not parse leaves DebugLanguage at its earlier value, which is English after
    // Reset.
    if (const auto language = parseSystemLanguage(name)) {
        DebugLanguage = *language;
        info("Localizator: DebugLanguage is " + name);
    } else {
        error("Localizator: Cant set debug language");
    }
}

// Filters the build's tokens through the project's list and LanguageKeyCompare, then tries the
// device language, English and the first entry, in that order. With the supported tokens DE and RU
// on a French device neither of the first two is in the list, so German is chosen.
void Localizator::ChooseDefaultLanguage() {
    using QuorConfigsParser::QuorBuildParamsInside;
    using QuorConfigsParser::QuorProjectInfoInside;
    try {
        // Caught by the handler at the end of this method: configuration that has not been read
        // leads to an Unknown default language, not to an exception in Init.
        if (!QuorProjectInfoInside::_loaded) throw std::runtime_error("quor_project.txt has not been read");
        if (!QuorBuildParamsInside::_loaded) throw std::runtime_error("quor_builds.txt has not been read");
        const std::vector<std::string>& available = QuorProjectInfoInside::availableLanguages;
        const std::vector<std::string>& current = QuorBuildParamsInside::language;
        info("Localizator: available_tokens (quor_project): " + joinTokens(available));
        info("Localizator: current_tokens (quor_builds): " + joinTokens(current));

        std::vector<SystemLanguage> list;
        for (const std::string& token : current) {
            if (std::find(available.begin(), available.end(), token) == available.end()) {
                warning("Localizator: Language token " + token + " not supported.");
                continue;
            }
            const auto found = LanguageKeyCompare.find(token);
            if (found == LanguageKeyCompare.end()) {
                error("Localizator: Language token " + token + " is invalid!");
                continue;
            }
            // Duplicates are kept: US and GB together enter English twice, which does not affect
            // the searches below.
            list.push_back(found->second);
        }
        info("Localizator: Languages converted: " + joinLanguages(list));
        if (list.empty()) {
            // The languages list is not updated on this path. GetString can still find a text,
            // because English is its last resort whatever the default is.
            defaultLanguage = SystemLanguage::Unknown;
            DefLangLoaded = false;
            return;
        }

        const SystemLanguage device = deviceSystemLanguage();
        const SystemLanguage safe = SafeConvertLanguage(device);
        info(std::string("Localizator: Real SystemLanguage is ") + systemLanguageName(device));
        info(std::string("Localizator: Safe SystemLanguage is ") + systemLanguageName(safe));
        languages = list;
        // The safe form: a device set to traditional or simplified Chinese reads the Chinese texts.
        if (std::find(list.begin(), list.end(), safe) != list.end()) {
            defaultLanguage = safe;
            info(std::string("Localizator: Default Language is ") + systemLanguageName(safe));
            DefLangLoaded = true;
            return;
        }
        info("Localizator: Default Language not loaded;");
        if (std::find(list.begin(), list.end(), SystemLanguage::English) != list.end()) {
            info("Localizator: Inconsistent: Can set English");
            defaultLanguage = SystemLanguage::English;
        } else {
            info("Localizator: Inconsistent: Can't set English, get first");
            defaultLanguage = list.front();
        }
        info(std::string("Localizator: Inconsistent: DefaultLanguage is ") +
             systemLanguageName(defaultLanguage));
        // Also true when the device language was not in the list: the flag says that a default was
        // found, not that it matches the device.
        DefLangLoaded = true;
    } catch (const std::exception& e) {
        defaultLanguage = SystemLanguage::Unknown;
        DefLangLoaded = false;
        error("Localizator: Can't load default language!");
        error(std::string("Localizator: ") + e.what());
    }
}

void Localizator::ImportStrings() {
    std::vector<LocalizationReader::File> extra;
    for (const auto& name : ext_filenames) extra.push_back({name, bs::Resources::loadText(name)});
    LocalizationReader::Result r =
        LocalizationReader::import({basic_filename, bs::Resources::loadText(basic_filename)}, extra);
    // The reader only collects its messages; logging them here puts them under isDebugMode like
    // the others.
    for (const auto& line : r.errors) error(line);
    strings = std::move(r.strings);
    languageTags = std::move(r.tags);
}

SystemLanguage Localizator::CurrentLanguage() {
    // In the editor DebugLanguage takes precedence over defaultLanguage, whether development mode
    // is on or off.
    if (bs::Application::isEditor()) return DebugLanguage;
    // With this switch the device language is asked for on each call and is not checked against
    // the build's languages; the fallbacks in GetString cover a missing text.
    if (is_iOS_CustomLanguage && bs::Application::platform() == bs::RuntimePlatform::IPhonePlayer)
        return SafeConvertLanguage(deviceSystemLanguage());
    return defaultLanguage;
}

std::string Localizator::GetString(const std::string& key) {
    return GetString(key, CurrentLanguage());
}

std::string Localizator::GetString(const std::string& key, SystemLanguage language) {
    if (!IsInited) return "Localizator not Init!";
    const auto found = strings.find(key);
    if (found == strings.end()) {
        const std::string message =
            "String '" + key + "' not found (dl: " + (DefLangLoaded ? "True" : "False") + ")";
        error("Localizator: " + message);
        return message;
    }
    const auto& translations = found->second;
    // A German request with a Russian default tries German, Russian, then English. A language that
    // occurs twice here is just looked up again.
    for (SystemLanguage l : {language, defaultLanguage, SystemLanguage::English}) {
        const auto t = translations.find(l);
        if (t != translations.end()) return t->second;
    }
    // The key exists but in none of the three languages: the key itself, as an empty translation shows.
    error("Localizator: String '" + key + "' has no text in " + systemLanguageName(language) + ", " +
          systemLanguageName(defaultLanguage) + " or English");
    return key;
}

// Works in one pass: a text put in for a key is not scanned again, so brackets inside a
// translation stay as they are. For "Go [play]!" it copies "Go ", looks up "play" and continues at
// the exclamation mark.
std::string Localizator::Localize(const std::string& source) {
    std::string out;
    out.reserve(source.size());
    std::size_t i = 0;
    while (i < source.size()) {
        // Comparing single bytes is enough in UTF-8, where the bytes of a multi-byte character are
        // all 0x80 or higher and cannot equal a bracket.
        if (source[i] != '[') {
            out += source[i++];
            continue;
        }
        // A bracket opens a run only if word characters and spaces lead straight to a closing one.
        std::size_t j = i + 1;
        while (j < source.size()) {
            std::size_t len = 1;
            const char32_t c = codePointAt(source, j, len);
            if (!inBracketRun(c)) break;
            j += len;
        }
        if (j < source.size() && source[j] == ']') {
            out += GetString(source.substr(i + 1, j - i - 1));
            i = j + 1;
        } else {
            // Only the bracket is copied and the scan resumes right behind it. In "[a, [play]" the
            // comma ends the first run, yet the second bracket is still found and replaced.
            out += source[i++];
        }
    }
    return out;
}

bool Localizator::HasString(const std::string& key) {
    return strings.find(key) != strings.end();
}

bool Localizator::HasString(const std::string& key, SystemLanguage language) {
    const auto found = strings.find(key);
    // A key can exist without the asked language, so this may be false where the form without a
    // language is true.
    return found != strings.end() && found->second.count(language) != 0;
}

// Knows only the plain Chinese value; pass a simplified or traditional one through
// SafeConvertLanguage first.
bool Localizator::IsEastLanguage(SystemLanguage language) {
    return language == SystemLanguage::Chinese || language == SystemLanguage::Japanese ||
           language == SystemLanguage::Korean;
}

SystemLanguage Localizator::SafeConvertLanguage(SystemLanguage language) {
    if (language == SystemLanguage::ChineseSimplified || language == SystemLanguage::ChineseTraditional)
        return SystemLanguage::Chinese;
    return language;
}

// Only stores the switch: Init is what reads it, so the language in use does not change until Init
// runs again.
void Localizator::SetEditorDebug(bool state) {
    info(std::string("Editor Debug Set State: ") + (state ? "True" : "False"));
    PrefsHelper::SetInt(EditorDebugEntry, state ? 1 : 0);
}
