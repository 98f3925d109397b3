/*
 * Runs Java code from C++ through JNI, starting a JVM on first use or joining one that already
 * lives in the process. A public call first gets the JNIEnv of its own thread, attaching the
 * thread if needed, then opens a local frame, converts the arguments, makes the call, and turns
 * the result or the Java exception into C++ values. Objects and classes leave a call as global
 * references owned by C++ wrappers. In the other direction, a registered native method hands
 * messages from Java to a replaceable sink. VM state is process-wide and is published only once
 * its method ids are ready.
 */
#include "platform/java/JvmJavaRuntime.h"

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/java/JavaText.h"

namespace bs {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_8;
constexpr const char* kNativeMessagesClass = "com/broadside/bridge/NativeMessages";

// What the whole process shares: JNI allows one VM.
struct Vm {
    // Held for the whole of startVm, so that one thread starts the VM while others wait for the
    // outcome.
    std::mutex mutex;
    // Stored last during startup. A thread that loads a non-null value here may read the fields
    // below without the mutex, since they were all written before the store.
    std::atomic<JavaVM*> vm{nullptr};
    std::string failure;  // why the VM could not start; it is not tried again
    std::string classPath;
    // Stays false when the message class is absent or registration fails; the VM is usable all the
    // same.
    bool nativesRegistered = false;
    jclass classClass = nullptr;
    jclass stringClass = nullptr;
    jmethodID classGetName = nullptr;
    jmethodID throwableGetMessage = nullptr;
    jmethodID objectToString = nullptr;
};

Vm& vmState() {
    static Vm s;
    return s;
}

// Detaches, when the thread ends, a thread the bridge attached itself.
struct Detacher {
    JavaVM* vm = nullptr;
    ~Detacher() {
        // A null vm means the bridge did not attach this thread, so its attachment belongs to
        // someone else and is left alone.
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Detacher detacher;

JavaException internalError(const std::string& message) { return JavaException("java.lang.InternalError", message); }

std::string dotted(std::string name) {
    for (char& c : name)
        if (c == '/') c = '.';
    return name;
}

std::string slashed(std::string name) {
    for (char& c : name)
        if (c == '.') c = '/';
    return name;
}

// The text of a Java string, or "" for null. The UTF-16 units are copied out with GetStringRegion,
// so there is no buffer to release and JNI's modified UTF-8 is not involved.
std::string textOf(JNIEnv* env, jstring s) {
    if (!s) return "";
    const jsize length = env->GetStringLength(s);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    if (length > 0) env->GetStringRegion(s, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf8FromUtf16(units);
}

// A local reference to a new java.lang.String; null (with the exception pending) when out of memory.
jstring newJavaString(JNIEnv* env, const std::string& text) {
    const std::u16string units = utf16FromUtf8(text);
    // The length goes to JNI as a signed 32-bit jsize, so a larger count would wrap in the cast
    // below.
    if (units.size() > static_cast<std::size_t>(INT32_MAX))
        throw JavaException("java.lang.IllegalArgumentException", "a string too long for Java");
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// Turns a pending Java exception into a JavaException, leaving nothing pending.
void rethrowPending(JNIEnv* env) {
    if (!env->ExceptionCheck()) return;
    jthrowable t = env->ExceptionOccurred();
    // Clearing comes before the calls below, because JNI does not allow method calls while an
    // exception is pending.
    env->ExceptionClear();
    const Vm& s = vmState();
    std::string cls = "java.lang.Throwable", message;
    jclass tc = env->GetObjectClass(t);
    auto name = static_cast<jstring>(env->CallObjectMethod(tc, s.classGetName));
    // Asking for the name or the message runs Java code that may throw in turn. Such a second
    // exception is dropped and the default stays: java.lang.Throwable for the class, an empty text
    // for the message.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    } else if (name) {
        cls = textOf(env, name);
        env->DeleteLocalRef(name);
    }
    auto text = static_cast<jstring>(env->CallObjectMethod(t, s.throwableGetMessage));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    } else if (text) {
        message = textOf(env, text);
        env->DeleteLocalRef(text);
    }
    // The references are deleted by hand because this can also run without a LocalFrame, as when
    // pushing one has just failed.
    env->DeleteLocalRef(tc);
    env->DeleteLocalRef(t);
    throw JavaException(std::move(cls), message);
}

// Every local reference made inside one bridge call goes when the call returns.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env, jint capacity = 16) : env_(env) {
        // A failed push normally leaves an OutOfMemoryError pending, which rethrowPending throws
        // as a JavaException; the internal error covers a failure with nothing pending.
        if (env_->PushLocalFrame(capacity) != 0) {
            env_ = nullptr;
            rethrowPending(env);
            throw internalError("no room for local references");
        }
    }
    ~LocalFrame() {
        if (env_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
};

// Called by the JVM when Java code invokes NativeMessages.send. No C++ exception may unwind into
// Java frames, so every one is caught here and raised as a java.lang.RuntimeException instead. An
// exception already pending is kept, as it is nearer to the cause.
void JNICALL nativeSend(JNIEnv* env, jclass, jstring object, jstring method, jstring argument) {
    try {
        JvmJavaRuntime::instance().deliver(textOf(env, object), textOf(env, method), textOf(env, argument));
    } catch (const std::exception& e) {
        if (!env->ExceptionCheck()) {
            jclass rte = env->FindClass("java/lang/RuntimeException");
            if (rte) env->ThrowNew(rte, e.what());
        }
    } catch (...) {
        if (!env->ExceptionCheck()) {
            jclass rte = env->FindClass("java/lang/RuntimeException");
            if (rte) env->ThrowNew(rte, "the message sink failed");
        }
    }
}

// Looks up a class and makes its reference global, because a local one ends with the frame or
// thread that made it. On failure the pending exception is cleared and null returned, leaving the
// caller to report it.
jclass globalClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (!local) {
        env->ExceptionClear();
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

// Runs on the thread that starts the VM, which JNI_CreateJavaVM attached.
void prepare(JNIEnv* env, Vm& s) {
    s.classClass = globalClass(env, "java/lang/Class");
    s.stringClass = globalClass(env, "java/lang/String");
    jclass throwable = env->FindClass("java/lang/Throwable");
    jclass object = env->FindClass("java/lang/Object");
    if (!s.classClass || !s.stringClass || !throwable || !object) {
        env->ExceptionClear();
        s.failure = "the JVM lacks its core classes";
        return;
    }
    s.classGetName = env->GetMethodID(s.classClass, "getName", "()Ljava/lang/String;");
    s.throwableGetMessage = env->GetMethodID(throwable, "getMessage", "()Ljava/lang/String;");
    s.objectToString = env->GetMethodID(object, "toString", "()Ljava/lang/String;");
    env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(object);
    if (!s.classGetName || !s.throwableGetMessage || !s.objectToString) {
        env->ExceptionClear();
        s.failure = "the JVM lacks its core methods";
        return;
    }
    jclass messages = env->FindClass(kNativeMessagesClass);
    if (!messages) {
        env->ExceptionClear();
        Log::warning(std::string("Java bridge: ") + dotted(kNativeMessagesClass) +
                     " is not on the class path; the plugin cannot send messages");
        return;
    }
    // The descriptor has to match nativeSend: three strings and a void result, with the JNIEnv and
    // jclass parameters left out. The casts are there because JNINativeMethod declares its texts
    // as plain char pointers.
    JNINativeMethod send{const_cast<char*>("send"),
                         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                         reinterpret_cast<void*>(&nativeSend)};
    if (env->RegisterNatives(messages, &send, 1) == 0) {
        s.nativesRegistered = true;
    } else {
        env->ExceptionClear();
        Log::warning("Java bridge: the native method " + dotted(kNativeMessagesClass) + ".send could not be registered");
    }
    env->DeleteLocalRef(messages);
}

// Starts or adopts the VM and publishes it. A recorded failure is final: later calls throw the
// same text again without a new attempt.
JavaVM* startVm(const JvmJavaRuntime::Options& options) {
    Vm& s = vmState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Checked again under the lock, since attachedEnv looks without it: of two threads that both
    // saw no VM, the second finds the one the first has just started.
    if (JavaVM* running = s.vm.load()) return running;
    if (!s.failure.empty()) throw internalError(s.failure);

    JavaVM* existing = nullptr;
    jsize count = 0;
    JNIEnv* env = nullptr;
    if (JNI_GetCreatedJavaVMs(&existing, 1, &count) == JNI_OK && count > 0) {
        // Someone else in the process made the VM: use it with the class path it has.
        if (existing->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) == JNI_EDETACHED) {
            if (existing->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
                throw internalError("cannot attach to the running JVM");
            // Only set when the attachment was made here, so the thread is detached when it ends.
            detacher.vm = existing;
        }
        s.classPath = "(the running JVM's)";
        prepare(env, s);
        if (!s.failure.empty()) throw internalError(s.failure);
        s.vm.store(existing);
        return existing;
    }

    // -Xrs makes the JVM use fewer operating system signals, leaving those such as Ctrl+C to the
    // host process. The caller's options follow the bridge's own.
    std::vector<std::string> texts{"-Xrs"};
    if (!options.classPath.empty()) texts.push_back("-Djava.class.path=" + options.classPath);
    texts.insert(texts.end(), options.vmOptions.begin(), options.vmOptions.end());
    std::vector<JavaVMOption> vmOptions(texts.size());
    // These pointers lead into the strings of texts, so texts must not change or go away before
    // JNI_CreateJavaVM has returned.
    for (std::size_t i = 0; i < texts.size(); ++i) vmOptions[i].optionString = texts[i].data();
    JavaVMInitArgs args{};
    args.version = kJniVersion;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the JVM does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    const jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) {
        s.failure = "the JVM could not start (JNI_CreateJavaVM returned " + std::to_string(rc) + ")";
        throw internalError(s.failure);
    }
    s.classPath = options.classPath;
    prepare(env, s);
    if (!s.failure.empty()) throw internalError(s.failure);
    // Published only after prepare has succeeded, because other threads use the method ids as soon
    // as they see the pointer.
    s.vm.store(vm);
    return vm;
}

// The JNIEnv of the calling thread, starting the VM and attaching the thread as needed. A JNIEnv
// is valid only on its own thread, so it is asked for on each call and not kept. The options come
// as a callable so that they are copied, under the runtime's mutex, only when there is no VM yet.
template <class GetOptions>
JNIEnv* attachedEnv(GetOptions&& options) {
    JavaVM* vm = vmState().vm.load();
    if (!vm) vm = startVm(options());
    JNIEnv* env = nullptr;
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (rc == JNI_OK) return env;
    // Attached as a daemon, so that this thread does not hold up the shutdown of the VM.
    if (rc == JNI_EDETACHED && vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
        detacher.vm = vm;
        return env;
    }
    throw internalError("cannot attach the thread to the JVM");
}

// The env of this thread for releasing references: none when the VM never started.
JNIEnv* envForRelease() {
    JavaVM* vm = vmState().vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (rc == JNI_OK) return env;
    if (rc == JNI_EDETACHED && vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
        detacher.vm = vm;
        return env;
    }
    return nullptr;
}

// Owns one global reference, which keeps the Java object alive until the wrapper is destroyed, on
// whatever thread that happens.
class JvmObject : public JavaObject {
public:
    JvmObject(jobject global, std::string className) : ref(global), className_(std::move(className)) {}
    ~JvmObject() override {
        if (JNIEnv* env = envForRelease()) env->DeleteGlobalRef(ref);
    }
    const std::string& className() const override {
        // The name is asked of the JVM once, on first use, unless the constructor was given it. If
        // the lookup cannot run or throws, "java.lang.Object" stays as the answer for good, since
        // call_once does not run again.
        std::call_once(named_, [this] {
            if (!className_.empty()) return;
            className_ = "java.lang.Object";
            JNIEnv* env = envForRelease();
            if (!env) return;
            env->PushLocalFrame(4);
            jclass c = env->GetObjectClass(ref);
            auto name = static_cast<jstring>(env->CallObjectMethod(c, vmState().classGetName));
            if (env->ExceptionCheck())
                env->ExceptionClear();
            else
                className_ = textOf(env, name);
            env->PopLocalFrame(nullptr);
        });
        return className_;
    }

    jobject ref;

private:
    mutable std::once_flag named_;
    mutable std::string className_;
};

// Owns a global reference to a class together with a cache of its static method ids. Holding the
// reference keeps the class from being unloaded, which would make the cached ids invalid.
class JvmClass : public JavaClass {
public:
    JvmClass(jclass global, std::string name) : ref(global), name_(std::move(name)) {}
    ~JvmClass() override {
        if (JNIEnv* env = envForRelease()) env->DeleteGlobalRef(ref);
    }
    const std::string& name() const override { return name_; }

    // The static method, looked up once per name and signature.
    jmethodID staticMethod(JNIEnv* env, const std::string& method, const std::string& signature) {
        const std::string key = method + signature;
        {
            // The lock covers only the map and not the JNI lookup, which can run the class's
            // static initialiser and so any Java code. Two threads may look up the same method at
            // once; emplace then keeps the first id, and both are the same.
            std::lock_guard<std::mutex> lock(mutex_);
            if (const auto it = ids_.find(key); it != ids_.end()) return it->second;
        }
        // c_str() ends at the first NUL, so a name containing one would look up a shorter,
        // different method.
        if (method.find('\0') != std::string::npos || method.empty())
            throw JavaException("java.lang.NoSuchMethodError", method);
        jmethodID id = env->GetStaticMethodID(ref, method.c_str(), signature.c_str());
        if (!id) {
            // This normally throws the JVM's own error; the line after it covers a null id with
            // nothing pending.
            rethrowPending(env);
            throw JavaException("java.lang.NoSuchMethodError", method + signature);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        ids_.emplace(key, id);
        return id;
    }

    jclass ref;

private:
    std::string name_;
    std::mutex mutex_;
    std::unordered_map<std::string, jmethodID> ids_;
};

// A method found on one object's class, reusable on any instance of that class or of a subclass.
// It owns its global references and releases them when destroyed.
class JvmMethod : public JavaMethod {
public:
    const std::string& name() const override { return name_; }
    const std::string& signature() const override { return signature_; }
    ~JvmMethod() override {
        if (JNIEnv* env = envForRelease()) {
            if (owner) env->DeleteGlobalRef(owner);
            for (jclass p : parameterClasses)
                if (p) env->DeleteGlobalRef(p);
        }
    }

    std::string name_, signature_;
    // Valid as long as the class stays loaded, which the owner reference below ensures.
    jmethodID id = nullptr;
    jclass owner = nullptr;  // the class the method was found on
    JavaType result = JavaType::Void;
    // For each parameter of a class other than Object or String, the class an argument must be of;
    // JNI itself passes any object.
    std::vector<jclass> parameterClasses;
};

JavaException foreignObject() {
    return JavaException("java.lang.IllegalArgumentException", "an object of another Java runtime");
}

// The JNI arguments of one call; strings become local references of the caller's frame.
std::vector<jvalue> toJni(JNIEnv* env, std::span<const JavaValue> args) {
    std::vector<jvalue> out(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const JavaValue& a = args[i];
        switch (a.type) {
            case JavaType::Boolean: out[i].z = a.boolean ? JNI_TRUE : JNI_FALSE; break;
            case JavaType::Int: out[i].i = a.integer; break;
            case JavaType::String:
                out[i].l = newJavaString(env, a.string);
                if (!out[i].l) {
                    rethrowPending(env);
                    throw internalError("cannot make a Java string");
                }
                break;
            case JavaType::Object:
                // An empty reference is passed to Java as null.
                if (!a.object) {
                    out[i].l = nullptr;
                } else if (const auto* o = dynamic_cast<const JvmObject*>(a.object.get())) {
                    out[i].l = o->ref;
                } else {
                    throw foreignObject();
                }
                break;
            case JavaType::Void: throw JavaException("java.lang.IllegalArgumentException", "a void argument");
        }
    }
    return out;
}

// Trades a local reference for a global one in a wrapper, so that the object outlives the caller's
// frame. The local reference is used up, and a null one gives an empty JavaObjectRef. An empty
// className leaves the name to be looked up on demand.
JavaObjectRef wrapLocal(JNIEnv* env, jobject local, std::string className = {}) {
    if (!local) return nullptr;
    jobject global = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    if (!global) throw internalError("no room for a global reference");
    return std::make_shared<JvmObject>(global, std::move(className));
}

// Reads a call's result; a String result answers the text, an Object result a new reference.
JavaValue readResult(JNIEnv* env, JavaType type, jvalue v) {
    // This comes before v is read, because the value has no meaning when the Java method threw.
    rethrowPending(env);
    switch (type) {
        case JavaType::Void: return {};
        case JavaType::Boolean: return JavaValue::ofBoolean(v.z != JNI_FALSE);
        case JavaType::Int: return JavaValue::ofInt(v.i);
        case JavaType::String: return JavaValue::ofString(textOf(env, static_cast<jstring>(v.l)));
        case JavaType::Object: return JavaValue::ofObject(wrapLocal(env, v.l));
    }
    return {};
}

}  // namespace

// Returns the one runtime, storing any options given. They take effect only until the VM is up:
// after a start with a.jar, asking for b.jar logs a warning and a.jar stays. A call with empty
// options just fetches the runtime.
JvmJavaRuntime& JvmJavaRuntime::instance(const Options& options) {
    static JvmJavaRuntime runtime;
    std::lock_guard<std::mutex> lock(runtime.mutex_);
    if (!options.classPath.empty() || !options.vmOptions.empty()) {
        if (!vmState().vm.load()) {
            runtime.options_ = options;
        } else if (options.classPath != runtime.options_.classPath) {
            Log::warning("Java bridge: the JVM is running with the class path " + vmState().classPath +
                         "; ignoring " + options.classPath);
        }
    }
    return runtime;
}

JvmJavaRuntime::Options JvmJavaRuntime::options() {
    std::lock_guard<std::mutex> lock(mutex_);
    return options_;
}

void JvmJavaRuntime::start() {
    attachedEnv([this] { return options(); });
}

// Starts the VM if needed, because only then is it known whether the native method was registered.
bool JvmJavaRuntime::receivesMessages() {
    start();
    return vmState().nativesRegistered;
}

// Accepts both spellings of a name: java/util/List becomes java.util.List for messages and the
// wrapper, then java/util/List again for FindClass. The class reference returned is global and
// outlives the frame.
JavaClassRef JvmJavaRuntime::findClass(const std::string& name) {
    JNIEnv* env = attachedEnv([this] { return options(); });
    LocalFrame frame(env);
    const std::string className = dotted(name);
    if (className.empty() || className.find('\0') != std::string::npos)
        throw JavaException("java.lang.ClassNotFoundException", className);
    jclass local = env->FindClass(slashed(className).c_str());
    if (!local) {
        try {
            rethrowPending(env);
        } catch (const JavaException& e) {
            // FindClass reports a missing class as NoClassDefFoundError; a class whose static
            // initialiser failed keeps its own error.
            if (e.javaClass() != "java.lang.NoClassDefFoundError" && e.javaClass() != "java.lang.ClassNotFoundException")
                throw;
        }
        throw JavaException("java.lang.ClassNotFoundException", className);
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    if (!global) throw internalError("no room for a global reference");
    return std::make_shared<JvmClass>(global, className);
}

JavaValue JvmJavaRuntime::callStatic(JavaClass& cls, const std::string& method, JavaType result,
                                     std::span<const JavaValue> args) {
    auto* c = dynamic_cast<JvmClass*>(&cls);
    if (!c) throw JavaException("java.lang.IllegalArgumentException", "a class of another Java runtime");
    JNIEnv* env = attachedEnv([this] { return options(); });
    // Each string argument takes one local reference, and the extra eight leave room for the
    // result and for reading an exception: three arguments ask for 11.
    LocalFrame frame(env, static_cast<jint>(args.size()) + 8);
    const std::string signature = jniSignature(args, result);
    const jmethodID id = c->staticMethod(env, method, signature);
    const std::vector<jvalue> a = toJni(env, args);
    jvalue v{};
    // JNI has one call function per kind of result, and v holds the answer in the matching member.
    // String and Object share a case because both come back as a reference; readResult tells them
    // apart.
    switch (result) {
        case JavaType::Void: env->CallStaticVoidMethodA(c->ref, id, a.data()); break;
        case JavaType::Boolean: v.z = env->CallStaticBooleanMethodA(c->ref, id, a.data()); break;
        case JavaType::Int: v.i = env->CallStaticIntMethodA(c->ref, id, a.data()); break;
        case JavaType::String:
        case JavaType::Object: v.l = env->CallStaticObjectMethodA(c->ref, id, a.data()); break;
    }
    return readResult(env, result, v);
}

// Gives a Java string as an object reference, where a String result of a call would be copied into
// C++ text.
JavaObjectRef JvmJavaRuntime::newString(const std::string& text) {
    JNIEnv* env = attachedEnv([this] { return options(); });
    LocalFrame frame(env);
    jstring s = newJavaString(env, text);
    if (!s) {
        rethrowPending(env);
        throw internalError("cannot make a Java string");
    }
    return wrapLocal(env, s, "java.lang.String");
}

JavaObjectRef JvmJavaRuntime::newObject(const std::string& className) {
    // findClass has closed its own local frame by now; cls holds the global reference that keeps
    // the class usable here.
    const JavaClassRef cls = findClass(className);
    auto& c = static_cast<JvmClass&>(*cls);
    JNIEnv* env = attachedEnv([this] { return options(); });
    LocalFrame frame(env);
    jmethodID init = env->GetMethodID(c.ref, "<init>", "()V");
    if (!init) {
        rethrowPending(env);
        throw JavaException("java.lang.NoSuchMethodError", "<init>");
    }
    jobject o = env->NewObject(c.ref, init);
    // The constructor may have thrown, and NewObject itself throws for an abstract class; both end
    // here.
    rethrowPending(env);
    if (!o) throw internalError("cannot make a " + c.name());
    return wrapLocal(env, o, c.name());
}

// Finds an instance method by name and JNI signature, and gathers the classes that callMethod
// needs to check its arguments. Lookup starts at the object's actual class, so inherited methods
// are found too.
JavaMethodRef JvmJavaRuntime::findMethod(const JavaObject& object, const std::string& name,
                                         const std::string& signature) {
    const auto* o = dynamic_cast<const JvmObject*>(&object);
    if (!o) throw foreignObject();
    const std::vector<std::string> codes = jniParameterCodes(signature);
    auto m = std::make_shared<JvmMethod>();
    m->name_ = name;
    m->signature_ = signature;
    m->result = javaTypeOfCode(jniReturnCode(signature));
    for (const std::string& code : codes) javaTypeOfCode(code);
    if (name.empty() || name.find('\0') != std::string::npos) throw JavaException("java.lang.NoSuchMethodError", name);
    JNIEnv* env = attachedEnv([this] { return options(); });
    LocalFrame frame(env, static_cast<jint>(codes.size()) + 8);
    jclass c = env->GetObjectClass(o->ref);
    m->id = env->GetMethodID(c, name.c_str(), signature.c_str());
    if (!m->id) {
        rethrowPending(env);
        throw JavaException("java.lang.NoSuchMethodError", name + signature);
    }
    m->owner = static_cast<jclass>(env->NewGlobalRef(c));
    for (const std::string& code : codes) {
        jclass p = nullptr;
        // FindClass wants a plain class without its wrapping: "Ljava/util/List;" has 16
        // characters, and substr(1, 14) leaves "java/util/List". An array code such as "[I" is
        // passed whole in the branch below.
        if (code[0] == 'L' && code != "Ljava/lang/Object;" && code != "Ljava/lang/String;") {
            jclass local = env->FindClass(code.substr(1, code.size() - 2).c_str());
            if (!local) rethrowPending(env);
            p = static_cast<jclass>(env->NewGlobalRef(local));
        } else if (code[0] == '[') {
            jclass local = env->FindClass(code.c_str());
            if (!local) rethrowPending(env);
            p = static_cast<jclass>(env->NewGlobalRef(local));
        }
        // One entry is pushed for each parameter, null where there is no class to check, so that
        // index i here matches argument i in callMethod.
        m->parameterClasses.push_back(p);
    }
    return m;
}

JavaValue JvmJavaRuntime::callMethod(JavaObject& object, const JavaMethod& method, std::span<const JavaValue> args) {
    const auto* o = dynamic_cast<const JvmObject*>(&object);
    const auto* m = dynamic_cast<const JvmMethod*>(&method);
    if (!o || !m) throw foreignObject();
    checkArguments(m->signature(), args);
    JNIEnv* env = attachedEnv([this] { return options(); });
    LocalFrame frame(env, static_cast<jint>(args.size()) + 8);
    // JNI does not check that the object and the arguments are of the classes the method expects.
    if (!env->IsInstanceOf(o->ref, m->owner))
        throw JavaException("java.lang.IllegalArgumentException",
                            m->name() + " is not a method of " + object.className());
    const std::vector<jvalue> a = toJni(env, args);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Only object arguments are checked here, and null is skipped because it fits every
        // reference type.
        if (args[i].type != JavaType::Object || !a[i].l) continue;
        const bool isString = env->IsInstanceOf(a[i].l, vmState().stringClass);
        // With no recorded class, the parameter takes any object unless it is declared as String:
        // for "(Ljava/lang/String;)V" a java.lang.Integer object is refused and a java.lang.String
        // object passes.
        const bool fits = m->parameterClasses[i] ? env->IsInstanceOf(a[i].l, m->parameterClasses[i])
                                                 : (jniParameterCodes(m->signature())[i] != "Ljava/lang/String;" || isString);
        if (!fits)
            throw JavaException("java.lang.IllegalArgumentException",
                                "argument " + std::to_string(i + 1) + " does not fit " + m->signature());
    }
    jvalue v{};
    switch (m->result) {
        case JavaType::Void: env->CallVoidMethodA(o->ref, m->id, a.data()); break;
        case JavaType::Boolean: v.z = env->CallBooleanMethodA(o->ref, m->id, a.data()); break;
        case JavaType::Int: v.i = env->CallIntMethodA(o->ref, m->id, a.data()); break;
        case JavaType::String:
        case JavaType::Object: v.l = env->CallObjectMethodA(o->ref, m->id, a.data()); break;
    }
    return readResult(env, m->result, v);
}

// The text of a Java string is read directly; for other objects toString() runs, and what it
// throws reaches the caller as a JavaException. A toString() that returns null gives "null".
std::string JvmJavaRuntime::stringOf(JavaObject& object) {
    const auto* o = dynamic_cast<const JvmObject*>(&object);
    if (!o) throw foreignObject();
    JNIEnv* env = attachedEnv([this] { return options(); });
    LocalFrame frame(env);
    if (env->IsInstanceOf(o->ref, vmState().stringClass)) return textOf(env, static_cast<jstring>(o->ref));
    auto s = static_cast<jstring>(env->CallObjectMethod(o->ref, vmState().objectToString));
    rethrowPending(env);
    return s ? textOf(env, s) : "null";
}

// Replaces the sink; an empty one is stored as null, so that deliver drops messages. A delivery
// that has already copied the old sink may still call it after this returns.
void JvmJavaRuntime::setMessageSink(JavaMessageSink sink) {
    auto shared = sink ? std::make_shared<const JavaMessageSink>(std::move(sink)) : nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    sink_ = std::move(shared);
}

// Runs on the Java thread that sent the message. The sink is copied under the lock and called
// outside it, so the sink may itself use this runtime or replace itself, and the copy keeps it
// alive until the call ends.
void JvmJavaRuntime::deliver(const std::string& object, const std::string& method, const std::string& argument) {
    std::shared_ptr<const JavaMessageSink> sink;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sink = sink_;
    }
    if (!sink) {
        Log::warning("Java bridge: no message sink, dropped " + method + " for " + object);
        return;
    }
    (*sink)(object, method, argument);
}

}  // namespace bs
