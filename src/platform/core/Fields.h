#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/math.h"

namespace bs {

class Asset;
class Component;
class GameObject;
class FieldVisitor;

struct EnumName {
    const char* name;
    int value;
};

// Enumerations that appear as fields declare their names once:
//   template <> struct EnumNames<Stats> { static constexpr EnumName list[] = {{"Game", 0}, ...}; };
template <class E>
struct EnumNames;

// The target of an object or component reference field.
struct RefTarget {
    // True for Ref<GameObject>; otherwise the component type is checked with `accepts`.
    bool isGameObject = false;
    const char* typeName = "";
    bool (*accepts)(const Object*) = nullptr;
};

// A field holding a shared asset (data asset, clip, mesh, ...). The slot checks the asset's type.
class AssetSlot {
public:
    virtual ~AssetSlot() = default;
    virtual std::shared_ptr<Asset> get() const = 0;
    virtual bool set(const std::shared_ptr<Asset>& a) = 0;  // false when the type does not fit
    virtual const std::type_info& type() const = 0;
};

// A list field, visited element by element.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual std::size_t size() const = 0;
    virtual void resize(std::size_t n) = 0;
    virtual void visitElement(std::size_t i, FieldVisitor& v) = 0;
};

// Walks a component's authored fields in declaration order. One list drives loading from content,
// copying templates, the inspector and look-ups by name.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void visit(std::string_view name, bool& v) = 0;
    virtual void visit(std::string_view name, int& v) = 0;
    virtual void visit(std::string_view name, float& v) = 0;
    virtual void visit(std::string_view name, std::string& v) = 0;
    virtual void visit(std::string_view name, Vec2& v) = 0;
    virtual void visit(std::string_view name, Vec3& v) = 0;
    virtual void visit(std::string_view name, Quat& v) = 0;
    virtual void visit(std::string_view name, Color& v) = 0;
    virtual void visitEnum(std::string_view name, int& v, std::span<const EnumName> names) = 0;
    virtual void visitRef(std::string_view name, RefBase& v, const RefTarget& target) = 0;
    virtual void visitAsset(std::string_view name, AssetSlot& slot) = 0;
    virtual void visitList(std::string_view name, ListAccess& list) = 0;

    // The one entry point components use: v.field("speed", speed);
    template <class T>
    void field(std::string_view name, T& value);
};

// Shared reference to an asset of type T (a tuning record, an audio clip, ...).
template <class T>
using AssetRef = std::shared_ptr<T>;

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

template <class T>
class TypedAssetSlot final : public AssetSlot {
public:
    explicit TypedAssetSlot(std::shared_ptr<T>& p) : p_(p) {}
    std::shared_ptr<Asset> get() const override { return p_; }
    bool set(const std::shared_ptr<Asset>& a) override {
        if (!a) {
            p_.reset();
            return true;
        }
        auto t = std::dynamic_pointer_cast<T>(a);
        if (!t) return false;
        p_ = std::move(t);
        return true;
    }
    const std::type_info& type() const override { return typeid(T); }

private:
    std::shared_ptr<T>& p_;
};

template <class T>
class VectorAccess final : public ListAccess {
public:
    explicit VectorAccess(std::vector<T>& v) : v_(v) {}
    std::size_t size() const override { return v_.size(); }
    void resize(std::size_t n) override { v_.resize(n); }
    void visitElement(std::size_t i, FieldVisitor& v) override;

private:
    std::vector<T>& v_;
};

template <class T>
const RefTarget& refTargetFor() {
    static const RefTarget t = [] {
        RefTarget r;
        r.isGameObject = std::is_same_v<T, GameObject>;
        r.typeName = typeid(T).name();
        r.accepts = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
        return r;
    }();
    return t;
}

}  // namespace detail

template <class T>
void FieldVisitor::field(std::string_view name, T& value) {
    if constexpr (std::is_enum_v<T>) {
        int v = static_cast<int>(value);
        visitEnum(name, v, std::span<const EnumName>(EnumNames<T>::list));
        value = static_cast<T>(v);
    } else if constexpr (detail::IsRef<T>::value) {
        visitRef(name, value, detail::refTargetFor<typename detail::IsRef<T>::Target>());
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        detail::TypedAssetSlot<typename detail::IsSharedPtr<T>::Element> slot(value);
        visitAsset(name, slot);
    } else if constexpr (detail::IsVector<T>::value) {
        detail::VectorAccess<typename detail::IsVector<T>::Element> access(value);
        visitList(name, access);
    } else {
        visit(name, value);
    }
}

template <class T>
void detail::VectorAccess<T>::visitElement(std::size_t i, FieldVisitor& v) {
    if constexpr (std::is_same_v<T, bool>) {
        bool b = v_[i];
        v.field("", b);
        v_[i] = b;
    } else {
        v.field("", v_[i]);
    }
}

}  // namespace bs
