#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/java/JavaRuntime.h"

namespace bs {

// The Java bridge over a real JVM through JNI: the code a phone build runs. JNI allows one VM per
// process, so there is one runtime; the VM starts (with -Xrs and the class path) at the first call
// that needs it. Any thread may call: threads are attached on first use and detached when they end.
// Every object handed out is a global reference released with its last shared_ptr; local references
// live only inside one call. A Java exception becomes a JavaException with the exception's class and
// getMessage() and is always cleared. Plugin messages come in through the static native method
// com.broadside.bridge.NativeMessages.send(String object, String method, String argument), callable
// from any Java thread.
class JvmJavaRuntime : public JavaRuntime {
public:
    struct Options {
        std::string classPath;                // -Djava.class.path (the plugin jar)
        std::vector<std::string> vmOptions;  // more -X / -D options
    };

    // The process's runtime. Options count until the VM starts; a later, different class path is
    // ignored with a warning.
    static JvmJavaRuntime& instance(const Options& options = {});

    const char* kind() const override { return "jvm"; }

    JavaClassRef findClass(const std::string& name) override;
    JavaValue callStatic(JavaClass& cls, const std::string& method, JavaType result,
                         std::span<const JavaValue> args) override;
    JavaObjectRef newString(const std::string& text) override;
    JavaObjectRef newObject(const std::string& className) override;
    JavaMethodRef findMethod(const JavaObject& object, const std::string& name, const std::string& signature) override;
    JavaValue callMethod(JavaObject& object, const JavaMethod& method, std::span<const JavaValue> args) override;
    std::string stringOf(JavaObject& object) override;
    void setMessageSink(JavaMessageSink sink) override;

    // Starts the VM now; throws JavaException when it cannot start.
    void start();
    // Whether the native message method is registered (the bridge class is on the class path).
    bool receivesMessages();

    // Called by the native method.
    void deliver(const std::string& object, const std::string& method, const std::string& argument);

private:
    JvmJavaRuntime() = default;
    Options options();

    std::mutex mutex_;
    Options options_;
    std::shared_ptr<const JavaMessageSink> sink_;
};

}  // namespace bs
