#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "services/LocalizationReader.h"
#include "services/SystemLanguage.h"

// The key -> language -> text table of the screens, read from the text resources "loc", "user_loc"
// and "fake_update_loc", and the one language of this run, chosen from the build's languages and the
// device's language. Every message is written to the engine log while isDebugMode is set.
class Localizator {
public:
    using Table = LocalizationReader::Table;

    static bool IsInited;
    static std::string DebugLanguageEntry;
    static std::string EditorDebugEntry;
    static SystemLanguage DebugLanguage;
    static std::vector<SystemLanguage> languages;
    static SystemLanguage defaultLanguage;
    static bool isDebugMode;
    static bool is_iOS_CustomLanguage;
    static const std::map<std::string, SystemLanguage, std::less<>> LanguageKeyCompare;
    static bool DefLangLoaded;
    static std::string basic_filename;
    static std::vector<std::string> ext_filenames;
    static Table strings;
    static LocalizationReader::Tags languageTags;

    static void Init();
    static void ForceInit() { Init(); }

    static std::string GetString(const std::string& key);
    static std::string GetString(const std::string& key, SystemLanguage language);
    // Every bracketed run of word characters and spaces ("[play]") replaced by its text.
    static std::string Localize(const std::string& source);
    static bool HasString(const std::string& key);
    static bool HasString(const std::string& key, SystemLanguage language);
    static const Table& GetStrings() { return strings; }

    static bool IsEastLanguage(SystemLanguage language);
    static SystemLanguage SafeConvertLanguage(SystemLanguage language);
    // The development switch, kept in the protected preferences.
    static void SetEditorDebug(bool state);

    // Back to the state before Init (a new run).
    static void Reset();

private:
    static void SetDebugLanguage();
    static void ChooseDefaultLanguage();
    static void ImportStrings();
    static SystemLanguage CurrentLanguage();
};
