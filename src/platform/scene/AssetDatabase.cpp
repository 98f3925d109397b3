/*
 * Caches templates and assets by name. A request looks in the cache first; on a miss it checks the
 * name, loads the content and stores it last, so a failed load leaves no entry. Templates are kept
 * as references to objects that may vanish, while assets are shared pointers the cache co-owns.
 */
#include "platform/scene/AssetDatabase.h"

#include <filesystem>

#include "platform/core/Application.h"
#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/ContentError.h"
#include "platform/scene/ContentLoader.h"

namespace bs {
namespace fs = std::filesystem;

namespace {
bool safeName(const std::string& name) {
    // Names are looked up inside the content tree only.
    return !name.empty() && name.find("..") == std::string::npos && name[0] != '/';
}
}  // namespace

AssetDatabase& AssetDatabase::instance() {
    static AssetDatabase db;
    return db;
}

GameObject& AssetDatabase::loadTemplate(const std::string& name) {
    auto it = templates_.find(name);
    if (it != templates_.end()) {
        // The object may have been destroyed since it was cached; then the stale entry is dropped
        // and the file loaded again.
        if (GameObject* g = static_cast<GameObject*>(it->second.object())) return *g;
        templates_.erase(it);
    }
    if (!safeName(name)) throw ContentError("template \"" + name + "\": not a valid name");
    const std::string path = Application::contentDir() + "/templates/" + name + ".json";
    if (!fs::exists(path)) throw ContentError(path + ": no such template");
    GameObject& root = ContentLoader::loadTemplate(path, name);
    templates_[name] = RefBase(&root);
    return root;
}

GameObject* AssetDatabase::templateRoot(const std::string& name) {
    try {
        return &loadTemplate(name);
    } catch (const ContentError& e) {
        Log::error(e.what());
        return nullptr;
    }
}

std::shared_ptr<Asset> AssetDatabase::loadDataAsset(const std::string& name, std::type_index type) {
    auto loader = loaders_.find(type);
    // Loader assets include the type in their key, so a clip and a mesh may share a name. Tuning
    // files use the bare name, which reloadDataAsset() looks for.
    const std::string key = loader != loaders_.end() ? std::string(type.name()) + "|" + name : name;
    auto it = assets_.find(key);
    // A hit is returned without comparing types; get() casts and gives null on a mismatch.
    if (it != assets_.end()) return it->second;
    if (!safeName(name)) throw ContentError("asset \"" + name + "\": not a valid name");
    if (loader != loaders_.end()) {
        std::shared_ptr<Asset> a = loader->second(name);
        if (!a) throw ContentError("asset \"" + name + "\": not found");
        a->setAssetName(name);
        assets_[key] = a;
        return a;
    }
    const std::string path = Application::contentDir() + "/tuning/" + name + ".json";
    if (!fs::exists(path)) throw ContentError(path + ": no such data asset");
    const std::string typeName = ContentLoader::dataAssetType(path);
    const AssetType* at = TypeRegistry::instance().findAsset(typeName);
    if (!at) throw ContentError(path + ": unknown data asset type \"" + typeName + "\"");
    // Asking for Asset itself accepts whatever type the file names. Otherwise the match is exact,
    // so a derived type is refused.
    if (type != typeid(Asset) && at->type != type) {
        const AssetType* want = TypeRegistry::instance().findAsset(type);
        throw ContentError(path + ": is a " + typeName + ", not a " + (want ? want->name : std::string("different type")));
    }
    std::shared_ptr<Asset> a = at->create();
    a->setAssetName(name);
    ContentLoader::loadDataAsset(path, *a);
    assets_[name] = a;
    return a;
}

std::shared_ptr<Asset> AssetDatabase::asset(const std::string& name, std::type_index type) {
    // A ContentError passes through to the caller.
    return loadDataAsset(name, type);
}

bool AssetDatabase::reloadDataAsset(const std::string& name) {
    auto it = assets_.find(name);
    if (it == assets_.end()) return false;
    const std::string path = Application::contentDir() + "/tuning/" + name + ".json";
    try {
        // Reads into the existing object; a field missing from the file keeps its current value.
        ContentLoader::loadDataAsset(path, *it->second);
        return true;
    } catch (const ContentError& e) {
        Log::error(e.what());
        return false;
    }
}

void AssetDatabase::registerLoader(std::type_index type, Loader loader) { loaders_[type] = std::move(loader); }

int AssetDatabase::unloadUnused() {
    int freed = 0;
    for (auto it = assets_.begin(); it != assets_.end();) {
        // A count of 1 means that only the cache holds the asset. One released by a later entry's
        // removal waits for the next call, since the loop has already passed it.
        if (it->second.use_count() == 1) {
            it = assets_.erase(it);
            ++freed;
        } else {
            ++it;
        }
    }
    return freed;
}

void AssetDatabase::clear() {
    // Registered loaders stay, so their types can still be loaded afterwards.
    templates_.clear();
    assets_.clear();
}

std::vector<std::string> AssetDatabase::templateNames() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : templates_) out.push_back(k);
    return out;
}

std::vector<std::string> AssetDatabase::dataAssetNames() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : assets_) out.push_back(k);
    return out;
}

}  // namespace bs
