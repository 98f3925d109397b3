/*
 * Checks how C++ values are described to Java. JNI signatures are built from JavaValue arguments,
 * split back into codes, mapped to a JavaType and matched against arguments, with bad input ending
 * in a JavaException. A further test takes text from UTF-8 to UTF-16 and back, where broken input
 * turns into U+FFFD instead of an error. The tests share no state.
 */
#include <gtest/gtest.h>

#include "platform/java/JavaRuntime.h"
#include "platform/java/JavaText.h"

namespace bs {
namespace {

// A class name picked by the test is all these checks need from an object. className returns a
// reference, so the string has to live in the object.
class NamedObject : public JavaObject {
public:
    explicit NamedObject(std::string n) : name(std::move(n)) {}
    const std::string& className() const override { return name; }
    std::string name;
};

JavaValue object(const std::string& cls) { return JavaValue::ofObject(std::make_shared<NamedObject>(cls)); }

TEST(JniSignature, FromArgumentsAndResult) {
    EXPECT_EQ(jniSignature({}, JavaType::Void), "()V");
    const std::vector<JavaValue> args{JavaValue::ofBoolean(true), JavaValue::ofInt(1), JavaValue::ofString("s"),
                                      object("java.util.HashMap"), JavaValue::ofObject(nullptr), object("[I")};
    EXPECT_EQ(jniSignature(args, JavaType::Int), "(ZILjava/lang/String;Ljava/util/HashMap;Ljava/lang/Object;[I)I");
    EXPECT_EQ(jniSignature({}, JavaType::String), "()Ljava/lang/String;");
    EXPECT_EQ(jniSignature({}, JavaType::Object), "()Ljava/lang/Object;");
}

TEST(JniSignature, ParameterAndReturnCodes) {
    EXPECT_EQ(jniParameterCodes("(ILjava/lang/String;[I[[Ljava/lang/Object;J)V"),
              (std::vector<std::string>{"I", "Ljava/lang/String;", "[I", "[[Ljava/lang/Object;", "J"}));
    EXPECT_TRUE(jniParameterCodes("()Z").empty());
    EXPECT_EQ(jniReturnCode("(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;"), "Ljava/lang/Object;");
    EXPECT_EQ(jniReturnCode("()[Ljava/lang/String;"), "[Ljava/lang/String;");
    // The return part is checked too, although only parameters are asked for: "()" lacks a return
    // code, "(I)[" has an array without an element, "()VV" has text left over. In "(V)V" void
    // stands as a parameter.
    for (const char* bad : {"", "I", "(", "()", "(L;)V", "(Q)V", "()VV", "(Ljava/lang/String)V", "(I)[", "()Lx;y",
                            "(V)V"}) {
        SCOPED_TRACE(bad);
        // Catching by hand, unlike EXPECT_THROW, lets the test check which Java class the
        // exception carries.
        try {
            jniParameterCodes(bad);
            ADD_FAILURE() << "accepted";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), "java.lang.IllegalArgumentException");
        }
    }
}

TEST(JniSignature, TypesTheBridgeCarries) {
    const std::vector<std::pair<std::string, JavaType>> carried = {
        {"V", JavaType::Void}, {"Z", JavaType::Boolean}, {"I", JavaType::Int},
        {"Ljava/lang/String;", JavaType::String}, {"Ljava/util/HashMap;", JavaType::Object}, {"[I", JavaType::Object}};
    for (const auto& [code, type] : carried) EXPECT_EQ(javaTypeOfCode(code), type) << code;
    // J is a valid parameter code in the parser test above, yet it has no JavaType here, so
    // parsing a signature does not mean its values can be passed.
    for (const char* code : {"J", "F", "D", "B", "C", "S", ""}) EXPECT_THROW(javaTypeOfCode(code), JavaException) << code;
}

TEST(JniSignature, ArgumentsMustFitTheParameters) {
    struct Case {
        const char* signature;
        std::vector<JavaValue> args;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"(ZI)V", {JavaValue::ofBoolean(false), JavaValue::ofInt(0)}, true},
        {"(ZI)V", {JavaValue::ofInt(0), JavaValue::ofBoolean(false)}, false},
        {"(ZI)V", {JavaValue::ofBoolean(false)}, false},
        {"(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;", {JavaValue::ofString("k"), object("java.util.HashMap")}, true},
        {"(Ljava/lang/String;)V", {object("java.lang.String")}, true},
        {"(Ljava/lang/String;)V", {JavaValue::ofObject(nullptr)}, true},
        {"(Ljava/lang/String;)V", {object("java.util.HashMap")}, false},
        {"(Ljava/util/HashMap;)V", {JavaValue::ofString("not a map")}, false},
        {"(Ljava/lang/CharSequence;)V", {JavaValue::ofString("text")}, true},
        {"(I)V", {JavaValue{}}, false},
        {"(J)V", {JavaValue::ofInt(1)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        if (c.fits) {
            EXPECT_NO_THROW(checkArguments(c.signature, c.args));
        } else {
            EXPECT_THROW(checkArguments(c.signature, c.args), JavaException);
        }
    }
}

TEST(JavaText, ConvertsThroughUtf16AndRepairsBadInput) {
    struct Case {
        const char* label;
        std::string utf8;
        std::u16string utf16;
        std::string back;
    };
    // Each bad byte yields its own U+FFFD, so the two bytes of the truncated sequence give two.
    // For the pair, U+1F600 less 0x10000 is 0xF600, whose upper and lower ten bits give D83D and
    // DE00. Explicit lengths keep the text after a NUL.
    const std::vector<Case> cases = {
        {"ascii and NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {"two and three bytes", "é€", u"é€", "é€"},
        {"four bytes become a surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {"a real U+FFFD stays", "\xEF\xBF\xBD", u"\xFFFD", "\xEF\xBF\xBD"},
        {"stray continuation byte", "a\x80z", u"a\xFFFDz", "a\xEF\xBF\xBDz"},
        {"truncated sequence", "\xE2\x82", u"\xFFFD\xFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong slash", "\xC0\xAF", u"\xFFFD\xFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(utf16FromUtf8(c.utf8), c.utf16);
        EXPECT_EQ(utf8FromUtf16(c.utf16), c.back);
        EXPECT_EQ(javaNormalizedUtf8(c.utf8), c.back);
        // Valid means that repair changes nothing, so a genuine U+FFFD in the input still counts
        // as valid.
        EXPECT_EQ(isValidUtf8(c.utf8), c.utf8 == c.back);
    }
    // Unpaired surrogates coming from Java.
    EXPECT_EQ(utf8FromUtf16(std::u16string(u"x\xD800")), "x\xEF\xBF\xBD");
    EXPECT_EQ(utf8FromUtf16(std::u16string(u"\xDC00y")), "\xEF\xBF\xBDy");
}

}  // namespace
}  // namespace bs
