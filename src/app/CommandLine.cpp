/*
 * Turns the program's arguments into a CommandLine, or into an error text. CommandLine::parse
 * walks the list once from left to right, takes a value from the following argument where an
 * option needs one, and checks numbers with strict helpers that accept a string only when it is
 * used up to its last character. Rules that involve two options are tested after the loop, so the
 * order of those options does not matter. The error text is written only on paths that return
 * nothing.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "battle/LevelRange.h"
#include "platform/scene/SceneManager.h"

namespace bs {
namespace {

// from_chars skips no blanks and takes no leading plus. An overflow or an empty string sets r.ec,
// and an r.ptr short of the end means leftover characters, so "12x" is refused. With an unsigned T
// a minus sign is refused too, which is how --seed rejects "-1".
template <class T>
bool parseNumber(const std::string& s, T& out) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// A finite decimal number inside [lo, hi]; "nan", "inf", hexadecimal and blanks are refused.
bool parseDecimal(const std::string& s, double lo, double hi, float& out) {
    // strtod alone would accept leading blanks, "inf", "nan" and "0x10"; the character filter
    // stops them before the call.
    if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // A string such as "1e999" passes the filter but becomes infinity, hence the isfinite test.
    // The range is compared in double, before narrowing to float, so a typed limit such as 0.001
    // equals its constant exactly and is accepted.
    if (end != s.c_str() + s.size() || !std::isfinite(v) || v < lo || v > hi) return false;
    out = static_cast<float>(v);
    return true;
}

// Matching is exact and case-sensitive: "True" gives nullopt, which parse reports as an error
// instead of taking it for false.
std::optional<bool> parseBool(const std::string& s) {
    if (s == "1" || s == "true" || s == "on" || s == "yes") return true;
    if (s == "0" || s == "false" || s == "off" || s == "no") return false;
    return std::nullopt;
}

}  // namespace

// The ranges are written out as text here, so they have to change together with kMaxSeconds,
// kMinFrameStep, kMaxFrameStep and LevelRange::MaxLevel.
std::string CommandLine::usage() {
    return "usage: broadside [--headless] [--data-dir DIR] [--content-dir DIR] [--seed N]\n"
           "                 [--frames N | --seconds S] [--scene NAME] [--autoplay] [--level N]\n"
           "                 [--device-id ID] [--language NAME] [--platform KIND]\n"
           "                 [--editor 0|1] [--debug-build 0|1] [--frame-step S]\n"
           "                 [--screenshot PATH]\n"
           "Ranges: --seconds 0 to 86400, --frame-step 0.001 to 1, --level 0 to 9999; --scene takes a scene\n"
           "name, not a path.\n"
           "Without --headless the game opens a window (falling back to a headless autoplay run when\n"
           "there is no display); --screenshot writes a PNG after --frames frames (default 1) and exits.\n";
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Bound to the option's own element, so it still names the option in messages after value
        // has advanced i.
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            // The next argument is taken whatever it looks like: "--language --headless" stores
            // "--headless" as the language and leaves headless false.
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this flag, so a bad option later in the list still makes parse
            // fail.
            c.help = true;
        } else if (a == "--autoplay") {
            c.autoplay = true;
        } else if (a == "--data-dir") {
            if (!value(c.dataDir)) return std::nullopt;
        } else if (a == "--content-dir") {
            if (!value(c.contentDir)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(c.screenshot)) return std::nullopt;
            // An empty path means "no screenshot" in the check after the loop, so an explicit
            // empty value is refused here.
            if (c.screenshot.empty()) {
                error = "--screenshot needs a file path";
                return std::nullopt;
            }
        } else if (a == "--scene") {
            if (!value(c.scene)) return std::nullopt;
            if (!SceneManager::validSceneName(c.scene)) {
                error = "--scene needs the name of a scene in the scene folder, not a path";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            // A missing value ends here as well, and this message replaces the one written by
            // value.
            if (!value(v) || !parseNumber(v, c.seed)) {
                error = "--seed needs a non-negative integer";
                return std::nullopt;
            }
            c.seedGiven = true;
        } else if (a == "--frames") {
            int n = 0;
            if (!value(v) || !parseNumber(v, n) || n < 0) {
                error = "--frames needs a non-negative integer";
                return std::nullopt;
            }
            c.frames = n;
        } else if (a == "--seconds") {
            float s = 0;
            if (!value(v) || !parseDecimal(v, 0, kMaxSeconds, s)) {
                error = "--seconds needs a number from 0 to " + std::to_string(static_cast<int>(kMaxSeconds));
                return std::nullopt;
            }
            c.seconds = s;
        } else if (a == "--frame-step") {
            float s = 0;
            if (!value(v) || !parseDecimal(v, kMinFrameStep, kMaxFrameStep, s)) {
                error = "--frame-step needs a number from 0.001 to 1";
                return std::nullopt;
            }
            c.frameStep = s;
        } else if (a == "--level") {
            int n = 0;
            if (!value(v) || !parseNumber(v, n) || n < 0 || n > LevelRange::MaxLevel) {
                error = "--level needs a whole number from 0 to " + std::to_string(LevelRange::MaxLevel);
                return std::nullopt;
            }
            c.level = n;
        } else if (a == "--device-id") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--device-id must not be empty";
                return std::nullopt;
            }
            c.deviceId = v;
        } else if (a == "--language") {
            if (!value(v)) return std::nullopt;
            c.language = v;
        } else if (a == "--platform") {
            // Any text is stored; Player::applyDeviceOverrides matches it against the known
            // platform names.
            if (!value(v)) return std::nullopt;
            c.platform = v;
        } else if (a == "--editor" || a == "--debug-build") {
            if (!value(v)) return std::nullopt;
            auto b = parseBool(v);
            if (!b) {
                error = a + " needs 0 or 1";
                return std::nullopt;
            }
            (a == "--editor" ? c.editor : c.debugBuild) = *b;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // This tests presence, not the value: --frames 0 still counts as given.
    if (c.frames && c.seconds) {
        error = "--frames and --seconds cannot be used together";
        return std::nullopt;
    }
    if (!c.screenshot.empty() && c.headless) {
        error = "--screenshot needs the window (not --headless)";
        return std::nullopt;
    }
    return c;
}

}  // namespace bs
