#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/SystemLanguage.h"

// Reads the localization files into a key -> language -> text table. Each file is an XML document
//   <body>
//     <Languages><English tag="en"/><Russian tag="ru"/></Languages>   (main file only)
//     <Text><Line text="play"><en>Play</en><ru>Играть</ru></Line> ...</Text>
//   </body>
// Where an element is repeated at one level the last one counts. A key and language pair is stored
// once, first come first kept; Lines are taken from the last to the first, so the last Line of a key
// in a file wins, and the additional files only add what the main file lacks.
class LocalizationReader {
public:
    using Translations = std::map<SystemLanguage, std::string>;
    using Table = std::map<std::string, Translations, std::less<>>;
    using Tags = std::map<std::string, SystemLanguage, std::less<>>;

    struct File {
        std::string name;                 // "user_loc", for the messages
        std::optional<std::string> text;  // empty when the resource does not exist
    };

    struct Result {
        Table strings;
        Tags tags;
        // Lines for the log at error level, in order, complete with their "Localizator: " prefix.
        std::vector<std::string> errors;
        bool failed = false;  // the import failed as a whole: `strings` is empty
    };

    // The main file, then the additional ones in order (a missing one is skipped).
    static Result import(const File& main, const std::vector<File>& additional);
};
