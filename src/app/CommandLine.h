#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bs {

// The player's command line. Numbers outside their ranges are refused, so that the frame count
// (seconds / frame step) always fits and a run always ends: --seconds 0 to 86400, --frame-step 0.001 to
// 1, --frames 0 to 2147483647, --level 0 to LevelRange::MaxLevel (9999); --scene is a plain scene name.
struct CommandLine {
    static constexpr double kMaxSeconds = 86400;
    static constexpr double kMinFrameStep = 0.001;
    static constexpr double kMaxFrameStep = 1;

    bool headless = false;
    bool help = false;
    std::string dataDir;
    std::string contentDir;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::optional<int> frames;
    std::optional<float> seconds;
    std::string scene;
    bool autoplay = false;
    std::optional<int> level;
    std::optional<std::string> deviceId;
    std::optional<std::string> language;
    std::optional<std::string> platform;
    std::optional<bool> editor;
    std::optional<bool> debugBuild;
    float frameStep = 1.f / 60.f;
    // Window mode: write a PNG of the frame after --frames frames and exit.
    std::string screenshot;

    // Parses argv; on a bad option returns nothing and fills `error`.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
};

}  // namespace bs
