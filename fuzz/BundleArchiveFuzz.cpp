#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/bundle/BundleArchive.h"

// Any bytes as a bundle archive: it opens with a checked scene list or is refused with a reason, and
// every listed scene extracts to the file given, never anywhere else.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "bs-fuzz-bundle-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    const std::string path = dir + "/package";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    bs::BundleArchive archive;
    if (!archive.open(path)) {
        if (archive.error().empty()) __builtin_trap();
        return 0;
    }
    const std::string scene = dir + "/scene.json";
    for (std::size_t i = 0; i < archive.scenes().size(); ++i) {
        if (bs::BundleArchive::sceneNameOf(archive.scenes()[i].path) != archive.scenes()[i].name) __builtin_trap();
        std::string error;
        if (!archive.extractScene(i, scene, error) && error.empty()) __builtin_trap();
    }
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name != "package" && name != "scene.json") __builtin_trap();
    }
    return 0;
}
