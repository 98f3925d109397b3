#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace bs {

// A failure on the Java side of the bridge: a class or method that does not exist, or an exception
// raised by Java code. what() reads "<java exception class>: <message>", for example
// "java.lang.ClassNotFoundException: com.example.Missing".
class JavaException : public std::runtime_error {
public:
    JavaException(std::string javaClass, const std::string& message)
        : std::runtime_error(javaClass + ": " + message), javaClass_(std::move(javaClass)) {}
    const std::string& javaClass() const { return javaClass_; }

private:
    std::string javaClass_;
};

// A reference to a Java object (a java.lang.String, a java.util.HashMap, ...). Dropping the last
// shared_ptr releases it on the Java side.
class JavaObject {
public:
    virtual ~JavaObject() = default;
    // Fully qualified class name with dots, e.g. "java.util.HashMap".
    virtual const std::string& className() const = 0;
};
using JavaObjectRef = std::shared_ptr<JavaObject>;

// A handle to a Java class found by name; kept as long as the caller wants it.
class JavaClass {
public:
    virtual ~JavaClass() = default;
    virtual const std::string& name() const = 0;
};
using JavaClassRef = std::shared_ptr<JavaClass>;

// An instance method looked up once on a class by name and JNI signature, then called many times.
class JavaMethod {
public:
    virtual ~JavaMethod() = default;
    virtual const std::string& name() const = 0;
    virtual const std::string& signature() const = 0;
};
using JavaMethodRef = std::shared_ptr<JavaMethod>;

// The Java types a call passes and reads.
enum class JavaType { Void, Boolean, Int, String, Object };

// One argument or result. Strings travel as UTF-8 text and become java.lang.String on the Java side.
struct JavaValue {
    JavaType type = JavaType::Void;
    bool boolean = false;
    std::int32_t integer = 0;
    std::string string;
    JavaObjectRef object;  // Object; null is a Java null

    static JavaValue ofBoolean(bool v) { JavaValue x; x.type = JavaType::Boolean; x.boolean = v; return x; }
    static JavaValue ofInt(std::int32_t v) { JavaValue x; x.type = JavaType::Int; x.integer = v; return x; }
    static JavaValue ofString(std::string v) { JavaValue x; x.type = JavaType::String; x.string = std::move(v); return x; }
    static JavaValue ofObject(JavaObjectRef v) { JavaValue x; x.type = JavaType::Object; x.object = std::move(v); return x; }
};

// JNI type letter for one type ("Z", "I", "Ljava/lang/String;", "V"); an Object argument uses its
// object's class name ("Ljava/util/HashMap;").
std::string jniTypeCode(const JavaValue& v);
std::string jniTypeCode(JavaType returnType);
// "(Ljava/lang/String;Z)I" for the given arguments and result.
std::string jniSignature(std::span<const JavaValue> args, JavaType returnType);

// The parameter codes of a method signature, in order: "(ILjava/lang/String;)V" -> {"I",
// "Ljava/lang/String;"}. A malformed signature throws java.lang.IllegalArgumentException.
std::vector<std::string> jniParameterCodes(const std::string& signature);
// The result code of a method signature ("V", "Z", "Ljava/lang/Object;", ...).
std::string jniReturnCode(const std::string& signature);
// The bridge type a code travels as: "Z" Boolean, "I" Int, "Ljava/lang/String;" String, "V" Void,
// any other class or array Object. Other primitives (long, float, ...) are not carried by the
// bridge and throw java.lang.IllegalArgumentException.
JavaType javaTypeOfCode(const std::string& code);
// Throws java.lang.IllegalArgumentException unless the arguments fit the signature's parameters:
// Boolean for "Z", Int for "I", a String value or an object for a class parameter. JNI does not
// check this itself, and a mismatch there corrupts the VM, so both runtimes check before calling.
void checkArguments(const std::string& signature, std::span<const JavaValue> args);

// What a plugin sends back: object name, handler name and at most one string argument. Plugins may
// post from any thread; the sink queues (see Engine::postMessage).
using JavaMessageSink = std::function<void(const std::string& object, const std::string& method,
                                           const std::string& argument)>;

// The Java bridge: the only way code reaches the native plugin. Every failure comes back as a
// JavaException thrown from the call; nothing here aborts the process.
class JavaRuntime {
public:
    virtual ~JavaRuntime() = default;

    // "jvm" or "in-process".
    virtual const char* kind() const = 0;

    // Throws JavaException("java.lang.ClassNotFoundException", name) when there is no such class.
    virtual JavaClassRef findClass(const std::string& name) = 0;

    // Calls a public static method. The method is looked up by name and the signature made from the
    // argument types and the result type; a missing one throws java.lang.NoSuchMethodError, an
    // exception thrown by the method comes back as JavaException with its class and message.
    virtual JavaValue callStatic(JavaClass& cls, const std::string& method, JavaType result,
                                 std::span<const JavaValue> args) = 0;

    // new java.lang.String(text).
    virtual JavaObjectRef newString(const std::string& text) = 0;
    // A new object of the class through its no-argument constructor ("java.util.HashMap").
    virtual JavaObjectRef newObject(const std::string& className) = 0;
    // Looks up an instance method on the object's class by name and JNI signature.
    virtual JavaMethodRef findMethod(const JavaObject& object, const std::string& name,
                                     const std::string& signature) = 0;
    // Calls the instance method; the result type comes from the method's signature.
    virtual JavaValue callMethod(JavaObject& object, const JavaMethod& method, std::span<const JavaValue> args) = 0;
    // The text of a java.lang.String object (any object: its toString()).
    virtual std::string stringOf(JavaObject& object) = 0;
    // A String result of a call that answered null reads as the empty text; a String value that is
    // not valid UTF-8 reaches Java with U+FFFD for each bad byte.

    // Where plugin messages go. Set before the plugin may answer; messages posted with no sink are
    // dropped with a warning.
    virtual void setMessageSink(JavaMessageSink sink) = 0;

    // The runtime the game's bridges use; none installed means every findClass fails.
    static JavaRuntime* current();
    static void setCurrent(JavaRuntime* runtime);
};

}  // namespace bs
