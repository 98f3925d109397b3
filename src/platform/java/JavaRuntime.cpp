/*
 * Translates between JNI signature text and the bridge's own types, and holds the pointer to the
 * runtime in use. Signatures are built from arguments by jniSignature() and taken apart by
 * jniParameterCodes(), whose full parse also serves the other functions as the check for a
 * well-formed signature. checkArguments() joins the two sides by comparing each parsed code with
 * the value meant for it.
 */
#include "platform/java/JavaRuntime.h"

#include <atomic>

namespace bs {
namespace {

// Not an owner: whoever installs a runtime keeps it alive for as long as it is current.
std::atomic<JavaRuntime*> currentRuntime{nullptr};

JavaException badSignature(const std::string& signature) {
    return JavaException("java.lang.IllegalArgumentException", "malformed method signature \"" + signature + "\"");
}

// Reads one field type at s[i] ("Z", "Ljava/lang/String;", "[I", ...), advancing i.
std::string readTypeCode(const std::string& s, std::size_t& i) {
    // Remembers where the brackets began, so an array code comes back whole: "[[I" moves i from 0
    // to 3 and returns all three characters.
    const std::size_t start = i;
    while (i < s.size() && s[i] == '[') ++i;
    if (i >= s.size()) throw badSignature(s);
    const char c = s[i];
    if (c == 'L') {
        const std::size_t end = s.find(';', i);
        // Refuses a class code without its closing semicolon and one without a name, "L;".
        if (end == std::string::npos || end == i + 1) throw badSignature(s);
        i = end + 1;
    } else if (std::string_view("ZBCSIJFD").find(c) != std::string_view::npos) {
        ++i;
    } else {
        throw badSignature(s);
    }
    return s.substr(start, i - start);
}

}  // namespace

std::string jniTypeCode(JavaType type) {
    switch (type) {
        case JavaType::Void: return "V";
        case JavaType::Boolean: return "Z";
        case JavaType::Int: return "I";
        case JavaType::String: return "Ljava/lang/String;";
        case JavaType::Object: return "Ljava/lang/Object;";
    }
    return "V";
}

std::string jniTypeCode(const JavaValue& v) {
    // A null object has no class to ask, so it counts as java.lang.Object.
    if (v.type != JavaType::Object || !v.object) return jniTypeCode(v.type);
    std::string name = v.object->className();
    for (char& c : name)
        if (c == '.') c = '/';
    // Java's name for an array class is already a type code once its dots are slashes, so it gets
    // no L and semicolon.
    if (!name.empty() && name[0] == '[') return name;
    return "L" + name + ";";
}

std::string jniSignature(std::span<const JavaValue> args, JavaType returnType) {
    std::string s = "(";
    for (const JavaValue& a : args) s += jniTypeCode(a);
    s += ')';
    s += jniTypeCode(returnType);
    return s;
}

std::vector<std::string> jniParameterCodes(const std::string& signature) {
    if (signature.empty() || signature[0] != '(') throw badSignature(signature);
    std::vector<std::string> codes;
    std::size_t i = 1;
    while (i < signature.size() && signature[i] != ')') codes.push_back(readTypeCode(signature, i));
    if (i >= signature.size()) throw badSignature(signature);
    ++i;
    if (i >= signature.size()) throw badSignature(signature);
    // V is accepted here alone, as readTypeCode() refuses it; void can be a result but not a
    // parameter or an array element.
    if (signature[i] == 'V') {
        ++i;
    } else {
        readTypeCode(signature, i);
    }
    // Nothing may follow the result: "(I)V" ends with i at 4, its full length, while "(I)VZ"
    // throws.
    if (i != signature.size()) throw badSignature(signature);
    return codes;
}

std::string jniReturnCode(const std::string& signature) {
    // Called for its check, so that the search below has a closing parenthesis to find.
    jniParameterCodes(signature);
    return signature.substr(signature.find(')') + 1);
}

JavaType javaTypeOfCode(const std::string& code) {
    if (code == "V") return JavaType::Void;
    if (code == "Z") return JavaType::Boolean;
    if (code == "I") return JavaType::Int;
    if (code == "Ljava/lang/String;") return JavaType::String;
    if (!code.empty() && (code[0] == 'L' || code[0] == '[')) return JavaType::Object;
    throw JavaException("java.lang.IllegalArgumentException", "the bridge does not carry the Java type " + code);
}

void checkArguments(const std::string& signature, std::span<const JavaValue> args) {
    const std::vector<std::string> codes = jniParameterCodes(signature);
    if (codes.size() != args.size())
        throw JavaException("java.lang.IllegalArgumentException",
                            std::to_string(args.size()) + " arguments for " + signature);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string& code = codes[i];
        // Throws by itself for a parameter such as "J", whatever the argument is.
        const JavaType want = javaTypeOfCode(code);
        const JavaValue& a = args[i];
        bool fits = false;
        if (a.type == JavaType::String) {
            // Besides String, these are the types java.lang.String extends or implements, so text
            // may be passed for them.
            fits = want == JavaType::String || code == "Ljava/lang/Object;" || code == "Ljava/lang/CharSequence;" ||
                   code == "Ljava/lang/Comparable;" || code == "Ljava/io/Serializable;";
        } else if (a.type == JavaType::Object) {
            // Whether an object's class fits a class parameter is the runtime's to check; only a
            // String parameter can be decided here.
            fits = want == JavaType::Object ||
                   (want == JavaType::String && (!a.object || a.object->className() == "java.lang.String"));
        } else {
            // Boolean and Int have to match exactly, with no conversion between them. A Void value
            // fits nothing, since no parameter has that type.
            fits = want == a.type;
        }
        if (!fits)
            throw JavaException("java.lang.IllegalArgumentException",
                                "argument " + std::to_string(i + 1) + " does not fit " + codes[i] + " in " + signature);
    }
}

JavaRuntime* JavaRuntime::current() { return currentRuntime.load(); }
void JavaRuntime::setCurrent(JavaRuntime* runtime) { currentRuntime.store(runtime); }

}  // namespace bs
