/*
 * Answers the Java bridge's calls with plain C++ objects: classes live in a map by dotted name,
 * and strings and maps are small objects that run their methods by comparing a key made of name
 * and signature. A static call builds its signature from the arguments and looks up the registered
 * function; an instance call goes through a handle from findMethod, which has already checked that
 * the object answers that key. Both paths end in asResult, which fits the answer to the requested
 * type, inside guardedCall, which turns C++ exceptions into JavaException. Messages from plugins
 * take a separate path through a sink guarded by its own mutex.
 */
#include "platform/java/InProcessJavaRuntime.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/java/JavaText.h"

namespace bs {
namespace {

// className() hands out references to these two strings, so they have to outlive the objects;
// newObject() also compares against them.
const std::string kStringClass = "java.lang.String";
const std::string kMapClass = "java.util.HashMap";

// The built-in objects answer their instance methods by name + signature.
class InProcessObject : public JavaObject {
public:
    // invoke() does not check its key, so each key accepted here needs a branch there; the last
    // branch of each invoke() takes whatever key is left.
    virtual bool hasMethod(const std::string& key) const = 0;
    virtual JavaValue invoke(const std::string& key, std::span<const JavaValue> args) = 0;
    virtual std::string toString() const = 0;
};

class StringObject : public InProcessObject {
public:
    explicit StringObject(std::string text) : text(std::move(text)) {}
    const std::string& className() const override { return kStringClass; }
    bool hasMethod(const std::string& key) const override {
        return key == "length()I" || key == "isEmpty()Z" || key == "toString()Ljava/lang/String;" ||
               key == "equals(Ljava/lang/Object;)Z";
    }
    JavaValue invoke(const std::string& key, std::span<const JavaValue> args) override;
    std::string toString() const override { return text; }

    std::string text;
};

class MapObject : public InProcessObject {
public:
    const std::string& className() const override { return kMapClass; }
    bool hasMethod(const std::string& key) const override {
        return key == "put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;" ||
               key == "get(Ljava/lang/Object;)Ljava/lang/Object;" || key == "containsKey(Ljava/lang/Object;)Z" ||
               key == "size()I" || key == "isEmpty()Z" || key == "toString()Ljava/lang/String;";
    }
    JavaValue invoke(const std::string& key, std::span<const JavaValue> args) override;
    // Entries appear in insertion order, with nested objects written by their own toString(): keys
    // a and b with values 1 and null give "{a=1, b=null}".
    std::string toString() const override {
        std::string out = "{";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i) out += ", ";
            out += InProcessJavaRuntime::textOf(entries[i].first.get());
            out += '=';
            out += InProcessJavaRuntime::textOf(entries[i].second.get());
        }
        return out + "}";
    }

    // A list searched from the front, not a hash table: this is what keeps insertion order, at the
    // price of a lookup that grows with the number of entries.
    std::vector<std::pair<JavaObjectRef, JavaObjectRef>> entries;
};

// The handle findMethod() returns. It remembers the class it was looked up on, so that
// callMethod() can refuse it for an object of another class, and works out the key and result type
// once for repeated calls.
class InProcessMethod : public JavaMethod {
public:
    InProcessMethod(std::string className, std::string name, std::string signature)
        : className_(std::move(className)), name_(std::move(name)), signature_(std::move(signature)),
          key_(name_ + signature_), result_(javaTypeOfCode(jniReturnCode(signature_))) {}
    const std::string& name() const override { return name_; }
    const std::string& signature() const override { return signature_; }
    const std::string& className() const { return className_; }
    const std::string& key() const { return key_; }
    JavaType result() const { return result_; }

private:
    // The declaration order matters: key_ and result_ are initialized from name_ and signature_,
    // since the constructor's parameters have been moved from by then.
    std::string className_, name_, signature_, key_;
    JavaType result_;
};

JavaException foreignObject() {
    return JavaException("java.lang.IllegalArgumentException", "an object of another Java runtime");
}

// An argument for an Object parameter: Strings become java.lang.String objects.
JavaObjectRef asObject(const JavaValue& v) {
    if (v.type == JavaType::String) return std::make_shared<StringObject>(javaNormalizedUtf8(v.string));
    // A null object passes through as a Java null; only a non-null object from elsewhere is
    // refused, as the casts in this file could not read it.
    if (v.object && !dynamic_cast<const InProcessObject*>(v.object.get())) throw foreignObject();
    return v.object;
}

bool javaEquals(const JavaObjectRef& a, const JavaObjectRef& b) {
    // Covers the same object and two nulls. Other than strings, which compare by text, objects are
    // equal by identity alone, so two separate empty maps are different keys.
    if (a == b) return true;
    const auto* sa = dynamic_cast<const StringObject*>(a.get());
    const auto* sb = dynamic_cast<const StringObject*>(b.get());
    return sa && sb && sa->text == sb->text;
}

JavaValue StringObject::invoke(const std::string& key, std::span<const JavaValue> args) {
    // Java counts UTF-16 units, not bytes: "é" takes two bytes in UTF-8 but has length 1, and a
    // character beyond U+FFFF has length 2.
    if (key == "length()I") return JavaValue::ofInt(static_cast<std::int32_t>(utf16FromUtf8(text).size()));
    if (key == "isEmpty()Z") return JavaValue::ofBoolean(text.empty());
    if (key == "toString()Ljava/lang/String;") return JavaValue::ofString(text);
    // What remains is equals(). args[0] exists because callMethod() has checked the argument count
    // against the signature.
    const JavaObjectRef other = asObject(args[0]);
    const auto* s = dynamic_cast<const StringObject*>(other.get());
    return JavaValue::ofBoolean(s && s->text == text);
}

JavaValue MapObject::invoke(const std::string& key, std::span<const JavaValue> args) {
    if (key == "size()I") return JavaValue::ofInt(static_cast<std::int32_t>(entries.size()));
    if (key == "isEmpty()Z") return JavaValue::ofBoolean(entries.empty());
    if (key == "toString()Ljava/lang/String;") return JavaValue::ofString(toString());
    // The three methods left, put, get and containsKey, all start by finding the key. A String
    // argument becomes a new object here, so the search has to compare text and not pointers.
    const JavaObjectRef k = asObject(args[0]);
    auto it = entries.begin();
    while (it != entries.end() && !javaEquals(it->first, k)) ++it;
    // The first letter is enough to tell the remaining keys apart: p for put, g for get, otherwise
    // containsKey.
    if (key[0] == 'p') {
        JavaObjectRef v = asObject(args[1]);
        if (it == entries.end()) {
            entries.emplace_back(k, std::move(v));
            return JavaValue::ofObject(nullptr);
        }
        // Replacing a value keeps the entry's key and place, and the swap leaves the old value in
        // v to return. After a=1 and b=2, putting a=3 returns 1 and the order stays a, b.
        std::swap(it->second, v);
        return JavaValue::ofObject(std::move(v));
    }
    if (key[0] == 'g') return JavaValue::ofObject(it == entries.end() ? nullptr : it->second);
    return JavaValue::ofBoolean(it != entries.end());
}

// What a static method of a C++ class answered, as the caller asked for it.
JavaValue asResult(JavaValue v, JavaType want, const std::string& where) {
    // A caller that wants nothing gets an empty value, whatever the function returned.
    if (want == JavaType::Void) return {};
    if (v.type == want) {
        if (want == JavaType::String) v.string = javaNormalizedUtf8(v.string);
        if (want == JavaType::Object && v.object && !dynamic_cast<const InProcessObject*>(v.object.get()))
            throw foreignObject();
        return v;
    }
    // A registered function may answer a String either as a value or as an object. A null object
    // reads as empty text; an object that is not a string falls through to the ClassCastException.
    if (want == JavaType::String && v.type == JavaType::Object) {
        if (!v.object) return JavaValue::ofString("");
        if (const auto* s = dynamic_cast<const StringObject*>(v.object.get())) return JavaValue::ofString(s->text);
    }
    if (want == JavaType::Object && v.type == JavaType::String) return JavaValue::ofObject(asObject(v));
    throw JavaException("java.lang.ClassCastException", where + " answered a value of another type");
}

// Runs f and lets nothing but JavaException out.
template <class F>
JavaValue guardedCall(F&& f) {
    try {
        return f();
    } catch (const JavaException&) {
        // This handler has to come first: JavaException is itself a std::exception, and the next
        // one would replace its Java class with java.lang.RuntimeException.
        throw;
    } catch (const std::exception& e) {
        throw JavaException("java.lang.RuntimeException", e.what());
    } catch (...) {
        throw JavaException("java.lang.RuntimeException", "unknown C++ exception");
    }
}

// Accepts the JNI spelling too, so "java/util/HashMap" and "java.util.HashMap" reach the same
// class.
std::string dotted(std::string name) {
    for (char& c : name)
        if (c == '/') c = '.';
    return name;
}

}  // namespace

InProcessJavaRuntime::InProcessJavaRuntime() {
    defineClass(kStringClass);
    defineClass(kMapClass);
}

InProcessJavaRuntime::~InProcessJavaRuntime() = default;

InProcessJavaClass& InProcessJavaRuntime::defineClass(std::string name) {
    name = dotted(std::move(name));
    // The slot holds a shared_ptr, so a returned reference stays valid as more classes are added,
    // and defining a name twice gives back the same class with its methods.
    auto& slot = classes_[name];
    if (!slot) slot = std::make_shared<InProcessJavaClass>(name);
    return *slot;
}

JavaClassRef InProcessJavaRuntime::findClass(const std::string& name) {
    const auto it = classes_.find(dotted(name));
    if (it == classes_.end()) throw JavaException("java.lang.ClassNotFoundException", dotted(name));
    return it->second;
}

JavaValue InProcessJavaRuntime::callStatic(JavaClass& cls, const std::string& method, JavaType result,
                                           std::span<const JavaValue> args) {
    auto* c = dynamic_cast<InProcessJavaClass*>(&cls);
    if (!c) throw JavaException("java.lang.IllegalArgumentException", "a class of another Java runtime");
    // Checked before the signature is built, because that uses just the class name: another
    // runtime's java.util.HashMap would otherwise match a method and reach its function.
    for (const JavaValue& a : args)
        if (a.type == JavaType::Object && a.object && !dynamic_cast<const InProcessObject*>(a.object.get()))
            throw foreignObject();
    // The lookup is exact. A map argument gives "Ljava/util/HashMap;", so a method registered with
    // "Ljava/lang/Object;" is not found for it, while a null object gives "Ljava/lang/Object;".
    const std::string signature = jniSignature(args, result);
    const InProcessJavaClass::StaticMethod* fn = c->staticMethod(method, signature);
    if (!fn) throw JavaException("java.lang.NoSuchMethodError", "static " + c->name() + "." + method + signature);
    const std::string where = c->name() + "." + method;
    for (const JavaValue& a : args) {
        if (a.type == JavaType::String && !isValidUtf8(a.string)) {
            // Java would only ever see the repaired text.
            std::vector<JavaValue> repaired(args.begin(), args.end());
            // One bad string is enough to copy the whole list, since the caller's arguments are
            // const; the copy lives until the call returns. With valid strings the arguments are
            // passed on uncopied.
            for (JavaValue& r : repaired)
                if (r.type == JavaType::String) r.string = javaNormalizedUtf8(r.string);
            return guardedCall([&] { return asResult((*fn)(repaired), result, where); });
        }
    }
    return guardedCall([&] { return asResult((*fn)(args), result, where); });
}

JavaObjectRef InProcessJavaRuntime::newString(const std::string& text) {
    return std::make_shared<StringObject>(javaNormalizedUtf8(text));
}

JavaObjectRef InProcessJavaRuntime::newObject(const std::string& className) {
    const std::string name = dotted(className);
    if (name == kMapClass) return std::make_shared<MapObject>();
    if (name == kStringClass) return std::make_shared<StringObject>("");
    // A class that is not defined and one that is defined but cannot be constructed here give
    // different Java errors.
    if (!classes_.count(name)) throw JavaException("java.lang.ClassNotFoundException", name);
    throw JavaException("java.lang.NoSuchMethodError", name + ".<init>()V");
}

JavaMethodRef InProcessJavaRuntime::findMethod(const JavaObject& object, const std::string& name,
                                               const std::string& signature) {
    const auto* o = dynamic_cast<const InProcessObject*>(&object);
    if (!o) throw foreignObject();
    // The results are dropped; the calls reject types the bridge does not carry, so a long
    // parameter "J" gives IllegalArgumentException and not NoSuchMethodError.
    for (const std::string& code : jniParameterCodes(signature)) javaTypeOfCode(code);
    javaTypeOfCode(jniReturnCode(signature));
    if (!o->hasMethod(name + signature))
        throw JavaException("java.lang.NoSuchMethodError", object.className() + "." + name + signature);
    return std::make_shared<InProcessMethod>(object.className(), name, signature);
}

JavaValue InProcessJavaRuntime::callMethod(JavaObject& object, const JavaMethod& method,
                                           std::span<const JavaValue> args) {
    auto* o = dynamic_cast<InProcessObject*>(&object);
    const auto* m = dynamic_cast<const InProcessMethod*>(&method);
    if (!o || !m) throw foreignObject();
    // The key alone would not tell: both built-in classes have "isEmpty()Z", yet a handle belongs
    // to the class it came from.
    if (m->className() != object.className())
        throw JavaException("java.lang.IllegalArgumentException",
                            m->name() + " is a method of " + m->className() + ", not of " + object.className());
    // Has to run before invoke(), which reads args[0] and args[1] without looking at the size.
    checkArguments(m->signature(), args);
    return guardedCall([&] { return asResult(o->invoke(m->key(), args), m->result(), m->name()); });
}

std::string InProcessJavaRuntime::stringOf(JavaObject& object) {
    if (!dynamic_cast<const InProcessObject*>(&object)) throw foreignObject();
    return textOf(&object);
}

void InProcessJavaRuntime::setMessageSink(JavaMessageSink sink) {
    // An empty function is stored as a null pointer, which is what post() tests for.
    auto shared = sink ? std::make_shared<const JavaMessageSink>(std::move(sink)) : nullptr;
    std::lock_guard<std::mutex> lock(sinkMutex_);
    sink_ = std::move(shared);
}

void InProcessJavaRuntime::post(const std::string& object, const std::string& method, const std::string& argument) {
    std::shared_ptr<const JavaMessageSink> sink;
    {
        // The lock covers just the copy of the pointer. The sink then runs unlocked, so it may
        // call setMessageSink() itself, and the copy keeps it alive if another thread replaces it
        // meanwhile.
        std::lock_guard<std::mutex> lock(sinkMutex_);
        sink = sink_;
    }
    if (!sink) {
        Log::warning("Java bridge: no message sink, dropped " + method + " for " + object);
        return;
    }
    (*sink)(javaNormalizedUtf8(object), javaNormalizedUtf8(method), javaNormalizedUtf8(argument));
}

std::string InProcessJavaRuntime::textOf(const JavaValue& value) {
    if (value.type == JavaType::String) return value.string;
    if (value.type == JavaType::Object) return textOf(value.object.get());
    if (value.type == JavaType::Boolean) return value.boolean ? "true" : "false";
    if (value.type == JavaType::Int) return std::to_string(value.integer);
    // Void is the one type left, and it has no text.
    return "";
}

std::string InProcessJavaRuntime::textOf(const JavaObject* object) {
    if (!object) return "null";
    if (const auto* o = dynamic_cast<const InProcessObject*>(object)) return o->toString();
    // An object of another runtime has no toString() to call here, so its class name and address
    // stand in for it.
    char address[32];
    std::snprintf(address, sizeof address, "@%zx", reinterpret_cast<std::size_t>(object));
    return object->className() + address;
}

std::vector<std::pair<std::string, std::string>> InProcessJavaRuntime::mapEntries(const JavaObject& map) {
    const auto* m = dynamic_cast<const MapObject*>(&map);
    if (!m) throw JavaException("java.lang.ClassCastException", map.className() + " is not a java.util.HashMap");
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(m->entries.size());
    // Keys and values are flattened to text, so a null value and the string "null" look the same
    // in the result.
    for (const auto& [k, v] : m->entries) out.emplace_back(textOf(k.get()), textOf(v.get()));
    return out;
}

}  // namespace bs
