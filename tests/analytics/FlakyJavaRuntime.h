#pragma once

#include <stdexcept>
#include <string>

#include "platform/java/JavaRuntime.h"

namespace analytics_test {

// Passes every call to a real runtime, except the faults a test switches on: a failing or empty class
// look-up, a HashMap that comes back null, a "put" that cannot be found, a plugin that throws something
// that is no Java exception.
class FlakyJavaRuntime : public bs::JavaRuntime {
public:
    explicit FlakyJavaRuntime(bs::JavaRuntime& inner) : inner_(inner) {}

    bool failFindClass = false;
    bool nullClass = false;
    bool nullMap = false;
    bool nullPut = false;
    bool throwForeign = false;

    const char* kind() const override { return inner_.kind(); }
    bs::JavaClassRef findClass(const std::string& name) override {
        if (failFindClass) throw bs::JavaException("java.lang.ClassNotFoundException", name);
        if (nullClass) return nullptr;
        return inner_.findClass(name);
    }
    bs::JavaValue callStatic(bs::JavaClass& cls, const std::string& method, bs::JavaType result,
                             std::span<const bs::JavaValue> args) override {
        if (throwForeign) throw std::logic_error("plugin broke its own invariant");
        return inner_.callStatic(cls, method, result, args);
    }
    bs::JavaObjectRef newString(const std::string& text) override { return inner_.newString(text); }
    bs::JavaObjectRef newObject(const std::string& className) override {
        return nullMap ? nullptr : inner_.newObject(className);
    }
    bs::JavaMethodRef findMethod(const bs::JavaObject& object, const std::string& name,
                                 const std::string& signature) override {
        return nullPut ? nullptr : inner_.findMethod(object, name, signature);
    }
    bs::JavaValue callMethod(bs::JavaObject& object, const bs::JavaMethod& method,
                             std::span<const bs::JavaValue> args) override {
        return inner_.callMethod(object, method, args);
    }
    std::string stringOf(bs::JavaObject& object) override { return inner_.stringOf(object); }
    void setMessageSink(bs::JavaMessageSink sink) override { inner_.setMessageSink(std::move(sink)); }

private:
    bs::JavaRuntime& inner_;
};

}  // namespace analytics_test
