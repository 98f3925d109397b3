/*
 * Loads interface pictures by name and keeps them, with their slice borders, in one process-wide
 * cache. find first drops the cache if the resource folder has changed, then answers from the
 * known sprites or known failures, and only after that touches the disk. The borders file is read
 * once per folder, before the first picture is decoded, because the borders are copied into each
 * sprite as it is made.
 */
#include "platform/ui/Sprite.h"

#include <stb/stb_image.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace bs {
namespace {

// The mutex guards the other members, which all belong to the folder in loadedFrom. Failed names
// are kept in missing so that they are not tried on disk again.
struct Library {
    std::mutex mutex;
    std::string loadedFrom;
    bool bordersRead = false;
    std::map<std::string, Vec4> borders;
    std::map<std::string, std::shared_ptr<const Sprite>> sprites;
    std::set<std::string> missing;
};

Library& lib() {
    static Library l;
    return l;
}

std::string spriteDir() {
    return Application::resourcesPath() + "/Sprites/";
}

bool plainName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ')) return false;
    return true;
}

}  // namespace

std::vector<std::pair<std::string, Vec4>> SpriteLibrary::parseBorders(const std::string& text) {
    std::vector<std::pair<std::string, Vec4>> out;
    // With exceptions turned off, malformed text yields a discarded value, which fails the object
    // test below.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Log::warning("sprites.json is not a JSON object; no sprite is sliced");
        return out;
    }
    for (const auto& [name, entry] : j.items()) {
        if (!entry.is_object() || !entry.contains("border")) continue;
        const auto& b = entry["border"];
        bool ok = b.is_array() && b.size() == 4;
        Vec4 v{0.f};
        // The loop ends at the first bad element: [4, 4, -1, 4] stops at the third and the entry
        // is skipped, while other entries are still read.
        for (std::size_t i = 0; ok && i < 4; ++i) {
            ok = b[i].is_number();
            if (ok) v[static_cast<int>(i)] = b[i].get<float>();
            ok = ok && std::isfinite(v[static_cast<int>(i)]) && v[static_cast<int>(i)] >= 0.f;
        }
        if (!ok) {
            Log::warning("sprites.json: the border of " + name + " is not four non-negative numbers");
            continue;
        }
        out.emplace_back(name, v);
    }
    return out;
}

std::shared_ptr<const Sprite> SpriteLibrary::find(const std::string& name) {
    Library& l = lib();
    std::lock_guard<std::mutex> lock(l.mutex);
    const std::string dir = spriteDir();
    if (l.loadedFrom != dir) {
        l.loadedFrom = dir;
        l.bordersRead = false;
        l.borders.clear();
        l.sprites.clear();
        l.missing.clear();
    }
    if (auto it = l.sprites.find(name); it != l.sprites.end()) return it->second;
    if (l.missing.count(name)) return nullptr;
    if (!l.bordersRead) {
        // Set before the file is opened, so an absent sprites.json is not looked for again with
        // every new name.
        l.bordersRead = true;
        std::ifstream in(dir + "sprites.json", std::ios::binary);
        if (in) {
            std::stringstream ss;
            ss << in.rdbuf();
            for (auto& [n, b] : parseBorders(ss.str())) l.borders[n] = b;
        }
    }
    // Names come from content; anything that could walk out of the folder is not a sprite.
    if (!plainName(name)) {
        l.missing.insert(name);
        Log::warning("sprite name \"" + name + "\" is not a plain name");
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    const std::string path = dir + name + ".png";
    // The last argument forces four channels whatever the file holds, which the byte count of the
    // copy below relies on.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    // The limit on each side keeps one picture within 4096 * 4096 * 4 bytes, or 64 MiB.
    if (!pixels || w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        if (pixels) stbi_image_free(pixels);
        l.missing.insert(name);
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->width = w;
    s->height = h;
    s->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    if (auto it = l.borders.find(name); it != l.borders.end()) {
        // A border wider than the picture would slice outside it.
        const Vec4 b = it->second;
        // A left border of 20 on a picture 16 wide becomes 16.
        s->border = {std::min(b.x, static_cast<float>(w)), std::min(b.y, static_cast<float>(h)),
                     std::min(b.z, static_cast<float>(w)), std::min(b.w, static_cast<float>(h))};
    }
    l.sprites[name] = s;
    return s;
}

void SpriteLibrary::clear() {
    Library& l = lib();
    std::lock_guard<std::mutex> lock(l.mutex);
    // Callers that still hold a sprite keep it alive through their shared pointer; only the cache
    // lets go.
    l.loadedFrom.clear();
    l.bordersRead = false;
    l.borders.clear();
    l.sprites.clear();
    l.missing.clear();
}

}  // namespace bs
