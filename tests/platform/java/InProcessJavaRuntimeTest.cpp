/*
 * Tests the Java runtime that lives inside the process, with Java classes written in C++.
 * defineClass and addStatic register a lambda under a class name, a method name and a JNI
 * signature, and the call helper looks the class up and invokes the method. The tests cover what
 * such a class sees and does: the order of map entries, C++ exceptions turned into Java ones, and
 * the spelling of class names.
 */
#include <gtest/gtest.h>

#include "platform/java/InProcessJavaRuntime.h"

namespace bs {
namespace {

JavaValue call(InProcessJavaRuntime& rt, const std::string& cls, const std::string& method, JavaType result,
               std::vector<JavaValue> args = {}) {
    // What findClass returns lives until the whole expression ends, so it lasts through the call.
    return rt.callStatic(*rt.findClass(cls), method, result, args);
}

TEST(InProcessJavaRuntime, MapEntriesKeepInsertionOrderForPluginCode) {
    InProcessJavaRuntime rt;
    std::vector<std::pair<std::string, std::string>> seen;
    rt.defineClass("com/example/Plugin").addStatic("share", "(Ljava/lang/String;Ljava/util/HashMap;)V",
                                                   [&](std::span<const JavaValue> args) {
                                                       seen = InProcessJavaRuntime::mapEntries(*args[1].object);
                                                       // mapEntries has just filled seen afresh, so this
                                                       // pair comes after the map's own entries.
                                                       seen.emplace_back("network", InProcessJavaRuntime::textOf(args[0]));
                                                       return JavaValue{};
                                                   });
    const JavaObjectRef map = rt.newObject("java.util.HashMap");
    const JavaMethodRef put = rt.findMethod(*map, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    // The second put of z replaces 1 by 3 but keeps z in its first place, so the order stays z, a.
    for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{{"z", "1"}, {"a", "2"}, {"z", "3"}}) {
        const std::vector<JavaValue> args{JavaValue::ofString(k), JavaValue::ofString(v)};
        rt.callMethod(*map, *put, args);
    }
    // A null value stays in the map and is listed as the text null.
    const std::vector<JavaValue> nullValue{JavaValue::ofString("m"), JavaValue::ofObject(nullptr)};
    rt.callMethod(*map, *put, nullValue);
    call(rt, "com.example.Plugin", "share", JavaType::Void, {JavaValue::ofString("vk"), JavaValue::ofObject(map)});
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"z", "3"}, {"a", "2"}, {"m", "null"}, {"network", "vk"}}));
    EXPECT_EQ(rt.stringOf(*map), "{z=3, a=2, m=null}");
    EXPECT_THROW(InProcessJavaRuntime::mapEntries(*rt.newString("no map")), JavaException);
}

TEST(InProcessJavaRuntime, FailuresOfCppMethodsBecomeJavaExceptions) {
    InProcessJavaRuntime rt;
    InProcessJavaClass& cls = rt.defineClass("com.example.Failing");
    // A lambda that only throws would be deduced to return void, hence the written return type.
    cls.addStatic("java", "()V", [](std::span<const JavaValue>) -> JavaValue {
        throw JavaException("java.io.IOException", "disk");
    });
    cls.addStatic("std", "()V", [](std::span<const JavaValue>) -> JavaValue { throw std::out_of_range("index 7"); });
    cls.addStatic("other", "()V", [](std::span<const JavaValue>) -> JavaValue { throw 42; });
    // Declared to return an int, but answers a string. The call below asks for an int as declared,
    // so the lookup succeeds and the mismatch shows only in the result.
    cls.addStatic("wrongResult", "()I", [](std::span<const JavaValue>) { return JavaValue::ofString("7"); });
    struct Case {
        const char* method;
        JavaType result;
        std::string what;
    };
    for (const Case& c : std::vector<Case>{
             {"java", JavaType::Void, "java.io.IOException: disk"},
             {"std", JavaType::Void, "java.lang.RuntimeException: index 7"},
             {"other", JavaType::Void, "java.lang.RuntimeException: unknown C++ exception"},
             {"wrongResult", JavaType::Int, "java.lang.ClassCastException: com.example.Failing.wrongResult answered a value of another type"},
         }) {
        // Names the method in each failure message, since the cases share the same lines.
        SCOPED_TRACE(c.method);
        try {
            call(rt, "com.example.Failing", c.method, c.result);
            ADD_FAILURE() << "no exception";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.what(), c.what);
        }
    }
}

TEST(InProcessJavaRuntime, ClassesAreNamedWithDotsOrSlashes) {
    InProcessJavaRuntime rt;
    rt.defineClass("com/example/Slashed").addStatic("answer", "()I", [](std::span<const JavaValue>) {
        return JavaValue::ofInt(42);
    });
    EXPECT_EQ(rt.findClass("com.example.Slashed")->name(), "com.example.Slashed");
    EXPECT_EQ(call(rt, "com/example/Slashed", "answer", JavaType::Int).integer, 42);
    // The signature lacks its closing parenthesis and is refused on definition, before there is
    // any call.
    EXPECT_THROW(rt.defineClass("com.example.Bad").addStatic("x", "(", {}), JavaException);
    try {
        // The class exists and only its constructor is missing, so the error is NoSuchMethodError
        // and not ClassNotFoundException.
        rt.newObject("com.example.Slashed");
        ADD_FAILURE() << "constructed a class without a constructor";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.javaClass(), "java.lang.NoSuchMethodError");
    }
}

}  // namespace
}  // namespace bs
