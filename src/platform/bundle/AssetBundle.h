#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bs {

// A bundle held in the bundle cache: its scenes, unpacked into files of the cache entry. Registering
// it makes its scenes loadable by name through the SceneManager like the scenes of the build list.
class AssetBundle {
public:
    struct Scene {
        std::string path;  // in the bundle, "Assets/Scenes/Bonus.json"
        std::string name;  // "Bonus"
        std::filesystem::path file;
    };

    AssetBundle(std::string name, int version, std::uint32_t crc, std::filesystem::path directory,
                std::vector<Scene> scenes);

    const std::string& name() const { return name_; }
    int version() const { return version_; }
    std::uint32_t crc() const { return crc_; }
    // The cache entry the bundle lives in.
    const std::filesystem::path& directory() const { return directory_; }
    const std::vector<Scene>& scenes() const { return scenes_; }

    std::vector<std::string> getAllScenePaths() const;
    bool isStreamedSceneAssetBundle() const { return !scenes_.empty(); }
    // The unpacked file of a scene named by its path or its name; empty when the bundle lacks it.
    std::filesystem::path sceneFile(std::string_view pathOrName) const;

    // Makes the scenes loadable by name. A scene with the name of a scene of the build list is not
    // registered (a warning says so): a bundle adds scenes, it never replaces the built-in ones.
    // Returns how many were registered.
    int registerScenes() const;

private:
    std::string name_;
    int version_;
    std::uint32_t crc_;
    std::filesystem::path directory_;
    std::vector<Scene> scenes_;
};

}  // namespace bs
