#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Countora {

// Static values of the app's own classes looked up by class and field name, for code that only knows
// the names (the balancer's configuration version). A class publishes a field by registering a reader
// of its current value as text.
class NamedStaticValues {
public:
    using Reader = std::function<std::string()>;

    static void Register(const std::string& className, const std::string& fieldName, Reader reader);
    static void Unregister(const std::string& className, const std::string& fieldName);
    // The field's value as text, or nothing when the class or the field is not registered.
    static std::optional<std::string> Find(const std::string& className, const std::string& fieldName);
    static void Clear();
};

}  // namespace Countora
