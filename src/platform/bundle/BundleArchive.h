#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bs {

// Reader of the asset-bundle format: a zip archive holding the scene files and "manifest.json",
//   {"format": 1, "scenes": ["Assets/Scenes/Bonus.json", ...]}
// which lists the archive paths of the scenes. Every listed scene must be in the archive, end in
// ".json" and have a name of its own (the file name without ".json"). Nothing of the archive is
// written anywhere under its own path: extraction goes to a file the caller names.
class BundleArchive {
public:
    static constexpr std::string_view kManifestName = "manifest.json";
    static constexpr int kFormat = 1;
    // Scenes are small text files; a larger entry is refused rather than unpacked.
    static constexpr std::uint64_t kMaxEntryBytes = 64ull * 1024 * 1024;

    struct Scene {
        std::string path;  // in the archive
        std::string name;  // the name the scene is loaded by
    };

    BundleArchive();
    ~BundleArchive();
    BundleArchive(BundleArchive&&) noexcept;
    BundleArchive& operator=(BundleArchive&&) noexcept;

    // Opens and checks the archive; false with error() saying why.
    bool open(const std::filesystem::path& file);
    const std::string& error() const { return error_; }
    const std::vector<Scene>& scenes() const { return scenes_; }

    // Writes the scene's bytes to `file`; false with `error` set.
    bool extractScene(std::size_t index, const std::filesystem::path& file, std::string& error) const;

    // "Assets/Scenes/Bonus.json" -> "Bonus"; empty when the path names no scene file.
    static std::string sceneNameOf(std::string_view path);

private:
    struct Impl;
    bool fail(std::string message);
    std::unique_ptr<Impl> impl_;
    std::vector<Scene> scenes_;
    std::string error_;
};

}  // namespace bs
