#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

namespace bs {

class Component;
class GameObject;
class Object;
class Transform;

// Copies an object tree: same names, placements, active flags and components, with every field copied
// through the field visitor and refs that point into the source tree remapped into the copy.
class ObjectCopier {
public:
    // The copy is created held (not yet awoken); the caller finishes its construction.
    static GameObject& copyTree(const GameObject& source, Transform* parent);
    // Copies the fields of one component into another of the same type, remapping refs through `map`.
    static void copyFields(Component& source, Component& target,
                           const std::unordered_map<const Object*, Object*>& map);

private:
    static GameObject& cloneStructure(const GameObject& src, Transform* parent,
                                      std::unordered_map<const Object*, Object*>& map,
                                      std::vector<std::pair<Component*, Component*>>& pairs);
};

}  // namespace bs
