#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bs {

// Writes an asset bundle in the format BundleArchive reads: the scenes at their archive paths and the
// manifest listing them, in the order given.
class AssetBundleBuilder {
public:
    struct SceneFile {
        std::string path;  // archive path, "Assets/Scenes/Bonus.json"
        std::string text;  // the scene file's content
    };

    // Replaces `output`; false with `error` set (nothing is left behind then).
    static bool build(const std::filesystem::path& output, const std::vector<SceneFile>& scenes,
                      std::string& error);
};

}  // namespace bs
