/*
 * Keeps one process-wide map from a pair of class and field name to a function that produces the
 * value.
 */
#include "analytics/NamedStaticValues.h"

#include <map>
#include <utility>

namespace Countora {

namespace {

std::map<std::pair<std::string, std::string>, NamedStaticValues::Reader>& registry() {
    // Built on the first call, so static initializers in other files can register before this
    // file's own have run.
    static std::map<std::pair<std::string, std::string>, NamedStaticValues::Reader> values;
    return values;
}

}  // namespace

void NamedStaticValues::Register(const std::string& className, const std::string& fieldName, Reader reader) {
    // An empty reader is dropped and leaves an earlier registration in place; a valid one replaces
    // it.
    if (!reader) return;
    registry()[{className, fieldName}] = std::move(reader);
}

void NamedStaticValues::Unregister(const std::string& className, const std::string& fieldName) {
    registry().erase({className, fieldName});
}

std::optional<std::string> NamedStaticValues::Find(const std::string& className,
                                                   const std::string& fieldName) {
    const auto it = registry().find({className, fieldName});
    if (it == registry().end()) return std::nullopt;
    // The reader runs on every look-up, so nothing is cached.
    return it->second();
}

void NamedStaticValues::Clear() {
    registry().clear();
}

}  // namespace Countora
