/*
 * Turns the main file and then the additional ones into one table of texts by key and language.
 * The main file's language list has to be read first, because the Lines of all files are resolved
 * through its tags. The helpers report bad content by throwing ImportFailure, which import catches
 * and turns into a failed Result.
 */
#include "services/LocalizationReader.h"

#include <stdexcept>

#include "platform/text/XmlDocument.h"

namespace {

using Table = LocalizationReader::Table;
using Tags = LocalizationReader::Tags;

struct ImportFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing root or one with another name gives an empty element, which tests as false; import
// then logs an error and carries on.
bs::XmlElement findBody(const bs::XmlDocument& doc) {
    bs::XmlElement root = doc.documentElement();
    return root && root.name() == "body" ? root : bs::XmlElement{};
}

bs::XmlDocument parse(const LocalizationReader::File& file) {
    bs::XmlDocument doc;
    if (!doc.parse(*file.text)) throw ImportFailure(file.name + ": " + doc.error().message);
    return doc;
}

void readLanguages(const std::string& file, const bs::XmlElement& languages, Tags& tags) {
    for (const bs::XmlElement& child : languages.children()) {
        const std::string name = child.name();
        const auto language = parseSystemLanguage(name);
        if (!language) throw ImportFailure(file + ": '" + name + "' is not a language name");
        const auto tag = child.attribute("tag");
        if (!tag) throw ImportFailure(file + ": the language " + name + " has no tag attribute");
        // A tag listed twice keeps its first language, since emplace does not overwrite.
        tags.emplace(*tag, *language);
    }
}

void readText(const std::string& file, const bs::XmlElement& text, const Tags& tags, Table& table) {
    const std::vector<bs::XmlElement> lines = text.children("Line");
    // Lines of one key are merged per language: if the last has only en and an earlier one has en
    // and ru, en comes from the last and ru from the earlier one.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const auto key = it->attribute("text");
        if (!key) throw ImportFailure(file + ": a Line has no text attribute");
        // This creates the key's entry at once, so a Line without a known language still makes the
        // key exist, with no translations.
        LocalizationReader::Translations& translations = table[*key];
        for (const bs::XmlElement& child : it->children()) {
            const auto tag = tags.find(child.name());
            if (tag == tags.end()) continue;
            std::string value = child.innerText();
            // An empty translation is stored as the key itself, so the table holds no blank text.
            if (value.empty()) value = *key;
            translations.emplace(tag->second, std::move(value));
        }
    }
}

}  // namespace

LocalizationReader::Result LocalizationReader::import(const File& main, const std::vector<File>& additional) {
    Result r;
    try {
        if (!main.text) throw ImportFailure("the file " + main.name + " was not found");
        const bs::XmlDocument doc = parse(main);
        if (const bs::XmlElement body = findBody(doc)) {
            const bs::XmlElement languages = body.lastChild("Languages");
            if (!languages) throw ImportFailure(main.name + ": <Languages> is missing");
            readLanguages(main.name, languages, r.tags);
            r.tags.emplace("", SystemLanguage::English);
            const bs::XmlElement text = body.lastChild("Text");
            if (!text) throw ImportFailure(main.name + ": <Text> is missing");
            readText(main.name, text, r.tags, r.strings);
        } else {
            r.errors.push_back("Localizator: <body> tag in " + main.name + " file could not found!");
        }
        for (const File& file : additional) {
            if (!file.text) continue;
            const bs::XmlDocument extra = parse(file);
            const bs::XmlElement body = findBody(extra);
            if (!body) {
                r.errors.push_back("Localizator: <body> tag in " + file.name + " file could not found!");
                continue;
            }
            const bs::XmlElement text = body.lastChild("Text");
            if (text && text.hasChildElements()) readText(file.name, text, r.tags, r.strings);
        }
    } catch (const std::exception& e) {
        // Drops everything gathered so far: one malformed additional file empties the whole table,
        // while the tags already read stay in the result.
        r.strings.clear();
        r.failed = true;
        r.errors.push_back(std::string("Localizator: Can't load loc file! (") + e.what() + ")");
    }
    return r;
}
