/*
 * Checks the parsing of quor_builds.txt and quor_project.txt, from raw text to stored values,
 * logged errors, quit requests and completion callbacks. Most tests build a valid file as a table,
 * change one part, encode it and pass the text to ReadFinished as if a read had just ended.
 * Results land in the static fields of QuorBuildParamsInside and QuorProjectInfoInside, and the
 * getters return a snapshot once the file in question has loaded. Because that state is static,
 * the fixture resets it around each test. Callbacks wait until both files have been parsed
 * successfully.
 */
#include "sdk/support/QuorConfigFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "sdk/support/QuorBuildParamsInside.h"
#include "sdk/support/QuorJSON.h"
#include "sdk/support/QuorJsonTable.h"
#include "sdk/support/QuorProjectInfoInside.h"
#include "support/TestWorld.h"

using namespace QuorConfigsParser;
using QuorUtils::QuorJSON;
using QuorUtils::QuorJsonList;
using QuorUtils::QuorJsonTable;
using QuorUtils::QuorJsonValue;
using File = QuorConfigFiles::ConfigFile;

namespace {

// The progress tests compare whole log lines with this prefix, while errors() strips it so that
// the error tables stay short.
const std::string kPrefix = "QuorConfigParser: ";

// The baseline that passes every check. An error case changes one field of it, so the reported
// message can only come from that change.
QuorJsonTable validBuildParams() {
    return QuorJsonTable{{"bundle", "com.broadside.game"},
                         {"innerID", "broadside_android"},
                         {"platform", "android"},
                         {"language", QuorJsonList{"EN", "RU"}},
                         {"payment", "google"},
                         {"has_banner", true},
                         {"build_type", "release"}};
}

// Wraps the parameters in a one-element array, the shape the parser expects under build_params.
// The default change is an empty std::function, which must be tested before the call because
// calling an empty one throws std::bad_function_call.
std::string buildFile(const std::function<void(QuorJsonTable&)>& change = {}) {
    QuorJsonTable params = validBuildParams();
    if (change) change(params);
    return *QuorJSON::JsonEncode(QuorJsonTable{{"build_params", QuorJsonList{params}}});
}

// Holds only what goes inside project_info. The optional top-level switches are left out on
// purpose of the baseline, so a plain projectFile() shows their default values.
QuorJsonTable validProjectInfo() {
    return QuorJsonTable{
        {"available_languages", QuorJsonList{"EN", "RU"}},
        {"quality_settings",
         QuorJsonList{QuorJsonTable{{"ram", 2048}, {"quality_level", 0}, {"master_texture_limit", 1}}}},
        {"banner_method", "none"},
        {"banner_position", QuorJsonTable{{"x", "center"}, {"y", "bottom"}}},
        {"orientation", "p"},
        {"resolutions", QuorJsonList{"1080x1920"}}};
}

// `change` edits the table inside "project_info"; `top` edits the top level.
std::string projectFile(const std::function<void(QuorJsonTable&)>& change = {},
                        const std::function<void(QuorJsonTable&)>& top = {}) {
    QuorJsonTable info = validProjectInfo();
    if (change) change(info);
    QuorJsonTable root{{"project_info", info}};
    // This runs after info has been placed in root, so it can add keys beside project_info, which
    // is where the switches such as cross_ad are read from.
    if (top) top(root);
    return *QuorJSON::JsonEncode(root);
}

// Resets both the parser state and the quit request before and after each test. Without this, a
// failed parse would leave the quit flag set, and a loaded file would count towards the two that
// the callbacks wait for.
class QuorConfigFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        QuorConfigFiles::ResetState();
        bs::Application::clearQuitRequest();
    }
    void TearDown() override {
        QuorConfigFiles::ResetState();
        bs::Application::clearQuitRequest();
    }

    // Stands in for a read that succeeded: the flag is true and the error message empty, so any
    // error that follows comes from the parsing.
    void read(File file, const std::string& text) { QuorConfigFiles::ReadFinished(file, true, text, ""); }

    // Returns the captured error lines in order. A line without the prefix is kept whole rather
    // than dropped, so an unexpected message still shows up as a mismatch.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const std::string& e : log.errors())
            out.push_back(e.rfind(kPrefix, 0) == 0 ? e.substr(kPrefix.size()) : e);
        return out;
    }

    // GoogleTest builds a new fixture object for each test, so each one starts with its own
    // capture.
    bs::test::LogCapture log;
};

// One broken file and the exact error lines it must produce. The file field decides both how the
// text is parsed and which set of static fields is checked afterwards.
struct ErrorCase {
    const char* name;
    File file;
    std::string text;
    std::vector<std::string> expected;  // the error lines, prefix removed
};

// GoogleTest finds this operator by argument lookup and prints the short case name for a failing
// parameter instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ErrorCase& c) {
    return os << c.name;
}

// Joins the fixture's reset and log capture with a parameter, so the two suites below share a
// single test body.
class ConfigErrorTest : public QuorConfigFilesTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ConfigErrorTest, LogsTheMessageAsksToQuitAndStaysUnloaded) {
    const ErrorCase& c = GetParam();
    bool called = false;
    // Registered before any file is read, so it would run if the failed file were wrongly counted
    // as finished.
    QuorConfigFiles::isParseEnd([&] { called = true; });
    read(c.file, c.text);
    EXPECT_EQ(errors(), c.expected);
    EXPECT_TRUE(bs::Application::quitRequested());
    // The loaded flag and the getter are checked together: after a failure the flag stays false
    // and the getter returns nullopt, even though some static fields may already hold values.
    if (c.file == File::BuildParams) {
        EXPECT_FALSE(QuorBuildParamsInside::_loaded);
        EXPECT_FALSE(QuorConfigFiles::GetQuorBuildParams().has_value());
    } else {
        EXPECT_FALSE(QuorProjectInfoInside::_loaded);
        EXPECT_FALSE(QuorConfigFiles::GetQuorProjectInfo().has_value());
    }
    // Now the other file is read in its valid form. If a failed file counted as done, this would
    // be the second of two and would fire the callback; instead called and isInit must both stay
    // false.
    read(c.file == File::BuildParams ? File::ProjectInfo : File::BuildParams,
         c.file == File::BuildParams ? projectFile() : buildFile());
    EXPECT_FALSE(called);
    EXPECT_FALSE(QuorConfigFiles::isInit);
}

// A failure found by the parser's own checks logs two lines: the specific message, then a closing
// line that names the file.
std::vector<std::string> buildFailure(const std::string& message) {
    return {message, "quor_builds.txt parsing was finished with error (s)!"};
}
std::vector<std::string> projectFailure(const std::string& message) {
    return {message, "quor_project.txt parsing was finished with error (s)!"};
}
// This second style of failure is a single line with no closing message. It is used for unreadable
// files and for values of the wrong kind, such as a number where text is needed.
std::vector<std::string> readingError(const std::string& message) {
    return {"File reading error! Message: " + message};
}

// Path prefixes for the messages about single fields. B + "bundle field is empty!" becomes
// "quor_builds.txt: build_params: bundle field is empty!".
const std::string B = "quor_builds.txt: build_params: ";
const std::string P = "quor_project.txt: project_info: ";

// Rebuilds the table from every pair except the named one. This makes the key truly absent, which
// is a different input from a key set to null; the NullBundle case below shows that both give the
// same message for bundle.
void erase(QuorJsonTable& t, const std::string& key) {
    QuorJsonTable copy;
    for (const auto& [k, v] : t)
        if (k != key) copy.set(k, v);
    t = copy;
}

// The cases separate four outcomes. An absent field fails to parse, an empty one is reported as
// empty, and a value outside the allowed set is invalid, with case mattering: "Release" is
// refused. A field of the wrong kind is mostly a reading error, as with bundle set to 5, but a
// language that is not an array counts as a parsing failure. has_banner has one message for both
// absent and wrong kind, and the text "true" is not accepted as a boolean.
INSTANTIATE_TEST_SUITE_P(
    BuildFile, ConfigErrorTest,
    ::testing::Values(
        ErrorCase{"NotJson", File::BuildParams, "build", buildFailure("quor_builds.txt parsing failed!")},
        ErrorCase{"NotAnObject", File::BuildParams, "[{}]", buildFailure("quor_builds.txt parsing failed!")},
        ErrorCase{"NoBuildParams", File::BuildParams, R"({"params":[]})",
                  buildFailure("quor_builds.txt: build_params field parsing failed!")},
        ErrorCase{"BuildParamsNotArray", File::BuildParams, R"({"build_params":{}})",
                  buildFailure("quor_builds.txt: build_params field parsing failed!")},
        ErrorCase{"NoBundle", File::BuildParams, buildFile([](auto& t) { erase(t, "bundle"); }),
                  buildFailure(B + "bundle field parsing failed!")},
        ErrorCase{"NullBundle", File::BuildParams, buildFile([](auto& t) { t["bundle"] = nullptr; }),
                  buildFailure(B + "bundle field parsing failed!")},
        ErrorCase{"EmptyBundle", File::BuildParams, buildFile([](auto& t) { t["bundle"] = ""; }),
                  buildFailure(B + "bundle field is empty!")},
        ErrorCase{"NoInnerId", File::BuildParams, buildFile([](auto& t) { erase(t, "innerID"); }),
                  buildFailure(B + "innerID field parsing failed!")},
        ErrorCase{"EmptyInnerId", File::BuildParams, buildFile([](auto& t) { t["innerID"] = ""; }),
                  buildFailure(B + "innerID field is empty!")},
        ErrorCase{"NoPlatform", File::BuildParams, buildFile([](auto& t) { erase(t, "platform"); }),
                  buildFailure(B + "platform field parsing failed!")},
        ErrorCase{"EmptyPlatform", File::BuildParams, buildFile([](auto& t) { t["platform"] = ""; }),
                  buildFailure(B + "platform field is empty!")},
        ErrorCase{"NoLanguage", File::BuildParams, buildFile([](auto& t) { erase(t, "language"); }),
                  buildFailure(B + "language field parsing failed!")},
        ErrorCase{"LanguageNotArray", File::BuildParams, buildFile([](auto& t) { t["language"] = "EN"; }),
                  buildFailure(B + "language field parsing failed!")},
        ErrorCase{"NoPayment", File::BuildParams, buildFile([](auto& t) { erase(t, "payment"); }),
                  buildFailure(B + "payment field parsing failed!")},
        ErrorCase{"EmptyPayment", File::BuildParams, buildFile([](auto& t) { t["payment"] = ""; }),
                  buildFailure(B + "payment field is empty!")},
        ErrorCase{"NoBuildType", File::BuildParams, buildFile([](auto& t) { erase(t, "build_type"); }),
                  buildFailure(B + "build_type field parsing failed!")},
        ErrorCase{"EmptyBuildType", File::BuildParams, buildFile([](auto& t) { t["build_type"] = ""; }),
                  buildFailure(B + "build_type field is empty!")},
        ErrorCase{"CapitalisedBuildType", File::BuildParams,
                  buildFile([](auto& t) { t["build_type"] = "Release"; }),
                  buildFailure(B + "build_type field has invalid value!")},
        ErrorCase{"NoHasBanner", File::BuildParams, buildFile([](auto& t) { erase(t, "has_banner"); }),
                  readingError(B + "has_banner field is missing or not a boolean")},
        ErrorCase{"HasBannerAsText", File::BuildParams, buildFile([](auto& t) { t["has_banner"] = "true"; }),
                  readingError(B + "has_banner field is missing or not a boolean")},
        ErrorCase{"BundleNotText", File::BuildParams, buildFile([](auto& t) { t["bundle"] = 5; }),
                  readingError(B + "bundle field is not a string")},
        ErrorCase{"BuildTypeNotText", File::BuildParams, buildFile([](auto& t) { t["build_type"] = true; }),
                  readingError(B + "build_type field is not a string")},
        ErrorCase{"EmptyBuildParams", File::BuildParams, R"({"build_params":[]})",
                  readingError("quor_builds.txt: build_params field is an empty array")},
        ErrorCase{"FirstElementNotObject", File::BuildParams, R"({"build_params":["x",{}]})",
                  readingError("quor_builds.txt: build_params: the first element is not an object")}));

// The same outcomes for the project file, with banner_position adding a nested level to the
// message. Allowed values are matched exactly, so "None" and "portrait" are refused while the
// baseline's "none" and "p" pass. A value that must be an object or an array gives a parsing
// failure when it is of another kind, while a number or boolean in place of text gives a reading
// error.
INSTANTIATE_TEST_SUITE_P(
    ProjectFile, ConfigErrorTest,
    ::testing::Values(
        ErrorCase{"NotAnObject", File::ProjectInfo, "\"x\"",
                  projectFailure("quor_project.txt field parsing failed!")},
        ErrorCase{"NoProjectInfo", File::ProjectInfo, "{}",
                  projectFailure("quor_project.txt: project_info field parsing failed!")},
        ErrorCase{"ProjectInfoNotObject", File::ProjectInfo, R"({"project_info":[]})",
                  projectFailure("quor_project.txt: project_info field parsing failed!")},
        ErrorCase{"NoLanguages", File::ProjectInfo,
                  projectFile([](auto& t) { erase(t, "available_languages"); }),
                  projectFailure(P + "available_languages field parsing failed!")},
        ErrorCase{"LanguagesNotArray", File::ProjectInfo,
                  projectFile([](auto& t) { t["available_languages"] = "EN"; }),
                  projectFailure(P + "available_languages field parsing failed!")},
        ErrorCase{"NoBannerMethod", File::ProjectInfo,
                  projectFile([](auto& t) { erase(t, "banner_method"); }),
                  projectFailure(P + "banner_method field parsing failed!")},
        ErrorCase{"EmptyBannerMethod", File::ProjectInfo,
                  projectFile([](auto& t) { t["banner_method"] = ""; }),
                  projectFailure(P + "banner_method field is empty!")},
        ErrorCase{"InvalidBannerMethod", File::ProjectInfo,
                  projectFile([](auto& t) { t["banner_method"] = "None"; }),
                  projectFailure(P + "banner_method field has invalid value!")},
        ErrorCase{"NoBannerPosition", File::ProjectInfo,
                  projectFile([](auto& t) { erase(t, "banner_position"); }),
                  projectFailure(P + "banner_position field parsing failed!")},
        ErrorCase{"BannerPositionNotObject", File::ProjectInfo,
                  projectFile([](auto& t) { t["banner_position"] = "center"; }),
                  projectFailure(P + "banner_position field parsing failed!")},
        ErrorCase{"NoX", File::ProjectInfo, projectFile([](auto& t) {
                      // y is valid here, so the missing x is the only thing that can be reported.
                      t["banner_position"] = QuorJsonTable{{"y", "top"}};
                  }),
                  projectFailure(P + "banner_position: x field parsing failed!")},
        ErrorCase{"EmptyX", File::ProjectInfo, projectFile([](auto& t) {
                      t["banner_position"] = QuorJsonTable{{"x", ""}, {"y", "top"}};
                  }),
                  projectFailure(P + "banner_position: x field is empty!")},
        ErrorCase{"InvalidX", File::ProjectInfo, projectFile([](auto& t) {
                      // "top" is allowed for y but not for x, which shows that each axis has its
                      // own list of values.
                      t["banner_position"] = QuorJsonTable{{"x", "top"}, {"y", "top"}};
                  }),
                  projectFailure(P + "banner_position: x field has invalid value!")},
        ErrorCase{"NoY", File::ProjectInfo, projectFile([](auto& t) {
                      // x has to be valid for the parser to get as far as y.
                      t["banner_position"] = QuorJsonTable{{"x", "left"}};
                  }),
                  projectFailure(P + "banner_position: y field parsing failed!")},
        ErrorCase{"EmptyY", File::ProjectInfo, projectFile([](auto& t) {
                      t["banner_position"] = QuorJsonTable{{"x", "left"}, {"y", ""}};
                  }),
                  projectFailure(P + "banner_position: y field is empty!")},
        ErrorCase{"InvalidY", File::ProjectInfo, projectFile([](auto& t) {
                      // The reverse of InvalidX: "left" passes for x and fails for y.
                      t["banner_position"] = QuorJsonTable{{"x", "left"}, {"y", "left"}};
                  }),
                  projectFailure(P + "banner_position: y field has invalid value!")},
        ErrorCase{"NoOrientation", File::ProjectInfo, projectFile([](auto& t) { erase(t, "orientation"); }),
                  projectFailure(P + "orientation field parsing failed!")},
        ErrorCase{"EmptyOrientation", File::ProjectInfo, projectFile([](auto& t) { t["orientation"] = ""; }),
                  projectFailure(P + "orientation field is empty!")},
        ErrorCase{"InvalidOrientation", File::ProjectInfo,
                  projectFile([](auto& t) { t["orientation"] = "portrait"; }),
                  projectFailure(P + "orientation field has invalid value!")},
        ErrorCase{"NoResolutions", File::ProjectInfo, projectFile([](auto& t) { erase(t, "resolutions"); }),
                  projectFailure(P + "resolutions field parsing failed!")},
        ErrorCase{"ResolutionsNotArray", File::ProjectInfo, projectFile([](auto& t) {
                      // An object with the key "0" looks like a list but is not a JSON array, so
                      // it is refused.
                      t["resolutions"] = QuorJsonTable{{"0", "1080x1920"}};
                  }),
                  projectFailure(P + "resolutions field parsing failed!")},
        ErrorCase{"BannerMethodNotText", File::ProjectInfo,
                  projectFile([](auto& t) { t["banner_method"] = 3; }),
                  readingError(P + "banner_method field is not a string")},
        ErrorCase{"XNotText", File::ProjectInfo, projectFile([](auto& t) {
                      t["banner_position"] = QuorJsonTable{{"x", true}, {"y", "top"}};
                  }),
                  readingError(P + "banner_position: x field is not a string")}));

// With the success flag false, the supplied message is passed on in the reading error and the quit
// request is made just as for a bad file.
TEST_F(QuorConfigFilesTest, UnreadableFileIsAReadingError) {
    QuorConfigFiles::ReadFinished(File::ProjectInfo, false, "",
                                  "cannot open /x/quor_project.txt: No such file");
    EXPECT_EQ(errors(), readingError("cannot open /x/quor_project.txt: No such file"));
    EXPECT_TRUE(bs::Application::quitRequested());
}

// Fields are stored one by one as they pass, with no rollback. Here bundle and language come
// before payment and keep their values, while build_type comes after it and stays empty although
// the file has a valid one. Callers should therefore go by _loaded, not by a single field being
// filled.
TEST_F(QuorConfigFilesTest, ValuesBeforeTheFailingFieldStay) {
    read(File::BuildParams, buildFile([](auto& t) { erase(t, "payment"); }));
    EXPECT_EQ(QuorBuildParamsInside::bundle, "com.broadside.game");
    EXPECT_EQ(QuorBuildParamsInside::language, (std::vector<std::string>{"EN", "RU"}));
    EXPECT_EQ(QuorBuildParamsInside::build_type, "");
}

// The success path: no error, no quit request, and a snapshot whose fields match the baseline. The
// has_banner key ends up in hasBanner.
TEST_F(QuorConfigFilesTest, BuildParamsAreStoredAndSnapshotted) {
    read(File::BuildParams, buildFile());
    EXPECT_TRUE(errors().empty());
    EXPECT_FALSE(bs::Application::quitRequested());
    const std::optional<QuorBuildParams> p = QuorConfigFiles::GetQuorBuildParams();
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->bundle, "com.broadside.game");
    EXPECT_EQ(p->innerID, "broadside_android");
    EXPECT_EQ(p->platform, "android");
    EXPECT_EQ(p->language, (std::vector<std::string>{"EN", "RU"}));
    EXPECT_EQ(p->payment, "google");
    EXPECT_TRUE(p->hasBanner);
    EXPECT_EQ(p->build_type, "release");
    EXPECT_TRUE(p->_loaded);
}

// Both objects are valid and differ only in bundle, so the stored bundle tells which of them was
// used.
TEST_F(QuorConfigFilesTest, OnlyTheFirstBuildParamsObjectIsRead) {
    QuorJsonTable second = validBuildParams();
    second["bundle"] = "other";
    read(File::BuildParams,
         *QuorJSON::JsonEncode(QuorJsonTable{{"build_params", QuorJsonList{validBuildParams(), second}}}));
    EXPECT_EQ(QuorConfigFiles::GetQuorBuildParams()->bundle, "com.broadside.game");
}

// Non-text elements are converted rather than refused: 5 becomes "5" and true becomes "True" with
// a capital. The null is dropped without leaving a gap, so five elements give four strings.
TEST_F(QuorConfigFilesTest, ListElementsAreStoredAsTheirTextWithoutNulls) {
    read(File::BuildParams, buildFile([](auto& t) {
             t["language"] = QuorJsonList{"EN", 5, true, nullptr, 2.5};
         }));
    EXPECT_EQ(QuorBuildParamsInside::language, (std::vector<std::string>{"EN", "5", "True", "2.5"}));
}

// The three bytes are the UTF-8 byte order mark that some editors put at the start of a file. Left
// in place, it would come before the opening brace and is not part of the JSON text.
TEST_F(QuorConfigFilesTest, ByteOrderMarkIsSkipped) {
    read(File::BuildParams, "\xEF\xBB\xBF" + buildFile());
    EXPECT_TRUE(QuorBuildParamsInside::_loaded);
}

// Pins the exact text and order of the progress lines. List entries are logged one per line with
// their index, and booleans are written as True or False.
TEST_F(QuorConfigFilesTest, ProgressLogsWithPrintDebug) {
    QuorConfigFiles::printDebug = true;
    read(File::BuildParams, buildFile());
    read(File::ProjectInfo, projectFile());
    // Quality settings, banner position and the top-level defaults have no line here. The whole
    // log is compared, so an added, missing or reordered line fails the test.
    const std::vector<std::string> expected = {
        kPrefix + "quor_builds.txt parse:",
        kPrefix + "QuorBuildParams.bundle = com.broadside.game",
        kPrefix + "QuorBuildParams.innerID = broadside_android",
        kPrefix + "QuorBuildParams.platform = android",
        kPrefix + "QuorBuildParams.language[0] = EN",
        kPrefix + "QuorBuildParams.language[1] = RU",
        kPrefix + "QuorBuildParams.payment = google",
        kPrefix + "QuorBuildParams.hasBanner = True",
        kPrefix + "QuorBuildParams.buildType = release",
        kPrefix + "quor_builds.txt was parsed successfully!",
        kPrefix + "quor_project.txt parse:",
        kPrefix + "QuorProjectInfo.availableLanguages[0] = EN",
        kPrefix + "QuorProjectInfo.availableLanguages[1] = RU",
        kPrefix + "QuorProjectInfo.bannerMethod = none",
        kPrefix + "QuorProjectInfo.orientation = p",
        kPrefix + "QuorProjectInfo.resolutions[0] = 1080x1920",
        kPrefix + "quor_project.txt was parsed successfully!",
    };
    EXPECT_EQ(log.lines(), expected);
}

// printDebug is left as the fixture's reset leaves it, so a successful parse of both files must
// log nothing.
TEST_F(QuorConfigFilesTest, SilentWithoutPrintDebug) {
    read(File::BuildParams, buildFile());
    read(File::ProjectInfo, projectFile());
    EXPECT_TRUE(log.lines().empty());
}

// The file has none of the top-level switches, so this records their defaults, among them
// advertising on, opacity 0.95 and a delay of 60. Absence is shown in different ways:
// enableQuorLoggerConsole is nullopt, autoInterstitialScenes is a null pointer, and
// debugModeForPlugins is an empty list.
TEST_F(QuorConfigFilesTest, ProjectInfoIsStoredWithDefaults) {
    read(File::ProjectInfo, projectFile());
    const std::optional<QuorProjectInfo> p = QuorConfigFiles::GetQuorProjectInfo();
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->availableLanguages, (std::vector<std::string>{"EN", "RU"}));
    // The three numbers follow the order ram, quality_level, master_texture_limit.
    EXPECT_EQ(p->customQualitySettings, (std::vector<CustomQualitySetting>{{2048, 0, 1}}));
    EXPECT_EQ(p->bannerMethod, "none");
    EXPECT_EQ(p->bannerPosition, (banPos{"center", "bottom"}));
    EXPECT_EQ(p->orientation, "p");
    EXPECT_EQ(p->resolutions, (std::vector<std::string>{"1080x1920"}));
    EXPECT_FALSE(p->disableAutoInterstitial);
    EXPECT_FALSE(p->crossAd);
    EXPECT_TRUE(p->advertisingAtTheStart);
    EXPECT_FLOAT_EQ(p->startScreenOpacity, 0.95f);
    EXPECT_FALSE(p->enableQuorLoggerConsole.has_value());
    EXPECT_EQ(p->customCodeDebug, "");
    EXPECT_TRUE(p->debugModeForPlugins.empty());
    EXPECT_EQ(p->interstitialDelay, 60);
    EXPECT_EQ(p->autoInterstitialScenes, nullptr);
    EXPECT_FALSE(p->eventConsole);
    EXPECT_TRUE(p->_loaded);
    EXPECT_EQ(QuorProjectInfoInside::app_id, 0);
}

// Each switch gets a value different from its default, so one that is not read would be noticed.
// Numbers may also come as text: "34", "0.5" and "30" are converted. The boolean given for
// custom_code_debug is stored as the text "False".
TEST_F(QuorConfigFilesTest, TopLevelSwitchesAreRead) {
    read(File::ProjectInfo, projectFile({}, [](QuorJsonTable& top) {
             top["disable_auto_interstitial"] = true;
             top["cross_ad"] = true;
             top["app_id"] = 12;
             top["balancer_app_id"] = "34";
             top["offers_app_id"] = -5;
             top["advertising_at_the_start"] = false;
             top["start_screen_opacity"] = "0.5";
             top["enable_quorlogger_console"] = "no";
             top["custom_code_debug"] = false;
             top["debug_mode_for_plugins"] = QuorJsonList{"QuorEvents", "Countora"};
             top["interstitial_delay"] = "30";
             top["auto_interstitial_scenes"] = QuorJsonList{"Menu"};
             top["event-console"] = true;
         }));
    const QuorProjectInfo p = *QuorConfigFiles::GetQuorProjectInfo();
    EXPECT_TRUE(p.disableAutoInterstitial);
    EXPECT_TRUE(p.crossAd);
    EXPECT_EQ(QuorProjectInfoInside::app_id, 12);
    EXPECT_EQ(QuorProjectInfoInside::balancer_app_id, 34);
    EXPECT_EQ(QuorProjectInfoInside::offers_app_id, -5);
    EXPECT_FALSE(p.advertisingAtTheStart);
    EXPECT_FLOAT_EQ(p.startScreenOpacity, 0.5f);
    EXPECT_EQ(p.enableQuorLoggerConsole, std::optional<std::string>("no"));
    EXPECT_EQ(p.customCodeDebug, "False");
    EXPECT_EQ(p.debugModeForPlugins, (std::vector<std::string>{"QuorEvents", "Countora"}));
    EXPECT_EQ(p.interstitialDelay, 30);
    ASSERT_NE(p.autoInterstitialScenes, nullptr);
    EXPECT_EQ(*p.autoInterstitialScenes, std::vector<std::string>{"Menu"});
    // This compares pointers, not contents: the snapshot shares the scene list with the static
    // field instead of holding its own copy, so a change to the list through one is visible
    // through the other.
    EXPECT_EQ(p.autoInterstitialScenes, QuorProjectInfoInside::autoInterstitialScenes);
    EXPECT_TRUE(p.eventConsole);
}

// Optional switches never fail the file: a value of the wrong kind falls back to the default
// without an error. Examples are 1.5 for app_id, which gives 0, and 30.5 for the delay, which
// gives 60. Text is not taken for a boolean, nor is 0. cross_ad is set inside project_info here
// and has no effect, because it is read from the top level.
TEST_F(QuorConfigFilesTest, WrongKindsTakeTheDefaults) {
    read(File::ProjectInfo, projectFile([](QuorJsonTable& info) { info["cross_ad"] = true; },
                                        [](QuorJsonTable& top) {
                                            top["disable_auto_interstitial"] = "true";
                                            top["app_id"] = 1.5;
                                            top["advertising_at_the_start"] = 0;
                                            top["start_screen_opacity"] = "high";
                                            top["enable_quorlogger_console"] = true;
                                            top["custom_code_debug"] = "True";
                                            top["debug_mode_for_plugins"] = "QuorEvents";
                                            top["interstitial_delay"] = 30.5;
                                            top["auto_interstitial_scenes"] = "Menu";
                                            top["event-console"] = "true";
                                        }));
    const QuorProjectInfo p = *QuorConfigFiles::GetQuorProjectInfo();
    EXPECT_FALSE(p.crossAd);
    EXPECT_FALSE(p.disableAutoInterstitial);
    EXPECT_EQ(QuorProjectInfoInside::app_id, 0);
    EXPECT_TRUE(p.advertisingAtTheStart);
    EXPECT_FLOAT_EQ(p.startScreenOpacity, 0.95f);
    EXPECT_FALSE(p.enableQuorLoggerConsole.has_value());
    EXPECT_EQ(p.customCodeDebug, "");
    EXPECT_TRUE(p.debugModeForPlugins.empty());
    EXPECT_EQ(p.interstitialDelay, 60);
    EXPECT_EQ(p.autoInterstitialScenes, nullptr);
    EXPECT_FALSE(p.eventConsole);
    EXPECT_TRUE(errors().empty());
}

// Entries are repaired, not dropped. The text "1024" converts to 1024, 1.5 becomes 0, and absent
// fields become 0. The element that is not an object still takes its place as {0, 0, 0}, so the
// list keeps the length and order of the file.
TEST_F(QuorConfigFilesTest, QualitySettingsTakeZeroForWhatIsNotAWholeNumber) {
    read(File::ProjectInfo, projectFile([](QuorJsonTable& info) {
             info["quality_settings"] = QuorJsonList{
                 QuorJsonTable{{"ram", "1024"}, {"quality_level", 1.5}, {"master_texture_limit", 2}},
                 "not an object",
                 QuorJsonTable{{"ram", 4096}},
             };
         }));
    EXPECT_EQ(QuorConfigFiles::GetQuorProjectInfo()->customQualitySettings,
              (std::vector<CustomQualitySetting>{{1024, 0, 2}, {0, 0, 0}, {4096, 0, 0}}));
}

TEST_F(QuorConfigFilesTest, BannerPositionIsStoredOnlyWhenBothPartsPass) {
    // Preset by hand so that a partial write can be seen. The file then gives a valid x and an
    // invalid y; storing each part as it passed would leave "right" here instead of "left".
    QuorProjectInfoInside::bannerPosition = banPos{"left", "top"};
    read(File::ProjectInfo, projectFile([](QuorJsonTable& info) {
             info["banner_position"] = QuorJsonTable{{"x", "right"}, {"y", "middle"}};
         }));
    EXPECT_EQ(QuorProjectInfoInside::bannerPosition, (banPos{"left", "top"}));
}

// Follows the callbacks through their whole life. One parsed file is not enough, and the second
// runs them in the order they were registered.
TEST_F(QuorConfigFilesTest, CallbacksRunOnceInOrderAfterTheSecondFile) {
    std::vector<int> calls;
    QuorConfigFiles::isParseEnd([&] { calls.push_back(1); });
    QuorConfigFiles::isParseEnd([&] { calls.push_back(2); });
    read(File::BuildParams, buildFile());
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(QuorConfigFiles::isInit);
    read(File::ProjectInfo, projectFile());
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(QuorConfigFiles::isInit);
    // A further EndInit must not run the callbacks again.
    QuorConfigFiles::EndInit();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // Once isInit is true, a new callback runs at once during registration, so late callers need
    // not check the state first.
    QuorConfigFiles::isParseEnd([&] { calls.push_back(3); });
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

// The constructor of QuorProjectInfo copies the static fields whatever their state, while the
// getter returns nullopt until _loaded is true. Code that builds a snapshot directly has to check
// _loaded itself.
TEST_F(QuorConfigFilesTest, ADirectSnapshotIgnoresTheLoadedFlag) {
    QuorProjectInfoInside::orientation = "ll";
    EXPECT_FALSE(QuorConfigFiles::GetQuorProjectInfo().has_value());
    const QuorProjectInfo direct;
    EXPECT_EQ(direct.orientation, "ll");
    EXPECT_FALSE(direct._loaded);
}

// Whole strings are compared, so a leading part such as "cent" does not match, and an empty list
// accepts nothing, not even an empty string.
TEST_F(QuorConfigFilesTest, IsValidIsExactAndCaseSensitive) {
    EXPECT_TRUE(QuorConfigFiles::IsValid("center", QuorConfigFiles::validValuesBannerPositionY));
    EXPECT_FALSE(QuorConfigFiles::IsValid("Center", QuorConfigFiles::validValuesBannerPositionY));
    EXPECT_FALSE(QuorConfigFiles::IsValid("cent", QuorConfigFiles::validValuesBannerPositionY));
    EXPECT_FALSE(QuorConfigFiles::IsValid("", {}));
}

// BROADSIDE_CONTENT_DIR takes priority over the repository's content directory when it is set. A
// file that cannot be opened gives an empty string here instead of an error.
std::string contentFile(const std::string& name) {
    const char* dir = std::getenv("BROADSIDE_CONTENT_DIR");
    std::ifstream in(std::string(dir ? dir : bs::test::TestWorld::repositoryContentDir()) +
                     "/StreamingAssets/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the real content files through the same checks, so an edit to them that the parser would
// refuse fails here first. isInit being true confirms that both were accepted, which also makes it
// valid to dereference the getters below.
TEST_F(QuorConfigFilesTest, ShippedFilesAreAccepted) {
    read(File::BuildParams, contentFile("quor_builds.txt"));
    read(File::ProjectInfo, contentFile("quor_project.txt"));
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(QuorConfigFiles::isInit);
    EXPECT_EQ(QuorConfigFiles::GetQuorBuildParams()->bundle, "com.broadside.game");
    EXPECT_FALSE(QuorConfigFiles::GetQuorProjectInfo()->customQualitySettings.empty());
}

}  // namespace
