/*
 * Turns resource names into files under the resources folder and reads their text. The lookups by
 * name and by folder start with validName, so a refused name comes back as an empty result before
 * the disk is touched. loadAllTexts builds on the other two paths: list supplies the names and
 * loadText resolves each one again by trying extensions.
 */
#include "platform/scene/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace bs {
namespace fs = std::filesystem;

namespace {
// Order matters: when both "loc.txt" and "loc.json" exist, loadText("loc") reads "loc.txt".
const std::vector<std::string> kTextExtensions = {".txt", ".xml", ".json", ".bytes", ".csv", ".html", ".yaml"};

// An empty file gives an empty string; nullopt means that it could not be opened.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

bool Resources::validName(const std::string& name) {
    if (name.find('\0') != std::string::npos || (!name.empty() && name[0] == '/')) return false;
    // Whole path parts are compared, so "a/../b" is refused while "a..b" passes. The empty name
    // passes too, which lets list("") read the resources root.
    for (const auto& part : fs::path(name))
        if (part == "..") return false;
    return true;
}

std::string Resources::findFile(const std::string& name, const std::vector<std::string>& extensions) {
    if (!validName(name)) return {};
    const std::string base = Application::resourcesPath() + "/" + name;
    for (const auto& ext : extensions) {
        std::error_code ec;
        if (fs::is_regular_file(base + ext, ec)) return base + ext;
    }
    return {};
}

std::optional<std::string> Resources::loadText(const std::string& name) {
    const std::string file = findFile(name, kTextExtensions);
    if (file.empty()) return std::nullopt;
    return readFile(file);
}

std::vector<std::string> Resources::list(const std::string& folder) {
    std::vector<std::string> out;
    if (!validName(folder)) return out;
    std::string f = folder;
    while (!f.empty() && f.back() == '/') f.pop_back();
    const fs::path dir = fs::path(Application::resourcesPath()) / f;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        const std::string stem = e.path().stem().string();
        out.push_back(f.empty() ? stem : f + "/" + stem);
    }
    std::sort(out.begin(), out.end());
    // "a.png" and "a.txt" share the stem "a", so the name would appear twice; unique needs the
    // sort before it to make equal names neighbours.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<std::pair<std::string, std::string>> Resources::loadAllTexts(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& n : list(folder))
        if (auto t = loadText(n)) out.emplace_back(n, *t);
    return out;
}

}  // namespace bs
