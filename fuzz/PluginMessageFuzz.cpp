/*
 * Sends each input through the engine's lookup by object name to one QuorEvents component and
 * traps if the answer differs from what the handler table predicts. The engine and component are
 * built on the first input and kept for the whole run, so whatever state a message leaves behind
 * is there for the next one.
 */
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "sdk/bridge/Ad.h"
#include "sdk/bridge/QuorEvents.h"

// One plugin message per input: the handler name up to the first line break, the argument after it.
// Whatever the bytes, the SDK core handles the message or reports it unknown, and never crashes.
namespace {

// Must agree with the names the component accepts: a handler missing here, or listed but no longer
// accepted, trips the first trap below.
constexpr std::string_view kHandlers[] = {
    "onAdEvent",
    "onCrossClicked",
    "AdDisabledMessageHandler",
    "AdEnabledMessageHandler",
    "onPolicyHandler",
    "onShareHandler",
    "onInternetConnection",
    "onInterstitialLoaded",
    "onInterstitialFailed",
};

struct World {
    World() {
        bs::Log::setEchoToStderr(false);
        bs::Engine::Config config;
        config.dataDir = (std::filesystem::temp_directory_path() / "broadside-fuzz-plugin-messages").string();
        std::filesystem::create_directories(config.dataDir);
        config.logToFile = false;
        engine = std::make_unique<bs::Engine>(config);
        core = &engine->createGameObject("QuorEvents").addComponent<QuorEvents::QuorEvents>();
        core->DebugMode = true;
    }
    std::unique_ptr<bs::Engine> engine;
    QuorEvents::QuorEvents* core = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Without a line break the whole input is the handler name and the argument is empty;
    // "onAdEvent\n{}" splits into "onAdEvent" and "{}".
    const std::size_t cut = input.find('\n');
    const std::string handler(input.substr(0, cut));
    const std::string argument(cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1));

    bool known = false;
    for (std::string_view h : kHandlers) known = known || h == handler;
    if (world.engine->sendMessage("QuorEvents", handler, argument) != known) __builtin_trap();
    // Once this message has been handled, the in-progress flag must be down, whatever the argument
    // was.
    if (handler == "AdDisabledMessageHandler" && QuorEvents::Ad::disablingAdsIsInProgress) __builtin_trap();
    return 0;
}
