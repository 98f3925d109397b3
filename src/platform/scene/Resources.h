#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bs {

// Text and other resources under content/Resources, named by their path without extension
// ("loc", "Sounds/click"). Names never leave the resources folder.
class Resources {
public:
    // The text of a resource; empty when there is none (a warning is logged).
    static std::optional<std::string> loadText(const std::string& name);
    // The file of a resource with any of the given extensions (".xml", ".txt", ...), or empty.
    static std::string findFile(const std::string& name, const std::vector<std::string>& extensions);
    // Names (folder/stem) of the resources directly inside a folder, sorted.
    static std::vector<std::string> list(const std::string& folder);
    // Every text resource of a folder, as (name, text) pairs sorted by name.
    static std::vector<std::pair<std::string, std::string>> loadAllTexts(const std::string& folder);
    static bool validName(const std::string& name);
};

}  // namespace bs
