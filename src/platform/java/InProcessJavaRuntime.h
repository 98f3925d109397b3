#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/java/InProcessJavaClass.h"
#include "platform/java/JavaRuntime.h"

namespace bs {

// The Java bridge without a JVM: C++ classes registered under Java class names stand for the
// plugin's Java classes. Built in: java.lang.String ("length" ()I, "toString", "equals") and
// java.util.HashMap ("put", "get", "containsKey", "size", "isEmpty", "toString"), whose entries keep
// their insertion order. Calls behave as over JNI: a missing class or method throws the Java error a
// JVM would, nothing escapes as anything but JavaException.
class InProcessJavaRuntime : public JavaRuntime {
public:
    InProcessJavaRuntime();
    ~InProcessJavaRuntime() override;

    const char* kind() const override { return "in-process"; }

    // The class of that name (dots, e.g. "com.kelvo.events.Event"), created on first use.
    InProcessJavaClass& defineClass(std::string name);

    JavaClassRef findClass(const std::string& name) override;
    JavaValue callStatic(JavaClass& cls, const std::string& method, JavaType result,
                         std::span<const JavaValue> args) override;
    JavaObjectRef newString(const std::string& text) override;
    JavaObjectRef newObject(const std::string& className) override;
    JavaMethodRef findMethod(const JavaObject& object, const std::string& name, const std::string& signature) override;
    JavaValue callMethod(JavaObject& object, const JavaMethod& method, std::span<const JavaValue> args) override;
    std::string stringOf(JavaObject& object) override;
    void setMessageSink(JavaMessageSink sink) override;

    // Sends a plugin message to the sink, as the JVM's native method does. Any thread.
    void post(const std::string& object, const std::string& method, const std::string& argument);

    // For plugin code: the text of a String argument (a String value or a java.lang.String
    // object; "null" for a null object, toString() for any other object) ...
    static std::string textOf(const JavaValue& value);
    static std::string textOf(const JavaObject* object);
    // ... and the entries of a java.util.HashMap in insertion order, each key and value as textOf
    // gives it. Throws java.lang.ClassCastException when the object is no map of this runtime.
    static std::vector<std::pair<std::string, std::string>> mapEntries(const JavaObject& map);

private:
    std::map<std::string, std::shared_ptr<InProcessJavaClass>> classes_;
    std::mutex sinkMutex_;
    std::shared_ptr<const JavaMessageSink> sink_;
};

}  // namespace bs
