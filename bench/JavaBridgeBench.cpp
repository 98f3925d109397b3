/*
 * Times one small computation, a text's length plus an int, done three ways: by a direct function,
 * by a class defined in C++ in an in-process runtime, and by a class the JVM runtime finds with
 * the plugin jar. Each loop passes the same text and an int cycling from 0 to 7. The two bridge
 * loops build their argument vector inside the timed loop, so that cost counts as part of a bridge
 * call.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "platform/java/InProcessJavaRuntime.h"
#include "platform/java/JvmJavaRuntime.h"

// What one call through the Java bridge costs against a plain C++ call doing the same work: a
// static method taking a string and an int and answering an int, as most plugin queries do.
namespace {

const std::string kText = "interstitial";

// Kept out of line so the loop pays for a real call. The 12 characters of kText with an extra of 3
// give 15.
[[gnu::noinline]] int plainLength(const std::string& text, int extra) {
    return static_cast<int>(text.size()) + extra;
}

// The plugin jar: BROADSIDE_PLUGIN_JAR, else where the build puts it beside bench/.
std::string pluginJar() {
    if (const char* env = std::getenv("BROADSIDE_PLUGIN_JAR"); env && *env) return env;
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    // readlink returns the length and writes no terminator, hence the sized string below. An empty
    // answer fails the exists check in BM_BridgeJni, which then skips.
    if (n <= 0) return "";
    // Two parent steps drop the program's name and its directory: /b/bench/run leads to
    // /b/plugin/java/broadside-plugin.jar.
    return (std::filesystem::path(std::string(self, static_cast<std::size_t>(n))).parent_path().parent_path() /
            "plugin/java/broadside-plugin.jar")
        .string();
}

void BM_BridgePlainCall(benchmark::State& state) {
    int extra = 0;
    for (auto _ : state) {
        int r = plainLength(kText, extra++ & 7);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_BridgePlainCall);

void BM_BridgeInProcess(benchmark::State& state) {
    bs::InProcessJavaRuntime rt;
    rt.defineClass("com.broadside.testplugin.Echo")
        .addStatic("length", "(Ljava/lang/String;I)I", [](std::span<const bs::JavaValue> a) {
            // Arguments are read by position, so the string must come first and the int second, as
            // the signature above says.
            return bs::JavaValue::ofInt(static_cast<std::int32_t>(a[0].string.size()) + a[1].integer);
        });
    const bs::JavaClassRef echo = rt.findClass("com.broadside.testplugin.Echo");
    int extra = 0;
    for (auto _ : state) {
        const std::vector<bs::JavaValue> args{bs::JavaValue::ofString(kText), bs::JavaValue::ofInt(extra++ & 7)};
        bs::JavaValue r = rt.callStatic(*echo, "length", bs::JavaType::Int, args);
        benchmark::DoNotOptimize(r.integer);
    }
}
BENCHMARK(BM_BridgeInProcess);

void BM_BridgeJni(benchmark::State& state) {
    const std::string jar = pluginJar();
    if (!std::filesystem::exists(jar)) {
        state.SkipWithError(("no plugin jar at " + jar).c_str());
        return;
    }
    bs::JavaClassRef echo;
    bs::JvmJavaRuntime& rt = bs::JvmJavaRuntime::instance({jar, {}});
    try {
        echo = rt.findClass("com.broadside.testplugin.Echo");
    } catch (const bs::JavaException& e) {
        state.SkipWithError(e.what());
        return;
    }
    int extra = 0;
    for (auto _ : state) {
        const std::vector<bs::JavaValue> args{bs::JavaValue::ofString(kText), bs::JavaValue::ofInt(extra++ & 7)};
        bs::JavaValue r = rt.callStatic(*echo, "length", bs::JavaType::Int, args);
        benchmark::DoNotOptimize(r.integer);
    }
}
BENCHMARK(BM_BridgeJni);

const bool kRatios = [] {
    bench::compareRatio("BM_BridgeInProcess", "BM_BridgePlainCall");
    bench::compareRatio("BM_BridgeJni", "BM_BridgePlainCall");
    return true;
}();

}  // namespace
