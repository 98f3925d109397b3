/*
 * Runs one set of tests against each Java runtime that javaRuntimeKinds lists, so that all of them
 * keep the same rules. A test scripts the Java plugin with scriptResult, scriptThrow or
 * scriptMessage, calls it through the runtime, and checks the answer, the calls the plugin
 * recorded and the messages it sent to the sink. Scripts stay in force until resetPlugin, while
 * takeCalls hands over the recorded calls and empties the record. The fixture borrows its runtime
 * and does not own it, so TearDown has to put plugin and sink back.
 */
#include <gtest/gtest.h>

#include <thread>

#include "support/TestWorld.h"
#include "support/java/JavaTestPlugin.h"
#include "support/java/PluginMethodTable.h"

namespace bs::test {
namespace {

const std::string kEvent(kEventClass);
const std::string kGenerator(kEventGeneratorClass);

class JavaRuntimeTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override { rt = &testJavaRuntime(GetParam()); }
    void TearDown() override {
        // resetPlugin drops scripts and recorded calls but leaves the message sink in place, so
        // the sink is cleared separately. One left behind could receive the messages of a later
        // test.
        resetPlugin(*rt);
        rt->setMessageSink({});
    }

    // The types of args and result pick the method along with its name, so a wrong type fails the
    // lookup instead of being converted.
    JavaValue call(const std::string& cls, const std::string& method, JavaType result, std::vector<JavaValue> args = {}) {
        return rt->callStatic(*rt->findClass(cls), method, result, args);
    }

    JavaRuntime* rt = nullptr;
};

JavaValue str(std::string s) { return JavaValue::ofString(std::move(s)); }

// One call and its expected outcome. scripted is text that the plugin turns into the method's
// result type; recorded lists the arguments the plugin must report, in order.
struct TypedCase {
    const char* label;
    std::string cls;
    std::string method;
    JavaType result;
    std::vector<JavaValue> args;
    const char* scripted;  // null: the default result
    JavaValue expected;
    std::vector<RecordedArg> recorded;
};

TEST_P(JavaRuntimeTest, TypedCallsPassArgumentsAndReadResults) {
    // The lowest and highest int would show a narrowed value, and the calls with mixed argument
    // types would show swapped ones.
    const std::vector<TypedCase> cases = {
        {"boolean default", kEvent, "isInterstitialReady", JavaType::Boolean, {}, nullptr, JavaValue::ofBoolean(false), {}},
        {"boolean scripted", kEvent, "isCommercialInterstitialReady", JavaType::Boolean, {}, "true", JavaValue::ofBoolean(true), {}},
        {"int default", kEvent, "getBannerHeight", JavaType::Int, {}, nullptr, JavaValue::ofInt(0), {}},
        {"int lowest", kEvent, "getCurrentInterstitialDelay", JavaType::Int, {}, "-2147483648",
         JavaValue::ofInt(INT32_MIN), {}},
        {"int highest", kEvent, "timeAfterInterstitial", JavaType::Int, {}, "2147483647", JavaValue::ofInt(INT32_MAX), {}},
        {"string default", kEvent, "getTosUrl", JavaType::String, {}, nullptr, str(""), {}},
        {"string scripted", kEvent, "getPrivacyUrl", JavaType::String, {}, "https://example.org/p?a=1&b=2",
         str("https://example.org/p?a=1&b=2"), {}},
        {"int argument, boolean result", kEvent, "setInterstitialDelay", JavaType::Boolean, {JavaValue::ofInt(-7)}, "true",
         JavaValue::ofBoolean(true), {RecordedArg::integer(-7)}},
        {"boolean argument", kEvent, "setBannerVisible", JavaType::Void, {JavaValue::ofBoolean(true)}, nullptr, JavaValue{},
         {RecordedArg::boolean(true)}},
        {"two strings", kEvent, "addAdListener", JavaType::Boolean, {str("QuorEvents"), str("banner")}, nullptr,
         JavaValue::ofBoolean(false), {RecordedArg::string("QuorEvents"), RecordedArg::string("banner")}},
        {"string and int", kEvent, "startInternetChecking", JavaType::Void, {str("http://a"), JavaValue::ofInt(30)}, nullptr,
         JavaValue{}, {RecordedArg::string("http://a"), RecordedArg::integer(30)}},
        {"int before string", kGenerator, "generateStartSceneEvent", JavaType::Void, {JavaValue::ofInt(3), str("Game")},
         nullptr, JavaValue{}, {RecordedArg::integer(3), RecordedArg::string("Game")}},
        {"order of three", kGenerator, "generateLootConsumeEvent", JavaType::Void,
         {str("N"), str("T"), JavaValue::ofInt(5)}, nullptr, JavaValue{},
         {RecordedArg::string("N"), RecordedArg::string("T"), RecordedArg::integer(5)}},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.label);
        resetPlugin(*rt);
        // Without a script the plugin answers false, 0 or an empty string, depending on the result
        // type.
        if (c.scripted) scriptResult(*rt, c.cls, c.method, c.scripted);
        const JavaValue got = call(c.cls, c.method, c.result, c.args);
        // The payload fields are compared whatever the type is, so those that a result does not
        // use must keep their defaults.
        EXPECT_EQ(got.type, c.expected.type);
        EXPECT_EQ(got.boolean, c.expected.boolean);
        EXPECT_EQ(got.integer, c.expected.integer);
        EXPECT_EQ(got.string, c.expected.string);
        EXPECT_EQ(takeCalls(*rt), (std::vector<RecordedCall>{{c.cls, c.method, c.recorded}}));
    }
}

// The stand-in plugin answers every row of the method table with the row's exact signature.
TEST_P(JavaRuntimeTest, PluginHasEveryMethodOfTheTable) {
    for (const PluginMethod& m : pluginMethods()) {
        const std::string method(m.method), signature(m.signature);
        SCOPED_TRACE(method + signature);
        std::vector<JavaValue> args;
        std::vector<std::string> types;
        // Builds one sample argument per parameter code. For example, (ILjava/lang/String;)V gives
        // the values 1 and x and the types int and java.lang.String.
        for (const std::string& code : jniParameterCodes(signature)) {
            // The comma keeps both pushes under the one if; as two statements, the second would
            // run for every code and types would no longer match args.
            if (code == "Z") args.push_back(JavaValue::ofBoolean(true)), types.push_back("boolean");
            if (code == "I") args.push_back(JavaValue::ofInt(1)), types.push_back("int");
            if (code == "Ljava/lang/String;") args.push_back(str("x")), types.push_back("java.lang.String");
            if (code == "Ljava/util/HashMap;")
                args.push_back(JavaValue::ofObject(rt->newObject("java.util.HashMap"))), types.push_back("java.util.HashMap");
        }
        // A code that none of the ifs knows adds nothing and fails here, so a new parameter type
        // in the table needs an if of its own.
        ASSERT_EQ(args.size(), jniParameterCodes(signature).size());
        const JavaType result = javaTypeOfCode(jniReturnCode(signature));
        EXPECT_NO_THROW(call(std::string(m.cls), method, result, args));
        const std::vector<RecordedCall> calls = takeCalls(*rt);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].cls, m.cls);
        EXPECT_EQ(calls[0].method, method);
        // The plugin notes the Java type of what it received, which shows that each value arrived
        // as the type its signature names.
        std::vector<std::string> recordedTypes;
        for (const RecordedArg& a : calls[0].args) recordedTypes.push_back(a.javaType);
        EXPECT_EQ(recordedTypes, types);
    }
}

TEST_P(JavaRuntimeTest, MissingClassOrMethodThrowsTheJavaErrorAndTheNextCallWorks) {
    struct Case {
        const char* label;
        std::string cls, method;
        JavaType result;
        std::vector<JavaValue> args;
        std::string javaClass;
    };
    // The result type belongs to the lookup just as the arguments do, so asking isAdDisabled for
    // an int finds no method. The last name is 10 characters long; cut off at its NUL it would
    // read newScene, which exists, and the call would go through.
    const std::vector<Case> cases = {
        {"no such class", "com.kelvo.events.Missing", "newScene", JavaType::Void, {}, "java.lang.ClassNotFoundException"},
        {"slashes name the same missing class", "com/kelvo/Nothing", "newScene", JavaType::Void, {},
         "java.lang.ClassNotFoundException"},
        {"empty class name", "", "newScene", JavaType::Void, {}, "java.lang.ClassNotFoundException"},
        {"no such method", kEvent, "noSuchMethod", JavaType::Void, {}, "java.lang.NoSuchMethodError"},
        {"wrong argument type", kEvent, "setBannerVisible", JavaType::Void, {JavaValue::ofInt(1)},
         "java.lang.NoSuchMethodError"},
        {"wrong result type", kEvent, "isAdDisabled", JavaType::Int, {}, "java.lang.NoSuchMethodError"},
        {"missing argument", kEvent, "checkInternetAccess", JavaType::Void, {}, "java.lang.NoSuchMethodError"},
        {"name with NUL", kEvent, std::string("newScene\0x", 10), JavaType::Void, {}, "java.lang.NoSuchMethodError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            call(c.cls, c.method, c.result, c.args);
            ADD_FAILURE() << "no exception";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), c.javaClass);
        }
        // Under JNI a Java exception left pending spoils the calls after it, so each failure is
        // followed by a good call.
        EXPECT_NO_THROW(call(kEvent, "newScene", JavaType::Void));
    }
    const std::vector<RecordedCall> calls = takeCalls(*rt);
    EXPECT_EQ(calls.size(), cases.size()) << "only the good calls reach the plugin";
    for (const RecordedCall& c : calls) EXPECT_EQ(c.method, "newScene");
    try {
        // findClass reports a missing class by throwing, which is why the call helper can
        // dereference its answer directly.
        rt->findClass("com.kelvo.events.Missing");
        ADD_FAILURE() << "no exception";
    } catch (const JavaException& e) {
        EXPECT_STREQ(e.what(), "java.lang.ClassNotFoundException: com.kelvo.events.Missing");
    }
}

TEST_P(JavaRuntimeTest, JavaExceptionComesBackWithClassAndMessageAndNothingStaysPending) {
    // Text outside ASCII, so the exception's message has to pass through the same conversion as
    // other strings.
    const std::string message = "plugin broke: ошибка 😀";
    scriptThrow(*rt, kEvent, "getSocialNetworks", message);
    scriptResult(*rt, kEvent, "getBannerWidth", "not a number");
    // The two scripts are set once and must answer in each round, and an exception left pending by
    // one round would disturb the next.
    for (int round = 0; round < 3; ++round) {
        try {
            call(kEvent, "getSocialNetworks", JavaType::String);
            ADD_FAILURE() << "no exception";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), "java.lang.IllegalStateException");
            EXPECT_EQ(std::string(e.what()), "java.lang.IllegalStateException: " + message);
        }
        // An exception of Java's own making, from parsing the scripted text.
        try {
            call(kEvent, "getBannerWidth", JavaType::Int);
            ADD_FAILURE() << "no exception";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), "java.lang.NumberFormatException");
            EXPECT_STREQ(e.what(), "java.lang.NumberFormatException: For input string: \"not a number\"");
        }
        scriptResult(*rt, kEvent, "getEulaUrl", "still fine");
        EXPECT_EQ(call(kEvent, "getEulaUrl", JavaType::String).string, "still fine");
    }
    const std::vector<RecordedCall> calls = takeCalls(*rt);
    // Three rounds of three calls make 9. The plugin records a call before it throws or fails to
    // parse its script.
    ASSERT_EQ(calls.size(), 9u) << "a call that throws was still made";
    EXPECT_EQ(calls[0].method, "getSocialNetworks");
}

TEST_P(JavaRuntimeTest, StringsSurviveTheRoundTrip) {
    struct Case {
        const char* label;
        std::string sent, received;
    };
    // Java strings are UTF-16, and JNI's own UTF functions use modified UTF-8, which writes NUL
    // and characters outside the BMP differently from standard UTF-8; those cases would show a
    // mix-up. Bad input is replaced and not refused: the single byte FF becomes one U+FFFD, the
    // three bytes of an encoded surrogate become three. The NUL case states its length of 4, since
    // a bare literal would end at the first NUL.
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"ascii", "plain text", "plain text"},
        {"cyrillic and accents", "Привет, café", "Привет, café"},
        {"outside the BMP", "ship \xF0\x9F\x9A\xA2 and \xF0\x9D\x84\x9E", "ship \xF0\x9F\x9A\xA2 and \xF0\x9D\x84\x9E"},
        {"embedded NUL", std::string("a\0b\0", 4), std::string("a\0b\0", 4)},
        {"JSON specials", "\"quoted\" \\ back\n\ttab \x01", "\"quoted\" \\ back\n\ttab \x01"},
        {"invalid UTF-8 becomes U+FFFD", "bad\xFF!", "bad\xEF\xBF\xBD!"},
        {"lone surrogate encoded in UTF-8", "x\xED\xA0\x80y", "x\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDy"},
    };
    MessageCollector messages;
    rt->setMessageSink(messages.sink());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the scripts and calls of the case before, so that its message is not sent again.
        // The sink set above survives this, and messages gathers one message per case.
        resetPlugin(*rt);
        // Each text travels four ways: as an argument, as a result, as a String object of its own,
        // and as a message that carries it both as method name and as text.
        call(kGenerator, "generateButtonClickEvent", JavaType::Void, {str(c.sent)});
        EXPECT_EQ(takeCalls(*rt), (std::vector<RecordedCall>{{kGenerator, "generateButtonClickEvent", {RecordedArg::string(c.received)}}}));

        scriptResult(*rt, kEvent, "getRegisterText", c.sent);
        EXPECT_EQ(call(kEvent, "getRegisterText", JavaType::String).string, c.received);

        const JavaObjectRef s = rt->newString(c.sent);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->className(), "java.lang.String");
        EXPECT_EQ(rt->stringOf(*s), c.received);

        scriptMessage(*rt, "showPolicyContent", c.sent, c.sent);
        // The call names no receiving object, so the message goes to QuorEvents.
        call(kEvent, "showPolicyContent", JavaType::Void);
    }
    std::vector<PluginMessage> expected;
    for (const Case& c : cases) expected.push_back({"QuorEvents", c.received, c.received});
    EXPECT_EQ(messages.messages(), expected);
}

TEST_P(JavaRuntimeTest, HashMapPutGetAndEntriesReachThePlugin) {
    const JavaObjectRef map = rt->newObject("java.util.HashMap");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->className(), "java.util.HashMap");
    // Java erases the type parameters of HashMap, so put is found under Object and not under the
    // String type of the values passed to it.
    const JavaMethodRef put = rt->findMethod(*map, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    const JavaMethodRef get = rt->findMethod(*map, "get", "(Ljava/lang/Object;)Ljava/lang/Object;");
    const JavaMethodRef size = rt->findMethod(*map, "size", "()I");
    const auto putText = [&](const std::string& k, const std::string& v) {
        const std::vector<JavaValue> args{JavaValue::ofObject(rt->newString(k)), JavaValue::ofObject(rt->newString(v))};
        return rt->callMethod(*map, *put, args);
    };
    EXPECT_EQ(putText("level", "3").object, nullptr) << "a new key had no value";
    EXPECT_EQ(putText("mode", "hard").object, nullptr);
    EXPECT_EQ(putText("ключ", "значение 😀").object, nullptr);
    const JavaValue previous = putText("level", "4");
    ASSERT_TRUE(previous.object) << "an existing key answers its old value";
    EXPECT_EQ(rt->stringOf(*previous.object), "3");
    // Plain string values are passed as Java strings too.
    const std::vector<JavaValue> plain{str("extra"), str("1")};
    rt->callMethod(*map, *put, plain);
    // level, mode, ключ and extra; the second put of level replaced a value and added no entry.
    EXPECT_EQ(rt->callMethod(*map, *size, {}).integer, 4);
    const std::vector<JavaValue> key{str("mode")};
    const JavaValue mode = rt->callMethod(*map, *get, key);
    ASSERT_TRUE(mode.object);
    EXPECT_EQ(rt->stringOf(*mode.object), "hard");

    const std::vector<JavaValue> shareArgs{str("vk"), JavaValue::ofObject(map)};
    rt->callStatic(*rt->findClass(kEvent), "share", JavaType::Void, shareArgs);
    const JavaObjectRef empty = rt->newObject("java.util.HashMap");
    const std::vector<JavaValue> customArgs{JavaValue::ofObject(empty)};
    rt->callStatic(*rt->findClass(kGenerator), "generateSetCustomData", JavaType::Void, customArgs);
    const std::vector<RecordedCall> calls = takeCalls(*rt);
    // A recorded map is written sorted by key, here extra, level, mode, ключ, so the comparison
    // does not depend on the order in which a HashMap lists its entries.
    const RecordedArg sent = RecordedArg::map({{"level", "4"}, {"mode", "hard"}, {"ключ", "значение 😀"}, {"extra", "1"}});
    EXPECT_EQ(sent.value, "{extra=1, level=4, mode=hard, ключ=значение 😀}");
    EXPECT_EQ(calls, (std::vector<RecordedCall>{{kEvent, "share", {RecordedArg::string("vk"), sent}},
                                                {kGenerator, "generateSetCustomData", {RecordedArg::map({})}}}));
    // An empty map arrives as an empty map and not as null.
    EXPECT_EQ(calls[1].args[0].value, "{}");
}

TEST_P(JavaRuntimeTest, BadMethodLookupsAndArgumentsAreRefused) {
    const JavaObjectRef map = rt->newObject("java.util.HashMap");
    const JavaMethodRef put = rt->findMethod(*map, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    struct Case {
        const char* label;
        std::function<void()> action;
        std::string javaClass;
    };
    // A well-formed signature that matches nothing is a NoSuchMethodError. A signature that cannot
    // be read, a type that is not carried (J is JNI's code for long) and arguments that do not fit
    // are an IllegalArgumentException.
    const std::vector<Case> cases = {
        {"no such method", [&] { rt->findMethod(*map, "putt", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;"); },
         "java.lang.NoSuchMethodError"},
        {"malformed signature", [&] { rt->findMethod(*map, "put", "(Ljava/lang/Object"); },
         "java.lang.IllegalArgumentException"},
        {"long is not carried", [&] { rt->findMethod(*map, "size", "()J"); }, "java.lang.IllegalArgumentException"},
        {"int for an object", [&] {
             // put wants objects; the int is refused and not boxed into an Integer.
             const std::vector<JavaValue> args{JavaValue::ofInt(1), str("v")};
             rt->callMethod(*map, *put, args);
         }, "java.lang.IllegalArgumentException"},
        {"too few arguments", [&] {
             const std::vector<JavaValue> args{str("k")};
             rt->callMethod(*map, *put, args);
         }, "java.lang.IllegalArgumentException"},
        {"method of another class", [&] {
             // The method was looked up on a HashMap and is checked against the object it is
             // called on.
             const JavaObjectRef s = rt->newString("text");
             rt->callMethod(*s, *put, std::vector<JavaValue>{str("k"), str("v")});
         }, "java.lang.IllegalArgumentException"},
        {"no such class to construct", [&] { rt->newObject("java.util.NoSuchMap"); }, "java.lang.ClassNotFoundException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            c.action();
            ADD_FAILURE() << "no exception";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), c.javaClass) << e.what();
        }
    }
    // The same map and method must still work after all the refusals.
    const std::vector<JavaValue> args{str("k"), str("v")};
    EXPECT_NO_THROW(rt->callMethod(*map, *put, args));
}

TEST_P(JavaRuntimeTest, ScriptedMessagesGoToTheNamedObjectInOrder) {
    MessageCollector messages;
    rt->setMessageSink(messages.sink());
    // A scripted message hangs on a method name and goes out when that method is called.
    // addAdListener names the receiver, MyObject, in its first argument; checkInternetAccess has
    // an address there instead, so its message goes to QuorEvents. newScene has no message and
    // sends none.
    scriptMessage(*rt, "addAdListener", "onAdEvent", "{\"bannerType\":\"interstitial\"}");
    scriptMessage(*rt, "addAdListener", "onAdEvent", "second");
    scriptMessage(*rt, "checkInternetAccess", "onInternetConnection", "true");
    call(kEvent, "addAdListener", JavaType::Boolean, {str("MyObject"), str("interstitial")});
    call(kEvent, "checkInternetAccess", JavaType::Void, {str("http://a")});
    call(kEvent, "newScene", JavaType::Void);
    EXPECT_EQ(messages.messages(), (std::vector<PluginMessage>{{"MyObject", "onAdEvent", "{\"bannerType\":\"interstitial\"}"},
                                                               {"MyObject", "onAdEvent", "second"},
                                                               {"QuorEvents", "onInternetConnection", "true"}}));
}

TEST_P(JavaRuntimeTest, MessageSinkFailureOrAbsenceReachesTheCaller) {
    // Stays in force for both enableAd calls below, the first without a sink and the second with
    // one that throws.
    scriptMessage(*rt, "enableAd", "AdEnabledMessageHandler", "ok");
    {
        LogCapture log;
        // With no sink the message is dropped with one log line, and the call itself still
        // succeeds.
        EXPECT_NO_THROW(call(kEvent, "enableAd", JavaType::Void, {str("QuorEvents"), str("AdEnabledMessageHandler")}));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], "Java bridge: no message sink, dropped AdEnabledMessageHandler for QuorEvents");
    }
    // The plugin sends its message while the call is still running, so the sink's C++ exception
    // crosses Java as a RuntimeException and comes out at the caller.
    rt->setMessageSink([](const std::string&, const std::string&, const std::string&) {
        throw std::runtime_error("queue full");
    });
    try {
        call(kEvent, "enableAd", JavaType::Void, {str("QuorEvents"), str("AdEnabledMessageHandler")});
        ADD_FAILURE() << "no exception";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.javaClass(), "java.lang.RuntimeException");
        EXPECT_STREQ(e.what(), "java.lang.RuntimeException: queue full");
    }
    rt->setMessageSink({});
    EXPECT_NO_THROW(call(kEvent, "newScene", JavaType::Void));
}

TEST_P(JavaRuntimeTest, MessagesFromABackgroundJavaThreadArriveInOrder) {
    MessageCollector messages;
    rt->setMessageSink(messages.sink());
    postFromJavaThread(*rt, "QuorEvents", "onShareHandler", "n", 100);
    // Messages may still be on their way when postFromJavaThread returns, so the test waits for
    // the threads and then for the count before it reads.
    awaitJavaThreads(*rt);
    ASSERT_TRUE(messages.waitFor(100, 10.0));
    const std::vector<PluginMessage> got = messages.messages();
    ASSERT_EQ(got.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)], (PluginMessage{"QuorEvents", "onShareHandler", "n" + std::to_string(i)}));
}

TEST_P(JavaRuntimeTest, CallsFromOtherThreadsWork) {
    scriptResult(*rt, kEvent, "getCurrentInterstitialDelay", "12");
    // Starts at -1 so that a thread without an answer shows. Each thread writes only its own
    // element, which needs no lock.
    std::vector<int> results(4, -1);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t) {
        // t is captured by value because the loop goes on changing it; what is captured by
        // reference outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                // Makes and drops a Java object on this thread as well. Under JNI a native thread
                // must be attached to the VM before it can do that.
                JavaObjectRef s = rt->newString("thread");
                results[t] = call(kEvent, "getCurrentInterstitialDelay", JavaType::Int).integer;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(results, std::vector<int>(4, 12));
    // Four threads of 50 calls each; a call lost while several threads record at once would show
    // here.
    EXPECT_EQ(takeCalls(*rt).size(), 200u);
}

// Every call makes Java strings and objects; none of them may outlive the call or its last holder.
TEST_P(JavaRuntimeTest, ManyCallsKeepWorking) {
    const JavaClassRef event = rt->findClass(kEvent);
    scriptResult(*rt, kEvent, "getPrivacyUrl", "https://example.org/privacy");
    const JavaObjectRef map = rt->newObject("java.util.HashMap");
    const JavaMethodRef put = rt->findMethod(*map, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    // Counts the good rounds instead of checking each with an EXPECT, so a fault gives one failure
    // and not up to 100000.
    int good = 0;
    for (int i = 0; i < 100000; ++i) {
        // Only the keys k0 to k9 occur, so the map stays small. Rounds 0 to 9 add a key and get
        // null back; from round 10 on the old value must come back as an object, which is one more
        // reference to release.
        const std::vector<JavaValue> args{str("k" + std::to_string(i % 10)), str("v")};
        const JavaValue old = rt->callMethod(*map, *put, args);
        const JavaObjectRef s = rt->newString("temporary");
        if (rt->callStatic(*event, "getPrivacyUrl", JavaType::String, {}).string == "https://example.org/privacy" &&
            (i < 10 || old.object))
            ++good;
    }
    EXPECT_EQ(good, 100000);
    const JavaMethodRef size = rt->findMethod(*map, "size", "()I");
    EXPECT_EQ(rt->callMethod(*map, *size, {}).integer, 10);
}

// An object or class that no runtime made, as code mixing two runtimes would pass.
class StrayObject : public JavaObject {
public:
    const std::string& className() const override { return name; }
    // The name of a real class, so a runtime that went by the name alone would take the object for
    // its own.
    std::string name = "java.util.HashMap";
};
class StrayClass : public JavaClass {
public:
    const std::string& name() const override { return text; }
    std::string text = "com.kelvo.events.Event";
};

TEST_P(JavaRuntimeTest, ObjectsOfAnotherRuntimeAreRefused) {
    StrayClass strayClass;
    const auto strayMap = std::make_shared<StrayObject>();
    const JavaObjectRef map = rt->newObject("java.util.HashMap");
    const JavaMethodRef put = rt->findMethod(*map, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    // The strays are tried as an argument, as the class, as the receiver, in a method lookup and
    // in stringOf.
    const std::vector<JavaValue> shareArgs{str("vk"), JavaValue::ofObject(strayMap)};
    const std::vector<JavaValue> putArgs{str("k"), JavaValue::ofObject(strayMap)};
    for (const auto& action : std::vector<std::function<void()>>{
             [&] { rt->callStatic(*rt->findClass(kEvent), "share", JavaType::Void, shareArgs); },
             [&] { rt->callStatic(strayClass, "newScene", JavaType::Void, {}); },
             [&] { rt->callMethod(*map, *put, putArgs); },
             [&] { rt->callMethod(*strayMap, *put, std::vector<JavaValue>{str("k"), str("v")}); },
             [&] { rt->findMethod(*strayMap, "size", "()I"); },
             [&] { rt->stringOf(*strayMap); },
         }) {
        try {
            action();
            ADD_FAILURE() << "no exception";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), "java.lang.IllegalArgumentException");
        }
    }
    // The refusal comes before the plugin runs, even where class and method are right and only an
    // argument is foreign.
    EXPECT_TRUE(takeCalls(*rt).empty());
}

// Runs each test once per kind. javaRuntimeTestName supplies the suffix of the test name, so it
// has to differ between kinds.
INSTANTIATE_TEST_SUITE_P(Runtimes, JavaRuntimeTest, testing::ValuesIn(javaRuntimeKinds()), javaRuntimeTestName);

}  // namespace
}  // namespace bs::test
