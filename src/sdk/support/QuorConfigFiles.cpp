/*
 * Reads the two configuration texts into the static fields of QuorBuildParamsInside and
 * QuorProjectInfoInside, and tells waiting callbacks when both were accepted. ReadFinished is the
 * entry for each file: it drops a byte order mark, runs the parse for that file and then calls
 * EndInit. Bad input takes one of two paths, a FieldParse failure that sets the file's error flag
 * or an exception caught in ReadFinished; both log and ask the application to quit. Fields are
 * written while parsing, so _loaded is what marks a file's values as complete.
 */
#include "sdk/support/QuorConfigFiles.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Application.h"
#include "sdk/support/QuorBuildParamsInside.h"
#include "sdk/support/QuorJSON.h"
#include "sdk/support/QuorJsonTable.h"
#include "sdk/support/QuorNumberText.h"
#include "sdk/support/QuorProjectInfoInside.h"

namespace QuorConfigsParser {

using QuorUtils::QuorJsonTable;
using QuorUtils::QuorJsonValue;

// Gates the debug lines of FieldParse; errors are logged whatever its value.
bool QuorConfigFiles::printDebug = false;
bool QuorConfigFiles::projectInfoError = false;
bool QuorConfigFiles::buildParamsError = false;
QuorLogging::QuorLogger QuorConfigFiles::quorLogger =
    QuorLogging::QuorLogger::GetInstance("QuorConfigParser: ");
bool QuorConfigFiles::parsingBuildParams = false;
bool QuorConfigFiles::parsingProjectInfo = false;
// Turns true in EndInit once both files are loaded, and only ResetState turns it back.
bool QuorConfigFiles::isInit = false;
bs::Event<> QuorConfigFiles::Init;

// The lists below are matched whole and with case, so "Left" is refused where "left" is accepted.
const std::vector<std::string> QuorConfigFiles::validValuesBannerPositionX = {"left", "center", "right"};
const std::vector<std::string> QuorConfigFiles::validValuesBannerPositionY = {"top", "center", "bottom"};
const std::vector<std::string> QuorConfigFiles::validValuesBuildType = {"release", "test", "screenshot"};
const std::vector<std::string> QuorConfigFiles::validValuesBannerMethod = {"none", "file", "check", "mapp",
                                                                           "xml",  "del",  "script"};
const std::vector<std::string> QuorConfigFiles::validValuesOrientation = {"ll", "lr", "p", "pud", "ar"};

namespace {

using ReadingError = std::runtime_error;

// Callbacks are subscribed with a null owner, so this number is what tells them apart. ResetState
// does not rewind it.
int nextCallbackTag = 0;

// A member that is absent or JSON null counts as missing.
const QuorJsonValue* member(const QuorJsonTable& table, std::string_view key) {
    const QuorJsonValue* v = table.find(key);
    return v == nullptr || v->isNull() ? nullptr : v;
}

// Missing gives null; a value that is not a string is a reading error.
const std::string* stringMember(const QuorJsonTable& table, std::string_view key, const std::string& where) {
    const QuorJsonValue* v = member(table, key);
    if (v == nullptr) return nullptr;
    // Thrown rather than reported through FieldParse, since this helper has no parse at hand. The
    // exception leaves the whole parse and is logged in ReadFinished, and the file's error flag
    // stays false.
    if (!v->isString()) throw ReadingError(where + std::string(key) + " field is not a string");
    return v->string();
}

// Null elements are left out: an empty name would match where no name was meant.
std::vector<std::string> texts(const QuorUtils::QuorJsonList& list) {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (const QuorJsonValue& v : list) {
        if (!v.isNull()) out.push_back(v.text());
    }
    return out;
}

// Goes by the value's text and not its JSON type. Missing and unreadable both give nothing, which
// lets callers name their default with value_or.
std::optional<std::int32_t> wholeNumber(const QuorJsonValue* v) {
    if (v == nullptr) return std::nullopt;
    return QuorUtils::QuorNumberText::parseInt32(v->text());
}

std::optional<float> decimalNumber(const QuorJsonValue* v) {
    if (v == nullptr) return std::nullopt;
    return QuorUtils::QuorNumberText::parseFloat(v->text());
}

std::optional<bool> boolean(const QuorJsonValue* v) {
    // Strict about the type: the JSON string "true" is not a boolean and gives nothing. That is an
    // error for has_banner and selects the default for the start-up switches.
    if (v == nullptr || !v->isBoolean()) return std::nullopt;
    return *v->boolean();
}

// One file's parse: field failures log, ask to quit and end the parse.
class FieldParse {
public:
    // Both arguments are kept by reference, so they must outlive the parse. The flag is the
    // caller's static error flag for the file.
    FieldParse(QuorLogging::QuorLogger& logger, bool& errorFlag) : logger_(logger), error_(errorFlag) {}

    // Returns false so that a parse can log and leave in one statement. The quit call is a request
    // and the code after it still runs, so callers have to return by themselves.
    bool fail(const std::string& message) {
        logger_.LogError(message);
        error_ = true;
        bs::Application::quit(1);
        return false;
    }

    void debug(const std::string& line) {
        if (QuorConfigFiles::printDebug) logger_.Log(line);
    }

    // A required non-empty string, optionally one of `valid`. Gives nothing after a failure.
    std::optional<std::string> requiredString(const QuorJsonTable& table, std::string_view key,
                                              const std::string& where,
                                              const std::vector<std::string>* valid = nullptr) {
        // A value of the wrong type throws here, before the tests below, which deal with missing,
        // empty and unlisted values.
        const std::string* s = stringMember(table, key, where);
        const std::string prefix = where + std::string(key) + " field ";
        // The first problem found is the one reported. A build_type of "beta" gives
        // "quor_builds.txt: build_params: build_type field has invalid value!".
        const char* problem = nullptr;
        if (s == nullptr) {
            problem = "parsing failed!";
        } else if (s->empty()) {
            problem = "is empty!";
        } else if (valid != nullptr && !QuorConfigFiles::IsValid(*s, *valid)) {
            problem = "has invalid value!";
        }
        if (problem != nullptr) {
            fail(prefix + problem);
            return std::nullopt;
        }
        return *s;
    }

    // A required list of texts.
    std::optional<std::vector<std::string>> requiredTexts(const QuorJsonTable& table, std::string_view key,
                                                          const std::string& where) {
        const QuorJsonValue* v = member(table, key);
        // An empty list passes; only a missing member or one that is not a list fails.
        if (v == nullptr || !v->isList()) {
            fail(where + std::string(key) + " field parsing failed!");
            return std::nullopt;
        }
        return texts(*v->list());
    }

private:
    QuorLogging::QuorLogger& logger_;
    bool& error_;
};

const std::string kBuildWhere = "quor_builds.txt: build_params: ";
const std::string kProjectWhere = "quor_project.txt: project_info: ";

// Writes each field to the static storage as soon as it is checked, so a failure at payment leaves
// bundle, innerID, platform and language already replaced. Returns true only at the end.
bool parseBuildFields(FieldParse& p, std::string_view text) {
    using H = QuorBuildParamsInside;
    // The pointers and references taken below lead into this value, so it has to stay alive and
    // unchanged until the function ends.
    const QuorJsonValue root = QuorUtils::QuorJSON::JsonDecode(text);
    if (!root.isTable()) return p.fail("quor_builds.txt parsing failed!");
    const QuorJsonValue* params = member(*root.table(), H::BUILD_PARAMS_KEY);
    if (params == nullptr || !params->isList())
        return p.fail("quor_builds.txt: build_params field parsing failed!");
    // Must come before front(), which is undefined on an empty list.
    if (params->list()->empty()) throw ReadingError("quor_builds.txt: build_params field is an empty array");
    // Only the first element is read; further ones are ignored without a message.
    const QuorJsonValue& first = params->list()->front();
    if (!first.isTable())
        throw ReadingError("quor_builds.txt: build_params: the first element is not an object");
    const QuorJsonTable& t = *first.table();

    // Copies a required text into its field only after the check, so a refused value does not
    // overwrite the old one. The key is used in error messages and debugName in debug lines.
    const auto identity = [&](std::string_view key, std::string& field, const char* debugName) {
        const std::optional<std::string> v = p.requiredString(t, key, kBuildWhere);
        if (!v) return false;
        field = *v;
        p.debug(std::string("QuorBuildParams.") + debugName + " = " + field);
        return true;
    };
    if (!identity(H::BUNDLE_KEY, H::bundle, "bundle")) return false;
    if (!identity(H::INNER_ID_KEY, H::innerID, "innerID")) return false;
    if (!identity(H::PLATFORM_KEY, H::platform, "platform")) return false;

    std::optional<std::vector<std::string>> language = p.requiredTexts(t, H::LANGUAGE_KEY, kBuildWhere);
    if (!language) return false;
    H::language = std::move(*language);
    for (std::size_t i = 0; i < H::language.size(); ++i) {
        p.debug("QuorBuildParams.language[" + std::to_string(i) + "] = " + H::language[i]);
    }

    if (!identity(H::PAYMENT_KEY, H::payment, "payment")) return false;

    const std::optional<bool> hasBanner = boolean(member(t, H::HAS_BANNER_KEY));
    // There is no default for this switch, so leaving it out ends the reading.
    if (!hasBanner) throw ReadingError(kBuildWhere + "has_banner field is missing or not a boolean");
    H::hasBanner = *hasBanner;
    p.debug(std::string("QuorBuildParams.hasBanner = ") + (H::hasBanner ? "True" : "False"));

    const std::optional<std::string> buildType =
        p.requiredString(t, H::BUILD_TYPE_KEY, kBuildWhere, &QuorConfigFiles::validValuesBuildType);
    if (!buildType) return false;
    H::build_type = *buildType;
    p.debug("QuorBuildParams.buildType = " + H::build_type);
    return true;
}

std::vector<CustomQualitySetting> qualitySettings(const QuorUtils::QuorJsonList& list) {
    using H = QuorProjectInfoInside;
    std::vector<CustomQualitySetting> out;
    // An element that is not an object still adds a row of zeros, so the result has as many rows
    // as the list. A list of one object with just a RAM value of 2048 and the number 5 gives
    // {2048, 0, 0} and {0, 0, 0}.
    for (const QuorJsonValue& element : list) {
        CustomQualitySetting s;
        if (const QuorJsonTable* t = element.table()) {
            s.ram = wholeNumber(member(*t, H::RAM_KEY)).value_or(0);
            s.qualityLevel = wholeNumber(member(*t, H::QUALITY_LEVEL_KEY)).value_or(0);
            s.masterTextureLimit = wholeNumber(member(*t, H::MASTER_TEXTURE_LIMIT_KEY)).value_or(0);
        }
        out.push_back(s);
    }
    return out;
}

// Reads two levels: required fields come from the "project_info" object t, the start-up switches
// from the outer object top. The switches are read last, so a failed required field leaves them
// untouched.
bool parseProjectFields(FieldParse& p, std::string_view text) {
    using H = QuorProjectInfoInside;
    const QuorJsonValue root = QuorUtils::QuorJSON::JsonDecode(text);
    if (!root.isTable()) return p.fail("quor_project.txt field parsing failed!");
    const QuorJsonTable& top = *root.table();
    const QuorJsonValue* info = member(top, H::PROJECT_INFO_KEY);
    if (info == nullptr || !info->isTable())
        return p.fail("quor_project.txt: project_info field parsing failed!");
    const QuorJsonTable& t = *info->table();

    std::optional<std::vector<std::string>> languages =
        p.requiredTexts(t, H::AVAILABLE_LANGUAGES_KEY, kProjectWhere);
    if (!languages) return false;
    H::availableLanguages = std::move(*languages);
    for (std::size_t i = 0; i < H::availableLanguages.size(); ++i) {
        p.debug("QuorProjectInfo.availableLanguages[" + std::to_string(i) +
                "] = " + H::availableLanguages[i]);
    }

    // Optional: when the member is missing or not a list, the presets keep the value they had.
    if (const QuorJsonValue* q = member(t, H::QUALITY_SETTINGS_KEY); q != nullptr && q->isList()) {
        H::customQualitySettings = qualitySettings(*q->list());
    }

    const std::optional<std::string> method =
        p.requiredString(t, H::BANNER_METHOD_KEY, kProjectWhere, &QuorConfigFiles::validValuesBannerMethod);
    if (!method) return false;
    H::bannerMethod = *method;
    p.debug("QuorProjectInfo.bannerMethod = " + H::bannerMethod);

    const QuorJsonValue* position = member(t, H::BANNER_POSITION_KEY);
    if (position == nullptr || !position->isTable()) {
        return p.fail(kProjectWhere + "banner_position field parsing failed!");
    }
    // Extends the path in the messages, so a bad x is reported as "quor_project.txt: project_info:
    // banner_position: x field has invalid value!".
    const std::string positionWhere = kProjectWhere + "banner_position: ";
    const std::optional<std::string> x = p.requiredString(*position->table(), "x", positionWhere,
                                                          &QuorConfigFiles::validValuesBannerPositionX);
    if (!x) return false;
    const std::optional<std::string> y = p.requiredString(*position->table(), "y", positionWhere,
                                                          &QuorConfigFiles::validValuesBannerPositionY);
    if (!y) return false;
    // Stored only after both coordinates passed, so the position is not left half replaced.
    H::bannerPosition = banPos{*x, *y};

    const std::optional<std::string> orientation =
        p.requiredString(t, H::ORIENTATION_KEY, kProjectWhere, &QuorConfigFiles::validValuesOrientation);
    if (!orientation) return false;
    H::orientation = *orientation;
    p.debug("QuorProjectInfo.orientation = " + H::orientation);

    std::optional<std::vector<std::string>> resolutions =
        p.requiredTexts(t, H::RESOLUTION_KEY, kProjectWhere);
    if (!resolutions) return false;
    H::resolutions = std::move(*resolutions);
    for (std::size_t i = 0; i < H::resolutions.size(); ++i) {
        p.debug("QuorProjectInfo.resolutions[" + std::to_string(i) + "] = " + H::resolutions[i]);
    }

    // The start-up switches sit beside "project_info" and never fail.
    H::disableAutoInterstitial = boolean(member(top, H::DISABLE_AUTO_INTERSTITIAL_KEY)).value_or(false);
    H::crossAd = boolean(member(top, H::CROSS_AD_KEY)).value_or(false);
    H::app_id = wholeNumber(member(top, H::APP_ID)).value_or(0);
    H::balancer_app_id = wholeNumber(member(top, H::BALANCER_APP_ID)).value_or(0);
    H::offers_app_id = wholeNumber(member(top, H::OFFERS_APP_ID)).value_or(0);
    // This switch defaults to true, unlike the other switches here: leaving it out turns it on.
    H::advertisingAtTheStart = boolean(member(top, H::AD_AT_THE_START_KEY)).value_or(true);
    H::startScreenOpacity = decimalNumber(member(top, H::START_SCREEN_OPACITY_KEY)).value_or(0.95f);
    const QuorJsonValue* console = member(top, H::ENABLE_QUORLOGGER_CONSOLE_KEY);
    // Kept as an optional text, so a missing member or a non-string stays distinct from an empty
    // string.
    H::enableQuorLoggerConsole =
        console != nullptr && console->isString() ? std::optional(*console->string()) : std::nullopt;
    const std::optional<bool> customCodeDebug = boolean(member(top, H::CUSTOM_CODE_DEBUG_KEY));
    // Three states in one text: "True", "False", or empty when the member is missing or not a
    // boolean.
    H::customCodeDebug = customCodeDebug ? (*customCodeDebug ? "True" : "False") : "";
    const QuorJsonValue* plugins = member(top, H::DEBUG_MODE_FOR_PLUGINS_KEY);
    H::debugModeForPlugins =
        plugins != nullptr && plugins->isList() ? texts(*plugins->list()) : std::vector<std::string>();
    H::interstitialDelay = wholeNumber(member(top, H::INTERSTITIAL_DELAY_KEY)).value_or(60);
    if (const QuorJsonValue* scenes = member(top, H::AUTO_INTERSTITIAL_SCENES_KEY);
        scenes != nullptr && scenes->isList()) {
        // An empty list stores a pointer to an empty vector, while a missing one leaves the
        // pointer as it was.
        H::autoInterstitialScenes = std::make_shared<std::vector<std::string>>(texts(*scenes->list()));
    }
    H::eventConsole = boolean(member(top, H::EVENT_CONSOLE)).value_or(false);
    return true;
}

std::string_view withoutByteOrderMark(std::string_view text) {
    // The UTF-8 mark is three bytes that some editors put before the text and that are not part of
    // the JSON. A text shorter than three bytes simply does not match, because substr stops at the
    // end.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

}  // namespace

// Clears the flag first so that an earlier failure does not count against this text. The flag, set
// by FieldParse::fail, decides the outcome, so the parse's return value is not needed. An
// exception leaves before _loaded is touched.
void QuorConfigFiles::ParseBuildParams(std::string_view text) {
    buildParamsError = false;
    FieldParse p(quorLogger, buildParamsError);
    p.debug("quor_builds.txt parse:");
    parseBuildFields(p, text);
    if (buildParamsError) {
        quorLogger.LogError("quor_builds.txt parsing was finished with error (s)!");
        QuorBuildParamsInside::_loaded = false;
    } else {
        QuorBuildParamsInside::_loaded = true;
        p.debug("quor_builds.txt was parsed successfully!");
    }
}

// Works like ParseBuildParams but with its own flag and _loaded, so an error in one file does not
// mark the other as failed.
void QuorConfigFiles::ParseProjectInfo(std::string_view text) {
    projectInfoError = false;
    FieldParse p(quorLogger, projectInfoError);
    p.debug("quor_project.txt parse:");
    parseProjectFields(p, text);
    if (projectInfoError) {
        quorLogger.LogError("quor_project.txt parsing was finished with error (s)!");
        QuorProjectInfoInside::_loaded = false;
    } else {
        QuorProjectInfoInside::_loaded = true;
        p.debug("quor_project.txt was parsed successfully!");
    }
}

// Called with the result of one file's reading; the files may arrive in either order.
void QuorConfigFiles::ReadFinished(ConfigFile file, bool readOk, std::string_view text,
                                   std::string_view readError) {
    try {
        // A failed read is thrown so that it shares the logging and quitting of a failed parse,
        // and the text is not looked at.
        if (!readOk) throw ReadingError(std::string(readError));
        text = withoutByteOrderMark(text);
        if (file == ConfigFile::BuildParams) {
            ParseBuildParams(text);
        } else {
            ParseProjectInfo(text);
        }
    } catch (const std::exception& e) {
        quorLogger.LogError(std::string("File reading error! Message: ") + e.what());
        bs::Application::quit(1);
    }
    // Reached after failures too. EndInit checks both _loaded flags itself, so the call has no
    // effect until both files are in.
    EndInit();
}

std::string_view QuorConfigFiles::FileName(ConfigFile file) {
    return file == ConfigFile::BuildParams ? QuorBuildParamsInside::QUOR_BUILDS_FILE_NAME
                                           : QuorProjectInfoInside::QUOR_PROJECT_FILE_NAME;
}

// An empty function is dropped, since calling it would throw. After initialisation the callback
// runs at once, inside this call; before that it waits, and if a file is never accepted it does
// not run.
void QuorConfigFiles::isParseEnd(std::function<void()> callback) {
    if (!callback) return;
    if (isInit) {
        callback();
        return;
    }
    Init.subscribe(nullptr, nextCallbackTag++, std::move(callback));
}

// Gives nothing until the file was accepted, which hides half-written fields from callers. Each
// later call makes a new copy.
std::optional<QuorBuildParams> QuorConfigFiles::GetQuorBuildParams() {
    if (!QuorBuildParamsInside::_loaded) return std::nullopt;
    return QuorBuildParams();
}

std::optional<QuorProjectInfo> QuorConfigFiles::GetQuorProjectInfo() {
    if (!QuorProjectInfoInside::_loaded) return std::nullopt;
    return QuorProjectInfo();
}

// A linear search for an exact match; an empty list accepts nothing.
bool QuorConfigFiles::IsValid(std::string_view element, const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), element) != list.end();
}

void QuorConfigFiles::EndInit() {
    // The first file to finish stops here because the other's flag is still false; the second one
    // gets past and releases the callbacks.
    if (!QuorBuildParamsInside::_loaded || !QuorProjectInfoInside::_loaded) return;
    // Set before the callbacks run, so that one which calls isParseEnd again takes the immediate
    // path instead of subscribing to an event already raised.
    isInit = true;
    // Taken out first: a callback that registers another runs it at once, and none runs twice.
    bs::Event<> waiting = Init;
    Init.reset();
    waiting.raise();
}

// Returns both value stores, the flags and the event to their starting state. Callbacks still
// waiting are dropped without being run, and printDebug goes back to off, so it has to be set
// again afterwards.
void QuorConfigFiles::ResetState() {
    QuorBuildParamsInside::Reset();
    QuorProjectInfoInside::Reset();
    printDebug = false;
    projectInfoError = false;
    buildParamsError = false;
    parsingBuildParams = false;
    parsingProjectInfo = false;
    isInit = false;
    Init.reset();
}

}  // namespace QuorConfigsParser
