#pragma once

#include <functional>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/java/JavaRuntime.h"

namespace bs {

// A C++ class standing for a Java class of the in-process runtime: static methods by name and JNI
// signature. Defined at start-up, before any call (registration is not locked).
class InProcessJavaClass : public JavaClass {
public:
    using StaticMethod = std::function<JavaValue(std::span<const JavaValue>)>;

    explicit InProcessJavaClass(std::string name) : name_(std::move(name)) {}
    const std::string& name() const override { return name_; }

    // Adds (or replaces) the static method `method` with the JNI signature, e.g.
    // addStatic("setBannerVisible", "(Z)V", fn). The function receives the arguments as called; it
    // may throw JavaException (passed on as is) or any std::exception (passed on as a
    // java.lang.RuntimeException with its what()).
    InProcessJavaClass& addStatic(const std::string& method, const std::string& signature, StaticMethod fn);
    // Null when there is no such method.
    const StaticMethod* staticMethod(const std::string& method, const std::string& signature) const;

private:
    std::string name_;
    std::unordered_map<std::string, StaticMethod> statics_;  // keyed by name + signature
};

}  // namespace bs
