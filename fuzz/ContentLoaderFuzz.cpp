#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/ContentError.h"
#include "platform/scene/ContentLoader.h"
#include "platform/setup/EngineSetup.h"

// Any bytes, read as a scene, a template and a data asset, must load or fail with the content error;
// any other exception escapes and fails the run. The engine runs on the real content, so templates and
// tuning records that a file names resolve.
namespace {

struct Fixture {
    Fixture() {
        bs::Log::setEchoToStderr(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "bs-fuzz-content-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        bs::registerGameTypes();
        bs::Engine::Config cfg;
        cfg.dataDir = dir;
        cfg.contentDir = BROADSIDE_FUZZ_CONTENT_DIR;
        cfg.logToFile = false;
        engine = bs::EngineSetup::start(cfg);
        file = dir + "/Fuzz.json";
    }
    std::string dir;
    std::string file;
    std::unique_ptr<bs::Engine> engine;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Kept for the whole process and never destroyed: at exit the engine would outlive the object
    // table it releases into.
    static Fixture& f = *new Fixture;
    {
        std::ofstream out(f.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        for (bs::GameObject* root : bs::ContentLoader::loadScene(f.file)) f.engine->destroy(*root);
    } catch (const bs::ContentError&) {
    }
    try {
        f.engine->destroy(bs::ContentLoader::loadTemplate(f.file, "Fuzz"));
    } catch (const bs::ContentError&) {
    }
    try {
        const std::string type = bs::ContentLoader::dataAssetType(f.file);
        if (const bs::AssetType* at = bs::TypeRegistry::instance().findAsset(type)) {
            std::shared_ptr<bs::Asset> asset = at->create();
            bs::ContentLoader::loadDataAsset(f.file, *asset);
        }
    } catch (const bs::ContentError&) {
    }
    f.engine->step(0.02f);
    return 0;
}
