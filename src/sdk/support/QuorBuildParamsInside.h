#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace QuorConfigsParser {

// The values of "quor_builds.txt", kept for the life of the process.
class QuorBuildParamsInside {
public:
    static constexpr std::string_view QUOR_BUILDS_FILE_NAME = "quor_builds.txt";
    static constexpr std::string_view BUILD_PARAMS_KEY = "build_params";
    static constexpr std::string_view BUNDLE_KEY = "bundle";
    static constexpr std::string_view INNER_ID_KEY = "innerID";
    static constexpr std::string_view PLATFORM_KEY = "platform";
    static constexpr std::string_view LANGUAGE_KEY = "language";
    static constexpr std::string_view PAYMENT_KEY = "payment";
    static constexpr std::string_view HAS_BANNER_KEY = "has_banner";
    static constexpr std::string_view BUILD_TYPE_KEY = "build_type";

    static std::string bundle;
    static std::string innerID;
    static std::string platform;
    static std::vector<std::string> language;
    static std::string payment;
    static bool hasBanner;
    static std::string build_type;
    // False until the file was accepted.
    static bool _loaded;

    // Back to the state before any reading; a process reads the file once, tests read many.
    static void Reset();
};

}  // namespace QuorConfigsParser
