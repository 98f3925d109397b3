/*
 * Holds the facts of an unpacked bundle and answers lookups by walking its scene list.
 * registerScenes reaches outside the object: it hands each scene's file to the SceneManager under
 * the scene's name, passing over names the build list already has.
 */
#include "platform/bundle/AssetBundle.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

namespace bs {

AssetBundle::AssetBundle(std::string name, int version, std::uint32_t crc, std::filesystem::path directory,
                         std::vector<Scene> scenes)
    : name_(std::move(name)),
      version_(version),
      crc_(crc),
      directory_(std::move(directory)),
      scenes_(std::move(scenes)) {}

std::vector<std::string> AssetBundle::getAllScenePaths() const {
    std::vector<std::string> out;
    out.reserve(scenes_.size());
    for (const auto& s : scenes_) out.push_back(s.path);
    return out;
}

std::filesystem::path AssetBundle::sceneFile(std::string_view pathOrName) const {
    // Path and name are tested together for each scene, so the first scene in list order that
    // matches either one wins.
    for (const auto& s : scenes_)
        if (s.path == pathOrName || s.name == pathOrName) return s.file;
    return {};
}

int AssetBundle::registerScenes() const {
    // Without a SceneManager there is nowhere to register, which counts as zero scenes and not as
    // an error.
    if (!SceneManager::exists()) return 0;
    int n = 0;
    for (const auto& s : scenes_) {
        if (SceneManager::buildIndexOf(s.name) >= 0) {
            Log::warning("AssetBundle '" + name_ + "': scene '" + s.name +
                         "' has the name of a scene of the build list; the built-in scene is kept");
            continue;
        }
        SceneManager::registerExternalScene(s.name, s.file.string());
        ++n;
    }
    return n;
}

}  // namespace bs
