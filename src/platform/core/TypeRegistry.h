/*
 * Links names and C++ types to records from which components and assets can be created at run
 * time. The templates store what only the compile-time type knows (constructor, moment mask, type
 * index) in a plain record. Component records then pass through put(), which files them under both
 * keys.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace bs {

class Asset;
class Component;

template <class T>
constexpr unsigned momentMaskOf();

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;  // empty for types that content cannot name
    unsigned momentMask = 0;
    // type_index has no default constructor, so void fills the field until the real type is set.
    std::type_index type = typeid(void);
};

struct AssetType {
    std::string name;
    std::function<std::shared_ptr<Asset>()> create;
    std::type_index type = typeid(void);
};

// Names of the component and data-asset types that content files may use.
class TypeRegistry {
public:
    static TypeRegistry& instance();

    template <class T>
    const ComponentType& add(std::string name) {
        ComponentType t;
        t.name = std::move(name);
        // Without a usable default constructor create stays empty, and calling an empty
        // std::function throws, so test it first.
        if constexpr (std::is_default_constructible_v<T>) t.create = [] { return std::unique_ptr<Component>(new T()); };
        t.momentMask = momentMaskOf<T>();
        t.type = typeid(T);
        return put(std::move(t));
    }
    // A type already registered keeps its record and chosen name; only an unknown one is filed
    // under its demangled name.
    template <class T>
    const ComponentType& ensure() {
        if (const ComponentType* t = find(std::type_index(typeid(T)))) return *t;
        ComponentType t;
        t.name = demangledName(typeid(T).name());
        if constexpr (std::is_default_constructible_v<T>) t.create = [] { return std::unique_ptr<Component>(new T()); };
        t.momentMask = momentMaskOf<T>();
        t.type = typeid(T);
        return put(std::move(t));
    }
    template <class T>
    void addAsset(std::string name) {
        AssetType t;
        t.name = std::move(name);
        // Unlike add(), this has no check for a default constructor: a T without one does not
        // compile.
        t.create = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
        t.type = typeid(T);
        assetsByName_[t.name] = t;
        assetsByType_.insert_or_assign(t.type, t.name);
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    const AssetType* findAsset(std::string_view name) const;
    const AssetType* findAsset(std::type_index type) const;

    static std::string demangledName(const char* mangled);

private:
    const ComponentType& put(ComponentType t);
    // std::less<> allows look-ups by string_view without building a string.
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    // Does not own its entries; they belong to byName_.
    std::unordered_map<std::type_index, ComponentType*> byType_;
    std::map<std::string, AssetType, std::less<>> assetsByName_;
    std::unordered_map<std::type_index, std::string> assetsByType_;
};

}  // namespace bs
