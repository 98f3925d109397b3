/*
 * Runs calls kept as three parallel lists matched by index, where methods sets the count and the
 * other two may be shorter.
 */
#include "platform/ui/PersistentCalls.h"

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace bs {

void PersistentCalls::fields(FieldVisitor& v, std::string_view targetsName, std::string_view methodsName,
                             std::string_view argumentsName) {
    v.field(targetsName, targets);
    v.field(methodsName, methods);
    v.field(argumentsName, arguments);
}

void PersistentCalls::invoke(const std::string& value, const Component& owner) const {
    for (std::size_t i = 0; i < methods.size(); ++i) {
        GameObject* target = i < targets.size() ? targets[i].get() : nullptr;
        // A missing target is logged and skipped, so the remaining calls still run.
        if (!target) {
            Log::warning(owner.typeName() + " on \"" + owner.name() + "\": the target of " + methods[i] +
                         " is missing");
            continue;
        }
        // An empty or absent argument passes on the event's value: with a value of 2 and arguments
        // of empty and 5, the first call gets 2 and the second 5.
        const std::string& argument = i < arguments.size() && !arguments[i].empty() ? arguments[i] : value;
        if (!target->sendMessage(methods[i], argument))
            Log::warning(owner.typeName() + " on \"" + owner.name() + "\": " + methods[i] +
                         " has no receiver on " + target->name());
    }
}

}  // namespace bs
