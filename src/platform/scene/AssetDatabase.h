#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Ref.h"

namespace bs {

class Asset;
class GameObject;

// Shared content: object templates (content/templates/*.json), data assets such as tuning records
// (content/tuning/*.json) and assets with their own loaders (clips, meshes). Each is loaded once and
// shared by reference.
class AssetDatabase {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& name)>;

    static AssetDatabase& instance();

    // The root of a template tree (inactive, never found by look-ups); null with an error logged if the
    // template does not exist or is broken.
    GameObject* templateRoot(const std::string& name);
    // Throws ContentError on a broken or missing template.
    GameObject& loadTemplate(const std::string& name);

    // A data asset or an asset of a type with a registered loader; null when missing (error logged).
    std::shared_ptr<Asset> asset(const std::string& name, std::type_index type);
    template <class T>
    std::shared_ptr<T> get(const std::string& name) {
        return std::dynamic_pointer_cast<T>(asset(name, typeid(T)));
    }
    // Throws ContentError on a broken or missing data asset.
    std::shared_ptr<Asset> loadDataAsset(const std::string& name, std::type_index type);
    // Re-reads a data asset file into the same shared object, so every user sees the new values.
    bool reloadDataAsset(const std::string& name);

    void registerLoader(std::type_index type, Loader loader);
    // Frees assets nobody references any more; returns how many were freed.
    int unloadUnused();
    // Forgets everything (a new engine).
    void clear();

    std::vector<std::string> templateNames() const;
    std::vector<std::string> dataAssetNames() const;

private:
    std::map<std::string, RefBase> templates_;
    std::map<std::string, std::shared_ptr<Asset>> assets_;
    std::map<std::type_index, Loader> loaders_;
};

}  // namespace bs
