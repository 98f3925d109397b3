#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace bs {

class FieldVisitor;
class Component;
class GameObject;

// Calls bound to a control in content: for each entry, a message `methods[i]` delivered to the object
// `targets[i]` with `arguments[i]` (when given and not empty) or else the control's value as text.
class PersistentCalls {
public:
    std::vector<Ref<GameObject>> targets;
    std::vector<std::string> methods;
    std::vector<std::string> arguments;

    // Lists the three fields under the given names (they must outlive the visit: use literals).
    void fields(FieldVisitor& v, std::string_view targetsName, std::string_view methodsName,
                std::string_view argumentsName);
    // Delivers every call; a missing target or a message nobody handles is logged as a warning.
    void invoke(const std::string& value, const Component& owner) const;
    bool empty() const { return methods.empty(); }
};

}  // namespace bs
