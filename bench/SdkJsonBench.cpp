/*
 * Compares the SDK's own JSON reader and writer with nlohmann::json on the same texts: two content
 * files and about a megabyte of made-up plugin messages. A static initializer prepares the texts
 * and registers a decode and an encode benchmark per document for both libraries. The messages are
 * also decoded one at a time, which shows the cost per call that a single large document hides.
 * The texts have static storage because the registered lambdas run long after the initializer has
 * returned.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "sdk/support/QuorJSON.h"

namespace {

using QuorUtils::QuorJSON;

// The environment variable wins over the directory fixed at build time by the macro of the same
// name. A file that cannot be opened gives an empty string, not an error.
std::string readContent(const std::string& relative) {
    const char* dir = std::getenv("BROADSIDE_CONTENT_DIR");
    std::ifstream in(std::string(dir ? dir : BROADSIDE_CONTENT_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The messages the native plugin sends back: ad events, rewarded successes, policy and share results.
std::vector<std::string> pluginMessages(std::size_t totalBytes) {
    static const char* const adEvents[] = {"ready", "commercialReady", "imp", "closed"};
    std::vector<std::string> out;
    std::size_t bytes = 0;
    // Adds messages until the total is reached, so the result may pass it by part of one message.
    // The extra byte per message stands for the comma that asOneDocument puts between them.
    for (unsigned i = 0; bytes < totalBytes; ++i) {
        std::string m;
        switch (i % 5) {
            case 0:
                // i / 5 counts the rounds of five, so the event changes each round: i = 0 gives
                // "ready", 5 gives "commercialReady", and 20 is back at "ready".
                m = std::string(R"({"bannerType":"interstitial","event":")") + adEvents[i / 5 % 4] + "\"}";
                break;
            case 1:
                // The reward runs from 0.5 to 96.5, so the decoder also meets fractions; i = 1
                // gives 1.5.
                m = R"({"bannerType":"rewardedVideo","event":"success","data":{"reward":)" +
                    std::to_string(i % 97) + ".5}}";
                break;
            case 2:
                m = R"({"bannerType":"rewardedVideo","event":"imp"})";
                break;
            case 3:
                // Here i is 3, 8, 13 and so on, alternately odd and even, so the two types take
                // turns.
                m = std::string(R"({"event":"accepted","type":")") + (i % 2 ? "gdpr" : "ccpa") + "\"}";
                break;
            default:
                m = R"({"network":"telegram","result":"complete","errorText":"none \u00e9"})";
                break;
        }
        bytes += m.size() + 1;
        out.push_back(std::move(m));
    }
    return out;
}

std::string asOneDocument(const std::vector<std::string>& messages) {
    std::string doc = "[";
    for (std::size_t i = 0; i < messages.size(); ++i) {
        // The comma goes before each message but the first, so an empty list gives "[]".
        if (i) doc += ',';
        doc += messages[i];
    }
    return doc + "]";
}

void decodeQuor(benchmark::State& state, const std::string& text) {
    // The decoded value is a temporary, so freeing it is timed along with building it.
    for (auto _ : state) benchmark::DoNotOptimize(QuorJSON::JsonDecode(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void decodeNlohmann(benchmark::State& state, const std::string& text) {
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, false));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void encodeQuor(benchmark::State& state, const std::string& text) {
    // Decoded once outside the loop, so only the encoding is timed.
    const QuorUtils::QuorJsonValue value = QuorJSON::JsonDecode(text);
    for (auto _ : state) benchmark::DoNotOptimize(QuorJSON::JsonEncode(value));
}

void encodeNlohmann(benchmark::State& state, const std::string& text) {
    const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    for (auto _ : state) benchmark::DoNotOptimize(value.dump());
}

[[maybe_unused]] const bool registered = [] {
    static const std::vector<std::string> messages = pluginMessages(1 << 20);
    static const std::vector<std::pair<std::string, std::string>> docs = {
        {"quor_builds", readContent("StreamingAssets/quor_builds.txt")},
        {"quor_project", readContent("StreamingAssets/quor_project.txt")},
        {"plugin_messages_1MB", asOneDocument(messages)},
    };
    for (const auto& [name, text] : docs) {
        // The lambdas copy this pointer, not the text. It stays valid because docs is static and
        // const, so its strings never move.
        const std::string* t = &text;
        benchmark::RegisterBenchmark(("QuorJSON.JsonDecode/" + name).c_str(),
                                     [t](benchmark::State& s) { decodeQuor(s, *t); });
        benchmark::RegisterBenchmark(("nlohmann::json::parse/" + name).c_str(),
                                     [t](benchmark::State& s) { decodeNlohmann(s, *t); });
        benchmark::RegisterBenchmark(("QuorJSON.JsonEncode/" + name).c_str(),
                                     [t](benchmark::State& s) { encodeQuor(s, *t); });
        benchmark::RegisterBenchmark(("nlohmann::json::dump/" + name).c_str(),
                                     [t](benchmark::State& s) { encodeNlohmann(s, *t); });
    }
    // As they arrive: one small text per message.
    benchmark::RegisterBenchmark("QuorJSON.JsonDecode/plugin_messages_one_by_one", [](benchmark::State& s) {
        for (auto _ : s) {
            for (const std::string& m : messages) benchmark::DoNotOptimize(QuorJSON::JsonDecode(m));
        }
    });
    benchmark::RegisterBenchmark("nlohmann::json::parse/plugin_messages_one_by_one", [](benchmark::State& s) {
        for (auto _ : s) {
            for (const std::string& m : messages)
                benchmark::DoNotOptimize(nlohmann::json::parse(m, nullptr, false));
        }
    });
    // The names end with the slash that precedes each document name, so they must keep matching
    // the prefixes registered above.
    bench::compareRatio("QuorJSON.JsonDecode/", "nlohmann::json::parse/");
    bench::compareRatio("QuorJSON.JsonEncode/", "nlohmann::json::dump/");
    return true;
}();

}  // namespace
