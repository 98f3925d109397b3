/*
 * Copies a tree of game objects in two passes. cloneStructure() builds the objects and components,
 * noting in a map which copy stands for which original; copyFields() then records each source
 * component's fields as a flat list of values and replays that list into its copy, using the map
 * to redirect references. The engine's instantiate() methods wrap this, set the name and pose, and
 * call finishConstruction() last. The copies are created held, so none of them wakes before its
 * fields are filled in.
 */
#include "platform/core/ObjectCopier.h"

#include <variant>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace bs {
namespace {

using Value = std::variant<bool, int, float, std::string, Vec2, Vec3, Quat, Color, RefBase, std::shared_ptr<Asset>,
                           std::size_t>;

// Flattens a component's fields into values, in visiting order and without names. A list is stored
// as its size followed by its elements: three floats become four values, the size 3 and then the
// floats. Assets are stored as shared pointers, so original and copy share the same asset.
class Recorder final : public FieldVisitor {
public:
    std::vector<Value> values;
    void visit(std::string_view, bool& v) override { values.emplace_back(v); }
    void visit(std::string_view, int& v) override { values.emplace_back(v); }
    void visit(std::string_view, float& v) override { values.emplace_back(v); }
    void visit(std::string_view, std::string& v) override { values.emplace_back(v); }
    void visit(std::string_view, Vec2& v) override { values.emplace_back(v); }
    void visit(std::string_view, Vec3& v) override { values.emplace_back(v); }
    void visit(std::string_view, Quat& v) override { values.emplace_back(v); }
    void visit(std::string_view, Color& v) override { values.emplace_back(v); }
    void visitEnum(std::string_view, int& v, std::span<const EnumName>) override { values.emplace_back(v); }
    void visitRef(std::string_view, RefBase& v, const RefTarget&) override { values.emplace_back(v); }
    void visitAsset(std::string_view, AssetSlot& slot) override { values.emplace_back(slot.get()); }
    void visitList(std::string_view, ListAccess& list) override {
        values.emplace_back(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) list.visitElement(i, *this);
    }
};

// Reads the values back by position, so the target must visit the same fields in the same order as
// the source did. Both the values and the map are held by reference and must outlive it.
class Replayer final : public FieldVisitor {
public:
    Replayer(const std::vector<Value>& values, const std::unordered_map<const Object*, Object*>& map)
        : values_(values), map_(map) {}

    void visit(std::string_view, bool& v) override { take(v); }
    void visit(std::string_view, int& v) override { take(v); }
    void visit(std::string_view, float& v) override { take(v); }
    void visit(std::string_view, std::string& v) override { take(v); }
    void visit(std::string_view, Vec2& v) override { take(v); }
    void visit(std::string_view, Vec3& v) override { take(v); }
    void visit(std::string_view, Quat& v) override { take(v); }
    void visit(std::string_view, Color& v) override { take(v); }
    void visitEnum(std::string_view, int& v, std::span<const EnumName>) override { take(v); }
    // A reference to something inside the copied tree is turned to its copy: if a door points at
    // its own hinge, the new door points at the new hinge. A target outside the tree is not in the
    // map, so the copy keeps pointing at the same object, and an empty reference is passed on as
    // it is.
    void visitRef(std::string_view, RefBase& v, const RefTarget&) override {
        RefBase src;
        take(src);
        Object* target = src.object();
        auto it = target ? map_.find(target) : map_.end();
        if (it != map_.end())
            v.setObject(it->second);
        else
            v = src;
    }
    void visitAsset(std::string_view, AssetSlot& slot) override {
        std::shared_ptr<Asset> a;
        take(a);
        slot.set(a);
    }
    void visitList(std::string_view, ListAccess& list) override {
        std::size_t n = 0;
        take(n);
        // Resized before the elements are visited, so each has a place to be written to; whatever
        // the target's constructor put in the list beyond n is dropped.
        list.resize(n);
        for (std::size_t i = 0; i < n; ++i) list.visitElement(i, *this);
    }

private:
    // Moves on by one value even when the stored type does not match, which keeps the later fields
    // in step. On a mismatch, or past the end, out keeps what it had.
    template <class T>
    void take(T& out) {
        if (pos_ >= values_.size()) return;
        if (const T* p = std::get_if<T>(&values_[pos_])) out = *p;
        ++pos_;
    }
    const std::vector<Value>& values_;
    const std::unordered_map<const Object*, Object*>& map_;
    std::size_t pos_ = 0;
};

}  // namespace

// Parents are made before their children, since each child needs its new parent's transform.
// Fields are left at their defaults here; pairs lists which components still need them copied.
// Dead components and dead children are left out.
GameObject& ObjectCopier::cloneStructure(const GameObject& src, Transform* parent,
                                         std::unordered_map<const Object*, Object*>& map,
                                         std::vector<std::pair<Component*, Component*>>& pairs) {
    Engine& e = Engine::current();
    GameObject& dst = e.createHeldGameObject(src.name(), parent);
    map[&src] = &dst;
    dst.transform().setLocalPosition(src.transform().localPosition());
    dst.transform().setLocalRotation(src.transform().localRotation());
    dst.transform().setLocalScale(src.transform().localScale());
    dst.setLayer(src.layer());
    if (!src.activeSelf()) dst.setActive(false);
    for (const auto& c : src.components()) {
        if (!c->alive()) continue;
        // typeid on a reference to a polymorphic object gives its actual class, so the registry
        // finds the derived type and not Component.
        const Component& component = *c;
        const ComponentType* type = TypeRegistry::instance().find(std::type_index(typeid(component)));
        if (!type || !type->create) {
            Log::error("Instantiate: the component " + c->typeName() + " of \"" + src.name() + "\" cannot be copied");
            continue;
        }
        std::unique_ptr<Component> copy = type->create();
        // Set before addComponent(), so the engine already sees the right flag when the component
        // is attached.
        copy->enabled_ = c->enabled();
        Component& added = dst.addComponent(std::move(copy), *type);
        map[c.get()] = &added;
        pairs.emplace_back(c.get(), &added);
    }
    for (Transform* child : src.transform().children())
        if (child->gameObject().alive()) cloneStructure(child->gameObject(), &dst.transform(), map, pairs);
    return dst;
}

void ObjectCopier::copyFields(Component& source, Component& target,
                              const std::unordered_map<const Object*, Object*>& map) {
    Recorder rec;
    source.fields(rec);
    Replayer rep(rec.values, map);
    target.fields(rep);
}

// Fields wait until the whole tree exists, because a component may refer to an object further
// down. Copied any earlier, such a reference would miss the map and stay on the original.
GameObject& ObjectCopier::copyTree(const GameObject& source, Transform* parent) {
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<Component*, Component*>> pairs;
    GameObject& root = cloneStructure(source, parent, map, pairs);
    for (auto& [src, dst] : pairs) copyFields(*src, *dst, map);
    return root;
}

// The pose given replaces the one copied from the original, while the scale is kept. Name and pose
// are set before finishConstruction(), so they are in place when the copy wakes.
GameObject& Engine::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
    GameObject& root = ObjectCopier::copyTree(original, parent);
    root.isTemplate_ = false;
    root.setName(original.name() + "(Clone)");
    root.transform().setPositionAndRotation(position, rotation);
    finishConstruction(root);
    return root;
}

// With no pose given, the copy keeps the original's local position, rotation and scale. Under a
// parent, that local pose is taken relative to the new parent, so the copy may appear elsewhere in
// the world.
GameObject& Engine::instantiate(const GameObject& original, Transform* parent) {
    GameObject& root = ObjectCopier::copyTree(original, parent);
    root.isTemplate_ = false;
    root.setName(original.name() + "(Clone)");
    if (parent) {
        root.transform().setLocalPosition(original.transform().localPosition());
        root.transform().setLocalRotation(original.transform().localRotation());
    }
    finishConstruction(root);
    return root;
}

}  // namespace bs
