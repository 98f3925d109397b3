#pragma once

#include <string>
#include <vector>

namespace bs {

class Asset;
class GameObject;

// Reads the JSON content files (scenes, templates, data assets) into live objects. Every error names
// the file, the object and the field, and is thrown as ContentError before anything is awoken.
class ContentLoader {
public:
    // Creates the objects of a scene file in the active scene and awakes them; returns the roots.
    static std::vector<GameObject*> loadScene(const std::string& path);
    // Creates a template tree (inactive, marked as a template).
    static GameObject& loadTemplate(const std::string& path, const std::string& name);
    // Reads a data asset's fields from its file into `asset`.
    static void loadDataAsset(const std::string& path, Asset& asset);
    // The asset type named in a data asset file.
    static std::string dataAssetType(const std::string& path);
};

}  // namespace bs
