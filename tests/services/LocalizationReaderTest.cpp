/*
 * Feeds LocalizationReader::import XML held in string literals and checks the Result it returns,
 * so no content directory is needed. A call takes one named main document and a list of additional
 * ones, where std::nullopt stands for a file that does not exist. The main document decides which
 * tags are known, and later documents can then fill gaps in its strings. Two kinds of trouble are
 * kept apart: a document without a body adds an entry to errors and loading goes on, while a real
 * failure sets failed and empties strings.
 */
#include "services/LocalizationReader.h"

#include <gtest/gtest.h>

namespace {

using File = LocalizationReader::File;

// Shared by several tests, so an edit here shifts more than one expectation. The ru of "quit" is
// empty, its xx is not declared in Languages, and "menu" has no ru, which is the gap the merging
// test later fills.
const char* kMain = R"(<?xml version="1.0" encoding="utf-8"?>
<body>
  <Languages><English tag="en"/><Russian tag="ru"/></Languages>
  <Text>
    <Line text="play"><en>Play</en><ru>Играть</ru></Line>
    <Line text="quit"><en>Exit game</en><ru></ru><xx>ignored</xx></Line>
    <Line text="menu"><en>Old menu</en></Line>
    <Line text="menu"><en>Menu</en></Line>
  </Text>
</body>)";

// Looks up without inserting and gives two different markers, so a failed comparison tells a key
// that was not read from a key that lacks this one language.
std::string text(const LocalizationReader::Result& r, const std::string& key, SystemLanguage l) {
    const auto k = r.strings.find(key);
    if (k == r.strings.end()) return "<no key>";
    const auto t = k->second.find(l);
    return t == k->second.end() ? "<no text>" : t->second;
}

TEST(LocalizationReader, MainFileRules) {
    const auto r = LocalizationReader::import({"loc", kMain}, {});
    ASSERT_FALSE(r.failed);
    EXPECT_TRUE(r.errors.empty());
    struct Case {
        const char* key;
        SystemLanguage language;
        const char* expected;
    };
    for (const Case& c :
         {Case{"play", SystemLanguage::English, "Play"}, Case{"play", SystemLanguage::Russian, "Играть"},
          Case{"quit", SystemLanguage::Russian, "quit"},  // an empty translation is the key
          Case{"menu", SystemLanguage::English, "Menu"},  // the last Line of a key wins
          Case{"menu", SystemLanguage::Russian, "<no text>"}})
        EXPECT_EQ(text(r, c.key, c.language), c.expected) << c.key << " " << systemLanguageName(c.language);
    // The two entries are en, "Exit game", and ru, which holds the key "quit" because its element
    // was empty.
    EXPECT_EQ(r.strings.at("quit").size(), 2u) << "an unknown tag adds nothing";
    // The empty tag is expected as English although the document declares just en and ru: the
    // reader adds it itself.
    const LocalizationReader::Tags tags = {
        {"", SystemLanguage::English}, {"en", SystemLanguage::English}, {"ru", SystemLanguage::Russian}};
    EXPECT_EQ(r.tags, tags);
}

TEST(LocalizationReader, RepeatedElementsTakeTheLastAndTagsTheirFirstLanguage) {
    // Both Languages and Text occur twice. The second Languages replaces the first, so de is
    // unknown while the second Text is read; inside it fr is declared as French and then as
    // Spanish, and French keeps the tag.
    const char* doc = R"(<body>
      <Languages><German tag="de"/></Languages>
      <Languages><French tag="fr"/><Spanish tag="fr"/><Italian tag="en"/></Languages>
      <Text><Line text="a"><fr>ancien</fr></Line></Text>
      <Text><Line text="b"><fr>nouveau</fr><de>neu</de><en>nuovo</en></Line></Text>
    </body>)";
    const auto r = LocalizationReader::import({"loc", doc}, {});
    ASSERT_FALSE(r.failed) << r.errors.front();
    // "a" stood in the first Text, which is replaced as a whole and not merged with the second.
    EXPECT_EQ(r.strings.count("a"), 0u);
    EXPECT_EQ(text(r, "b", SystemLanguage::French), "nouveau");
    // The de element is present in the Line, but its tag was declared in the replaced Languages.
    EXPECT_EQ(text(r, "b", SystemLanguage::German), "<no text>");
    // "en" is Italian here, so the empty tag added as English does not take it over.
    EXPECT_EQ(text(r, "b", SystemLanguage::Italian), "nuovo");
    EXPECT_EQ(r.tags.at(""), SystemLanguage::English);
    EXPECT_EQ(r.tags.at("fr"), SystemLanguage::French);
}

TEST(LocalizationReader, AdditionalFilesOnlyAddWhatTheMainFileLacks) {
    // Covers three situations: "play" is complete in the main file, "menu" lacks Russian there,
    // and "shop" is a new key. The German declaration is there to show that it has no effect.
    const char* user = R"(<body>
      <Languages><German tag="de"/></Languages>
      <Text>
        <Line text="play"><en>Start</en><ru>Старт</ru></Line>
        <Line text="menu"><ru>Меню</ru></Line>
        <Line text="shop"><en>Shop</en><de>Laden</de></Line>
      </Text>
    </body>)";
    const char* update =
        R"(<body><Text><Line text="shop"><en>Store</en><ru>Магазин</ru></Line></Text></body>)";
    // Order matters among the additional files too, because the first text found for a key and
    // language stays. For "shop", user_loc supplies "Shop", so the later "Store" is dropped, while
    // the Russian text from the last file still fills a gap.
    const auto r = LocalizationReader::import(
        {"loc", kMain}, {{"user_loc", user}, {"missing_loc", std::nullopt}, {"fake_update_loc", update}});
    ASSERT_FALSE(r.failed);
    // The absent missing_loc is passed over silently; an additional file is optional.
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(text(r, "play", SystemLanguage::English), "Play");
    EXPECT_EQ(text(r, "menu", SystemLanguage::Russian), "Меню");
    EXPECT_EQ(text(r, "shop", SystemLanguage::English), "Shop");
    // user_loc created this key without Russian, so one entry ends up combining two files.
    EXPECT_EQ(text(r, "shop", SystemLanguage::Russian), "Магазин");
    EXPECT_EQ(text(r, "shop", SystemLanguage::German), "<no text>")
        << "an additional file's languages are ignored";
}

TEST(LocalizationReader, FileWithoutBodyIsReportedAndSkipped) {
    const char* update = R"(<body><Text><Line text="later"><en>Later</en></Line></Text></body>)";
    {
        const auto r = LocalizationReader::import({"loc", kMain},
                                                  {{"user_loc", "<root/>"}, {"fake_update_loc", update}});
        // A missing body is a reported problem and not a failure, so the file after the bad one is
        // still read.
        EXPECT_FALSE(r.failed);
        EXPECT_EQ(r.errors,
                  (std::vector<std::string>{"Localizator: <body> tag in user_loc file could not found!"}));
        EXPECT_EQ(text(r, "later", SystemLanguage::English), "Later");
    }
    {
        // Without the main file's languages no tag is known, so nothing else can be read either.
        const auto r = LocalizationReader::import({"loc", "<Text/>"}, {{"fake_update_loc", update}});
        EXPECT_FALSE(r.failed);
        EXPECT_EQ(r.errors,
                  (std::vector<std::string>{"Localizator: <body> tag in loc file could not found!"}));
        // Both outcomes are accepted: the key may be absent, or present with no translations.
        EXPECT_TRUE(r.strings.count("later") == 0 || r.strings.at("later").empty());
    }
    {
        // An additional file may have an empty Text or none at all without an error, whereas a
        // main file with a body must have both Languages and Text.
        const auto r = LocalizationReader::import({"loc", kMain},
                                                  {{"user_loc", "<body><Text/></body>"}, {"x", "<body/>"}});
        EXPECT_FALSE(r.failed);
        EXPECT_TRUE(r.errors.empty());
    }
}

TEST(LocalizationReader, FailuresLeaveTheTableEmpty) {
    // For main, nullopt is itself a failing case; for user it means that no additional file takes
    // part. The message is a fragment to search for, so the XML parser's own wording and line
    // number stay open.
    struct Case {
        const char* what;
        std::optional<std::string> main;
        std::optional<std::string> user;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no main file", std::nullopt, std::nullopt, "the file loc was not found"},
        {"broken xml", std::string("<body><Languages>"), std::nullopt, "loc: line "},
        {"unknown language", std::string(R"(<body><Languages><Klingon tag="kl"/></Languages><Text/></body>)"),
         std::nullopt, "'Klingon' is not a language name"},
        {"language name in lower case",
         std::string(R"(<body><Languages><english tag="en"/></Languages><Text/></body>)"), std::nullopt,
         "'english' is not a language name"},
        {"language without tag", std::string(R"(<body><Languages><English/></Languages><Text/></body>)"),
         std::nullopt, "the language English has no tag attribute"},
        {"no Languages", std::string("<body><Text/></body>"), std::nullopt, "<Languages> is missing"},
        {"no Text", std::string(R"(<body><Languages><English tag="en"/></Languages></body>)"), std::nullopt,
         "<Text> is missing"},
        {"Line without key",
         std::string(
             R"(<body><Languages><English tag="en"/></Languages><Text><Line><en>x</en></Line></Text></body>)"),
         std::nullopt, "a Line has no text attribute"},
        {"broken additional file", std::string(kMain), std::string("<body><Text>"), "user_loc: line "},
    };
    for (const Case& c : cases) {
        const auto r = LocalizationReader::import({"loc", c.main}, {{"user_loc", c.user}});
        EXPECT_TRUE(r.failed) << c.what;
        // Matters most for the broken additional file: the main document there is valid, yet its
        // strings must not survive the failure.
        EXPECT_TRUE(r.strings.empty()) << c.what;
        ASSERT_FALSE(r.errors.empty()) << c.what;
        // The failure is expected as the last error, which leaves room for earlier reports in the
        // list.
        const std::string& last = r.errors.back();
        // rfind with position 0 is a prefix test. The prefix names loc even when user_loc is the
        // broken file; the name of the actual culprit comes inside the parentheses.
        EXPECT_EQ(last.rfind("Localizator: Can't load loc file! (", 0), 0u) << c.what << ": " << last;
        EXPECT_NE(last.find(c.message), std::string::npos) << c.what << ": " << last;
        EXPECT_EQ(last.back(), ')') << c.what;
    }
}

}  // namespace
