/*
 * Runs the static Localizator against a temporary content directory, build and project settings
 * written straight into their static fields, and a simulated device language and platform. Init
 * picks a default language and loads the string table; GetString, HasString and Localize then
 * answer from that state. Since all of it is static and outlives a test, the order is reset,
 * configure, set the device language, Init, query. Expectations cover returned texts as well as
 * captured log lines. The closing test applies the same sequence to the shipped localization
 * files.
 */
#include "services/Localizator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Application.h"
#include "sdk/support/QuorBuildParamsInside.h"
#include "sdk/support/QuorConfigFiles.h"
#include "sdk/support/QuorProjectInfoInside.h"
#include "services/PrefsHelper.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using QuorConfigsParser::QuorBuildParamsInside;
using QuorConfigsParser::QuorConfigFiles;
using QuorConfigsParser::QuorProjectInfoInside;

// A content tree of its own holding only the localization files the test writes.
struct ContentDir {
    // mkdtemp replaces the trailing X characters in place, so it needs the writable buffer of a
    // std::string and not a literal. The unique name keeps test processes that run at the same
    // time out of each other's files.
    ContentDir() {
        std::string pattern = (fs::temp_directory_path() / "broadside-loc-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        fs::create_directories(root / "Resources");
    }
    // The error_code overload reports a failed removal through ec and does not throw, which
    // matters because an exception leaving a destructor ends the program.
    ~ContentDir() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file, so its content is complete when write returns. Binary mode keeps the bytes as given.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(root / "Resources" / (name + ".xml"), std::ios::binary) << text;
    }
    fs::path root;
};

// The keys are chosen for their gaps: "quit" has no German or Chinese, "only_ru" has neither
// English nor German, and "nothing" has no translation. "bracket" translates to something that
// looks like a key itself, and the last two Lines use a Cyrillic and an empty key.
const char* kLoc = R"(<body>
  <Languages><English tag="en"/><Russian tag="ru"/><German tag="de"/><Chinese tag="zh"/></Languages>
  <Text>
    <Line text="play"><en>Play</en><ru>Играть</ru><de>Spielen</de><zh>开始</zh></Line>
    <Line text="quit"><en>Exit game</en><ru>Выйти</ru></Line>
    <Line text="new game"><en>NEW GAME</en></Line>
    <Line text="only_ru"><ru>Только по-русски</ru></Line>
    <Line text="nothing"></Line>
    <Line text="bracket"><en>[play]</en></Line>
    <Line text="игра"><en>Game</en></Line>
    <Line text=""><en>empty key</en></Line>
  </Text>
</body>)";

class LocalizatorTest : public testing::Test {
protected:
    LocalizatorTest() : world(options()) {}
    // Called while world is being initialized: it writes loc.xml first and then points the world
    // at the directory, so the file exists before the world does.
    bs::test::TestWorld::Options options() {
        content.write("loc", kLoc);
        bs::test::TestWorld::Options o;
        o.contentDir = content.root.string();
        return o;
    }
    // State is reset on both sides of a test, so that neither leftovers from another suite nor the
    // changes made here leak through the statics.
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        Localizator::Reset();
        QuorConfigFiles::ResetState();
        bs::Application::setIsEditor(false);
        bs::Application::setPlatform(bs::RuntimePlatform::LinuxPlayer);
    }
    // Fills in the values and sets both _loaded flags, as if the two configurations had been read.
    // Call it after reset and before init, because Init chooses the default language from these
    // lists.
    static void configure(std::vector<std::string> build, std::vector<std::string> available) {
        QuorBuildParamsInside::language = std::move(build);
        QuorProjectInfoInside::availableLanguages = std::move(available);
        QuorBuildParamsInside::_loaded = true;
        QuorProjectInfoInside::_loaded = true;
    }
    // The device language has to be in place first, since Init compares it with the languages on
    // offer.
    void init(const std::string& deviceLanguage) {
        bs::Application::setSystemLanguage(deviceLanguage);
        Localizator::Init();
    }

    // Declaration order is significant. Members are initialized from top to bottom, so content
    // exists when options() uses it for world, and they are destroyed in reverse, so the directory
    // outlives the world.
    ContentDir content;
    bs::test::TestWorld world;
    bs::test::LogCapture log;
};

TEST_F(LocalizatorTest, DefaultLanguageFromTheBuildsTokensAndTheDevice) {
    // The lines field lists log lines that must be present, not the whole log. They may appear in
    // any order, but each has to match in full, including a trailing space.
    struct Case {
        const char* what;
        std::vector<std::string> build, available;
        const char* device;
        SystemLanguage expected;
        bool loaded;
        std::vector<std::string> lines;
    };
    // A build token counts if the project also lists it and it names a known language. Among the
    // survivors the device language is preferred, then English, then the first one: with RU and DE
    // on a French device, neither French nor English is offered, so the result is Russian. If no
    // token survives, the language stays Unknown and DefLangLoaded is false.
    const std::vector<Case> cases = {
        {"device language offered",
         {"RU", "EN"},
         {"RU", "EN"},
         "Russian",
         SystemLanguage::Russian,
         true,
         {"Localizator: available_tokens (quor_project): RU; EN; ",
          "Localizator: current_tokens (quor_builds): RU; EN; ",
          "Localizator: Languages converted: Russian; English; ",
          "Localizator: Real SystemLanguage is Russian", "Localizator: Default Language is Russian"}},
        {"device language not offered",
         {"RU", "EN"},
         {"RU", "EN"},
         "German",
         SystemLanguage::English,
         true,
         {"Localizator: Default Language not loaded;", "Localizator: Inconsistent: Can set English",
          "Localizator: Inconsistent: DefaultLanguage is English"}},
        {"no English to fall back on",
         {"RU", "DE"},
         {"RU", "DE"},
         "French",
         SystemLanguage::Russian,
         true,
         {"Localizator: Inconsistent: Can't set English, get first",
          "Localizator: Inconsistent: DefaultLanguage is Russian"}},
        {"traditional Chinese reads Chinese",
         {"EN", "CN"},
         {"EN", "CN"},
         "ChineseTraditional",
         SystemLanguage::Chinese,
         true,
         {"Localizator: Real SystemLanguage is ChineseTraditional",
          "Localizator: Safe SystemLanguage is Chinese"}},
        {"available but not a known token",
         {"XX", "EN"},
         {"XX", "EN"},
         "English",
         SystemLanguage::English,
         true,
         {"Localizator: Language token XX is invalid!", "Localizator: Languages converted: English; "}},
        {"offered by the build, not by the project",
         {"DE", "EN"},
         {"EN"},
         "German",
         SystemLanguage::English,
         true,
         {"Localizator: Language token DE not supported."}},
        {"tokens compare exactly",
         {"ru"},
         {"ru"},
         "Russian",
         SystemLanguage::Unknown,
         false,
         {"Localizator: Language token ru is invalid!"}},
        {"no project languages",
         {"EN"},
         {},
         "English",
         SystemLanguage::Unknown,
         false,
         {"Localizator: Language token EN not supported.", "Localizator: Languages converted: "}},
    };
    for (const Case& c : cases) {
        // The reset has to precede configure, or it would undo it. Clearing the log keeps a line
        // from an earlier case from satisfying this one.
        reset();
        log.clear();
        configure(c.build, c.available);
        init(c.device);
        EXPECT_EQ(Localizator::defaultLanguage, c.expected) << c.what;
        EXPECT_EQ(Localizator::DefLangLoaded, c.loaded) << c.what;
        // Holds for the cases without a default language as well: being initialized does not imply
        // that a language was found.
        EXPECT_TRUE(Localizator::IsInited) << c.what;
        for (const auto& line : c.lines)
            EXPECT_NE(std::find(log.lines().begin(), log.lines().end(), line), log.lines().end())
                << c.what << ": no line \"" << line << "\"";
    }
}

TEST_F(LocalizatorTest, UnreadConfigurationLeavesNoLanguageAndTextsFallBackToEnglish) {
    // configure is deliberately not called, so both settings still count as unread.
    init("Russian");
    EXPECT_EQ(Localizator::defaultLanguage, SystemLanguage::Unknown);
    EXPECT_FALSE(Localizator::DefLangLoaded);
    const auto errors = log.errors();
    // Stops the test here if there are fewer than two errors, because the next lines index into
    // the vector.
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Localizator: Can't load default language!");
    EXPECT_EQ(errors[1].rfind("Localizator: ", 0), 0u);
    // With no default language and none requested, the lookup still reaches the English text. The
    // Russian device plays no part, although "play" has a Russian translation.
    EXPECT_EQ(Localizator::GetString("play"), "Play");
    EXPECT_EQ(Localizator::GetString("missing"), "String 'missing' not found (dl: False)");
}

TEST_F(LocalizatorTest, GetStringFallsBackFromTheLanguageToTheDefaultToEnglish) {
    // Before Init the answer is this fixed text, even for a key that loc.xml contains.
    EXPECT_EQ(Localizator::GetString("play"), "Localizator not Init!");
    configure({"RU", "EN", "DE"}, {"RU", "EN", "DE"});
    init("German");
    ASSERT_EQ(Localizator::defaultLanguage, SystemLanguage::German);
    struct Case {
        const char* key;
        SystemLanguage language;
        const char* expected;
    };
    // German is the default here. Japanese "play" therefore gives "Spielen", while Japanese "quit"
    // finds no German either and gives the English "Exit game". When all three steps miss, as for
    // "only_ru" in French, a known key is returned as its own text.
    for (const Case& c :
         {Case{"play", SystemLanguage::Russian, "Играть"}, Case{"play", SystemLanguage::Japanese, "Spielen"},
          Case{"quit", SystemLanguage::Japanese, "Exit game"},
          Case{"only_ru", SystemLanguage::French, "only_ru"},
          Case{"nothing", SystemLanguage::English, "nothing"},
          Case{"", SystemLanguage::English, "empty key"}})
        EXPECT_EQ(Localizator::GetString(c.key, c.language), c.expected) << c.key;
    EXPECT_EQ(Localizator::GetString("play"), "Spielen");
    // Without a language, HasString asks whether the key exists; German is the default and
    // "only_ru" has no German. With a language it asks for exactly that translation and does not
    // fall back.
    EXPECT_TRUE(Localizator::HasString("only_ru"));
    EXPECT_TRUE(Localizator::HasString("only_ru", SystemLanguage::Russian));
    EXPECT_FALSE(Localizator::HasString("only_ru", SystemLanguage::English));
    EXPECT_FALSE(Localizator::HasString("absent"));

    // Drops what was logged so far, so the comparison below proves that one missing key writes
    // exactly one error. The logged line is the returned text behind the "Localizator: " prefix.
    log.clear();
    EXPECT_EQ(Localizator::GetString("absent"), "String 'absent' not found (dl: True)");
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"Localizator: String 'absent' not found (dl: True)"}));
}

TEST_F(LocalizatorTest, LocalizeReplacesEveryBracketedKeyFromLeftToRight) {
    configure({"EN"}, {"EN"});
    init("English");
    struct Case {
        const char* source;
        const char* expected;
    };
    // A key may contain spaces and Cyrillic letters or be empty, but not a hyphen or another
    // bracket. So "[pla-y]" stays as it is, and in "[a [play] b]" the inner pair alone is
    // replaced. Unpaired brackets are copied through, and an unknown key puts the not-found
    // message into the text.
    for (const Case& c : {Case{"[play] [quit]", "Play Exit game"}, Case{"[play][quit]!", "PlayExit game!"},
                          Case{"no keys here", "no keys here"}, Case{"[new game]", "NEW GAME"},
                          Case{"[[play]]", "[Play]"}, Case{"[play", "[play"}, Case{"play]", "play]"},
                          Case{"[pla-y] [play]", "[pla-y] Play"}, Case{"[a [play] b]", "[a Play b]"},
                          Case{"[bracket]", "[play]"},  // a translation is not looked at again
                          Case{"[игра]", "Game"}, Case{"[]", "empty key"}, Case{"", ""},
                          Case{"[absent]", "String 'absent' not found (dl: True)"}})
        EXPECT_EQ(Localizator::Localize(c.source), c.expected) << c.source;
}

TEST_F(LocalizatorTest, DevelopmentModeUsesTheDebugLanguageOfThePreferences) {
    bs::Application::setIsEditor(true);
    // The preference is written before init because Init reads the debug language from it.
    PrefsHelper::SetString(Localizator::DebugLanguageEntry, "Russian");
    init("German");
    // The default is English whatever the device says. The debug language is held separately and
    // takes precedence when GetString is called without a language, hence the Russian text below.
    EXPECT_EQ(Localizator::defaultLanguage, SystemLanguage::English);
    EXPECT_EQ(Localizator::DebugLanguage, SystemLanguage::Russian);
    EXPECT_TRUE(log.contains("Localizator: DebugLanguage is Russian"));
    EXPECT_FALSE(log.contains("available_tokens")) << "development mode reads no configuration";
    EXPECT_EQ(Localizator::GetString("play"), "Играть");

    reset();
    // Needed again, since reset has switched the editor flag off.
    bs::Application::setIsEditor(true);
    PrefsHelper::SetString(Localizator::DebugLanguageEntry, "Elvish");
    init("German");
    EXPECT_TRUE(log.contains("Localizator: Cant set debug language"));
    // A name that does not parse leaves no usable debug language, so the English default answers.
    EXPECT_EQ(Localizator::GetString("play"), "Play");

    // Switched off, the editor chooses as a device does (and still reads the debug language).
    reset();
    log.clear();
    bs::Application::setIsEditor(true);
    Localizator::SetEditorDebug(false);
    EXPECT_TRUE(log.contains("Editor Debug Set State: False"));
    // The fallback value of 1 makes this meaningful: a result of 0 can come only from a stored
    // entry, not from a missing one.
    EXPECT_EQ(PrefsHelper::GetInt(Localizator::EditorDebugEntry, 1), 0);
    // The device path depends on the configured tokens, which the two editor runs above did
    // without.
    configure({"RU"}, {"RU"});
    init("Russian");
    EXPECT_EQ(Localizator::defaultLanguage, SystemLanguage::Russian);
    EXPECT_TRUE(log.contains("available_tokens"));
}

TEST_F(LocalizatorTest, OnIosTheCustomSwitchFollowsTheDevice) {
    configure({"EN", "RU"}, {"EN", "RU"});
    init("German");
    ASSERT_EQ(Localizator::defaultLanguage, SystemLanguage::English);
    // Changed after Init and without another Init, so the default stays English, chosen because
    // German was not on offer.
    bs::Application::setSystemLanguage("Russian");
    EXPECT_EQ(Localizator::GetString("play"), "Play");
    Localizator::is_iOS_CustomLanguage = true;
    EXPECT_EQ(Localizator::GetString("play"), "Play") << "only on iOS";
    bs::Application::setPlatform(bs::RuntimePlatform::IPhonePlayer);
    // The switch and the platform are both required. Once they hold, the current device language
    // is used and not the one seen during Init.
    EXPECT_EQ(Localizator::GetString("play"), "Играть");
}

TEST_F(LocalizatorTest, MissingMainFileIsLoggedAndLeavesAnEmptyTable) {
    // The fixture wrote this file and built the world already; deleting it now still has an effect
    // because the table is not loaded until Init.
    fs::remove(content.root / "Resources" / "loc.xml");
    configure({"EN"}, {"EN"});
    init("English");
    EXPECT_TRUE(Localizator::IsInited);
    EXPECT_TRUE(Localizator::GetStrings().empty());
    EXPECT_TRUE(log.contains("Localizator: Can't load loc file! (the file loc was not found)"));
}

TEST_F(LocalizatorTest, DebugModeOffWritesNothing) {
    // Set after SetUp has reset the state and before init, so the messages of Init are covered
    // too. With no configuration, Init would otherwise log that it can't load the default
    // language. Returned texts do not change.
    Localizator::isDebugMode = false;
    init("English");
    EXPECT_EQ(Localizator::GetString("absent"), "String 'absent' not found (dl: False)");
    for (const auto& l : log.lines()) EXPECT_EQ(l.find("Localizator"), std::string::npos) << l;
}

TEST(LocalizatorLanguages, EastAndSafeLanguages) {
    for (SystemLanguage l : {SystemLanguage::Chinese, SystemLanguage::Japanese, SystemLanguage::Korean})
        EXPECT_TRUE(Localizator::IsEastLanguage(l)) << systemLanguageName(l);
    // ChineseSimplified is not counted as an East language itself; it has to go through
    // SafeConvertLanguage first, which turns both written variants into Chinese.
    for (SystemLanguage l :
         {SystemLanguage::ChineseSimplified, SystemLanguage::Thai, SystemLanguage::Unknown})
        EXPECT_FALSE(Localizator::IsEastLanguage(l)) << systemLanguageName(l);
    EXPECT_EQ(Localizator::SafeConvertLanguage(SystemLanguage::ChineseSimplified), SystemLanguage::Chinese);
    EXPECT_EQ(Localizator::SafeConvertLanguage(SystemLanguage::ChineseTraditional), SystemLanguage::Chinese);
    EXPECT_EQ(Localizator::SafeConvertLanguage(SystemLanguage::Russian), SystemLanguage::Russian);
    EXPECT_EQ(parseSystemLanguage("SerboCroatian"), SystemLanguage::SerboCroatian);
    EXPECT_EQ(parseSystemLanguage("Hindi"), std::nullopt);
    EXPECT_STREQ(systemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
}

// The shipped files: they load cleanly, and every key reads in English and Russian through the bracket
// pattern the scenes use.
TEST(LocalizationContent, ShippedFilesHaveEveryKeyInEnglishAndRussian) {
    bs::test::TestWorld world;
    bs::test::LogCapture log;
    // There is no fixture here, so the test prepares and clears the static state by hand.
    Localizator::Reset();
    QuorConfigFiles::ResetState();
    bs::Application::setIsEditor(false);
    QuorBuildParamsInside::language = {"EN", "RU"};
    QuorProjectInfoInside::availableLanguages = {"EN", "RU"};
    QuorBuildParamsInside::_loaded = QuorProjectInfoInside::_loaded = true;
    bs::Application::setSystemLanguage("Russian");
    Localizator::Init();
    // The message operand is evaluated only if the check fails, and then the error list has a
    // front element.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    // Keeps the loop below from passing on an empty or nearly empty table.
    ASSERT_GT(Localizator::GetStrings().size(), 40u);
    for (const auto& [key, translations] : Localizator::GetStrings()) {
        for (SystemLanguage l : {SystemLanguage::English, SystemLanguage::Russian}) {
            ASSERT_TRUE(translations.count(l)) << key << " lacks " << systemLanguageName(l);
            // The reader stores the key itself for an empty element, so a text equal to its key
            // means that the translation was left blank.
            EXPECT_NE(translations.at(l), key) << key << " has no " << systemLanguageName(l) << " text";
        }
        // Also proves that the key is made of characters the bracket pattern accepts; otherwise
        // the brackets would remain in the result. Russian is expected because it is both the
        // device language and on offer.
        EXPECT_EQ(Localizator::Localize("[" + key + "]"), translations.at(SystemLanguage::Russian)) << key;
    }
    // The loop above checks the keys that are present and would not notice a deleted one, so these
    // are asked for by name.
    for (const char* key :
         {"play", "pause", "resume", "restart", "menu", "victory", "defeat", "take", "get_x3", "no_internet",
          "upgrade", "price", "update_checking", "loading", "level", "quit"})
        EXPECT_TRUE(Localizator::HasString(key)) << key;
    Localizator::Reset();
    QuorConfigFiles::ResetState();
}

}  // namespace
