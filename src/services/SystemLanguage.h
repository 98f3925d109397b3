#pragma once

#include <optional>
#include <string>
#include <string_view>

// The languages a device can report, in the platform's order; `Unknown` is no language.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};

// "English" for SystemLanguage::English.
const char* systemLanguageName(SystemLanguage language);
// The language of a name as written in files and settings (exact, case-sensitive); empty otherwise.
std::optional<SystemLanguage> parseSystemLanguage(std::string_view name);
// The device's language (Application::systemLanguage()); Unknown when the name is none of the above.
SystemLanguage deviceSystemLanguage();
