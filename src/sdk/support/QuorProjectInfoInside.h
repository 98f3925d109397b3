/*
 * Declares the key names of the project file and the static fields that hold its values. The
 * fields are plain shared state with no locking, so code that writes them must not run alongside
 * readers on other threads. They start at defaults that already work without a file, and _loaded
 * tells whether they came from one. Reset returns all of them to those defaults, and
 * QuorProjectInfo copies most of them into a record.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/support/CustomQualitySetting.h"
#include "sdk/support/banPos.h"

namespace QuorConfigsParser {

// The values of "quor_project.txt", kept for the life of the process.
class QuorProjectInfoInside {
public:
    // These constants are compile-time views of literals and need no definition elsewhere, unlike
    // the mutable fields below, which are defined in the source file. Their text has to match the
    // file's spelling exactly, since a lookup by a different spelling would not find the entry.
    static constexpr std::string_view QUOR_PROJECT_FILE_NAME = "quor_project.txt";
    static constexpr std::string_view PROJECT_INFO_KEY = "project_info";
    static constexpr std::string_view AVAILABLE_LANGUAGES_KEY = "available_languages";
    static constexpr std::string_view QUALITY_SETTINGS_KEY = "quality_settings";
    static constexpr std::string_view RAM_KEY = "ram";
    static constexpr std::string_view QUALITY_LEVEL_KEY = "quality_level";
    static constexpr std::string_view MASTER_TEXTURE_LIMIT_KEY = "master_texture_limit";
    static constexpr std::string_view BANNER_METHOD_KEY = "banner_method";
    static constexpr std::string_view BANNER_POSITION_KEY = "banner_position";
    static constexpr std::string_view ORIENTATION_KEY = "orientation";
    // The constant's name is singular but the key text is plural.
    static constexpr std::string_view RESOLUTION_KEY = "resolutions";
    static constexpr std::string_view DISABLE_AUTO_INTERSTITIAL_KEY = "disable_auto_interstitial";
    static constexpr std::string_view CROSS_AD_KEY = "cross_ad";
    static constexpr std::string_view AD_AT_THE_START_KEY = "advertising_at_the_start";
    static constexpr std::string_view START_SCREEN_OPACITY_KEY = "start_screen_opacity";
    static constexpr std::string_view ENABLE_QUORLOGGER_CONSOLE_KEY = "enable_quorlogger_console";
    static constexpr std::string_view CUSTOM_CODE_DEBUG_KEY = "custom_code_debug";
    static constexpr std::string_view DEBUG_MODE_FOR_PLUGINS_KEY = "debug_mode_for_plugins";
    static constexpr std::string_view INTERSTITIAL_DELAY_KEY = "interstitial_delay";
    static constexpr std::string_view AUTO_INTERSTITIAL_SCENES_KEY = "auto_interstitial_scenes";
    // Spelled with a hyphen, unlike the other keys, which use underscores.
    static constexpr std::string_view EVENT_CONSOLE = "event-console";
    static constexpr std::string_view APP_ID = "app_id";
    static constexpr std::string_view BALANCER_APP_ID = "balancer_app_id";
    static constexpr std::string_view OFFERS_APP_ID = "offers_app_id";
    static constexpr std::string_view LOCALIZATION_PATH_KEY = "localization_path";

    // An empty list or string is the state before reading, so emptiness alone does not tell a
    // missing file from one without the entry; _loaded does part of that.
    static std::vector<std::string> availableLanguages;
    static std::vector<std::string> resolutions;
    static std::string bannerMethod;
    static banPos bannerPosition;
    static std::string orientation;
    static std::vector<CustomQualitySetting> customQualitySettings;
    static bool disableAutoInterstitial;
    static bool crossAd;
    // The one flag here that defaults to true, so it stays on unless something explicitly turns it
    // off.
    static bool advertisingAtTheStart;
    static float startScreenOpacity;
    // Present (any text) means the console is enabled.
    static std::optional<std::string> enableQuorLoggerConsole;
    // "True", "False", or empty for "keep the built-in setting".
    static std::string customCodeDebug;
    static std::vector<std::string> debugModeForPlugins;
    // Starts at 60, not 0, so a reader sees a usable delay even before any file is accepted.
    static std::int32_t interstitialDelay;
    // Null until the file names scenes; snapshots share this list.
    static std::shared_ptr<std::vector<std::string>> autoInterstitialScenes;
    static bool eventConsole;
    // The three ids are 0 until set. Snapshots leave them out, so code that needs them reads them
    // from this class.
    static std::int32_t app_id;
    static std::int32_t balancer_app_id;
    static std::int32_t offers_app_id;
    // False until the file was accepted.
    static bool _loaded;

    // Back to the state before any reading; a process reads the file once, tests read many.
    static void Reset();
};

}  // namespace QuorConfigsParser
