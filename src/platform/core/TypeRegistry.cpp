/*
 * Keeps component types as heap entries owned by the name map, while the type map points at the
 * same entries. Asset look-up by type goes through the name first and then to the entry filed
 * under it. A look-up that finds nothing gives null.
 */
#include "platform/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace bs {

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

// Replacing writes into the existing entry instead of allocating a new one, so references handed
// out earlier stay valid and show the new data.
const ComponentType& TypeRegistry::put(ComponentType t) {
    auto it = byName_.find(t.name);
    if (it != byName_.end()) {
        // A second registration under the same name replaces the first (same type registered twice).
        *it->second = std::move(t);
        byType_[it->second->type] = it->second.get();
        return *it->second;
    }
    auto p = std::make_unique<ComponentType>(std::move(t));
    ComponentType* raw = p.get();
    byType_[raw->type] = raw;
    byName_.emplace(raw->name, std::move(p));
    return *raw;
}

const ComponentType* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const AssetType* TypeRegistry::findAsset(std::string_view name) const {
    auto it = assetsByName_.find(name);
    return it == assetsByName_.end() ? nullptr : &it->second;
}

const AssetType* TypeRegistry::findAsset(std::type_index type) const {
    auto it = assetsByType_.find(type);
    return it == assetsByType_.end() ? nullptr : findAsset(it->second);
}

// Turns "N2bs9TransformE" into "bs::Transform" and then "Transform"; a name that cannot be
// demangled is kept as given.
std::string TypeRegistry::demangledName(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string s = (status == 0 && d) ? d : mangled;
    std::free(d);
    for (const char* prefix : {"bs::"})
        if (s.rfind(prefix, 0) == 0) s = s.substr(4);
    return s;
}

}  // namespace bs
