/*
 * Checks the protected settings from the bottom up: XOR with Base64 for the text, number
 * formatting in the device's style, PrefsHelper on top of both, and the listener that writes the
 * file out. A value becomes text, is encrypted with the device identifier and is stored under a
 * name encrypted in the same way; reading goes back along that path and returns the default when a
 * step fails. The identifier and the system language are therefore shared inputs, and a test that
 * changes one changes what can be read.
 */
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/storage/PreferencesFile.h"
#include "platform/storage/Settings.h"
#include "services/B64X.h"
#include "services/NumberText.h"
#include "services/PrefsFileQuitListener.h"
#include "services/PrefsHelper.h"
#include "support/TestWorld.h"

namespace {

using bs::Settings;

TEST(B64X, EncodeRepeatsTheKeyFromItsFirstByteInPlace) {
    std::vector<unsigned char> bytes = {1, 2, 3, 4, 5};
    const std::vector<unsigned char> key = {0xF0, 0x0F};
    auto& out = B64X::Encode(bytes, key);
    EXPECT_EQ(&out, &bytes);
    // The key index wraps after two bytes: 01^F0=F1, 02^0F=0D, 03^F0=F3, 04^0F=0B, and 05 meets F0
    // again to give F5. The input vector itself is overwritten.
    EXPECT_EQ(bytes, (std::vector<unsigned char>{0xF1, 0x0D, 0xF3, 0x0B, 0xF5}));
}

TEST(B64X, EncryptIsXorThenStandardBase64) {
    // "Man" xor "\0" is "Man": the classic Base64 example.
    EXPECT_EQ(B64X::Encrypt("Man", std::string(1, '\0')), "TWFu");
    // Three, two and one input bytes cover the Base64 endings with no, one and two padding signs.
    EXPECT_EQ(B64X::Encrypt("Ma", std::string(1, '\0')), "TWE=");
    EXPECT_EQ(B64X::Encrypt("M", std::string(1, '\0')), "TQ==");
    EXPECT_EQ(B64X::Encrypt("", "key"), "");
    // 'a' ^ 'k' = 0x0A -> "Cg=="
    EXPECT_EQ(B64X::Encrypt("a", "key"), "Cg==");
}

TEST(B64X, DecryptUndoesEncryptForAnyTextAndKey) {
    const char* texts[] = {"", "0", "GlobalScore", "a much longer value than the device identifier itself, repeated",
                           "Счёт игрока: 120", "日本語テキスト", "\x01\x02 binary-ish"};
    // One key is shorter than most texts and one longer than several of them, and the last has
    // multi-byte characters, so both wrapping and cutting the key short in the middle of a
    // character are tried.
    const char* keys[] = {"k", "5f1c2a9e8d7b6c5a4b3c2d1e0f9a8b7c", "ключ"};
    for (const char* t : texts)
        for (const char* k : keys) {
            // The flag starts as false, so a decrypted empty text can be told from a failure,
            // which returns an empty text too.
            bool ok = false;
            EXPECT_EQ(B64X::Decrypt(B64X::Encrypt(t, k), k, &ok), t);
            EXPECT_TRUE(ok);
        }
}

TEST(B64X, MalformedBase64IsReportedNotCrashed) {
    // In turn: a length that is not a multiple of four, too much padding, signs outside the
    // alphabet, padding followed by another group, and data after a padding sign.
    for (const char* bad : {"abc", "a===", "@@@@", "TQ==TQ==", "T=Q="}) {
        bool ok = true;
        EXPECT_EQ(B64X::Decrypt(bad, "k", &ok), "") << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

struct FloatTextCase {
    float value;
    const char* english;
    const char* russian;
};

TEST(NumberText, FloatsWithSevenSignificantDigitsInTheDeviceFormat) {
    // Seven digits are kept, so 12345678 is rounded to 1.234568E+07 while 1234567 still fits as it
    // is. On the small side 0.0001 stays plain and 0.00001 switches to an exponent. The two
    // formats differ here in the decimal sign alone.
    const FloatTextCase cases[] = {
        {0.3f, "0.3", "0,3"},          {16.f, "16", "16"},           {-2.5f, "-2.5", "-2,5"},
        {1234567.f, "1234567", "1234567"}, {12345678.f, "1.234568E+07", "1,234568E+07"},
        {0.0001f, "0.0001", "0,0001"}, {0.00001f, "1E-05", "1E-05"}, {0.f, "0", "0"},
        {1.f / 3.f, "0.3333333", "0,3333333"}, {100.f, "100", "100"},
    };
    const bs::NumberFormat en{'.', ','}, ru{',', ' '};
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText::formatFloat(c.value, en), c.english);
        EXPECT_EQ(NumberText::formatFloat(c.value, ru), c.russian);
        EXPECT_EQ(NumberText::parseFloat(c.english, en), NumberText::parseFloat(c.russian, ru));
    }
    // Parsing takes the whole text or nothing: a foreign decimal sign, trailing letters and a
    // value beyond 32 bits (at most 2147483647) give no result, while surrounding spaces are
    // accepted.
    EXPECT_FALSE(NumberText::parseFloat("0,3", en));
    EXPECT_FALSE(NumberText::parseFloat("abc", en));
    EXPECT_FALSE(NumberText::parseInt("12a"));
    EXPECT_FALSE(NumberText::parseInt("99999999999"));
    EXPECT_EQ(NumberText::parseInt(" -42 "), -42);
}

class ProtectedPrefs : public ::testing::Test {
protected:
    // The body runs after the world member has been built, so the identifier set here is the one
    // in force when a test begins. It is fixed so that tests can work out the stored names and
    // values themselves.
    ProtectedPrefs() { bs::Application::setDeviceUniqueIdentifier("device-one-0123456789"); }
    bs::test::TestWorld world;
};

TEST_F(ProtectedPrefs, EntriesAreScrambledAndRoundTrip) {
    PrefsHelper::SetInt("GlobalScore", 250);
    PrefsHelper::SetFloat("x", 0.3f);
    PrefsHelper::SetString("name", "Капитан");
    PrefsHelper::SetBool("flag", true);
    PrefsHelper::SetVector3("spot", {1.5f, -2.f, 3.25f});
    // The name is scrambled as well as the value, so the plain name finds nothing. The number is
    // stored as the encrypted text "250" and not as an integer entry.
    EXPECT_FALSE(Settings::hasKey("GlobalScore"));
    const std::string storeKey = B64X::Encrypt("GlobalScore", "device-one-0123456789");
    EXPECT_EQ(Settings::store().entryType(storeKey), bs::SettingType::String);
    EXPECT_EQ(Settings::getString(storeKey), B64X::Encrypt("250", "device-one-0123456789"));
    EXPECT_EQ(PrefsHelper::GetInt("GlobalScore", 0), 250);
    EXPECT_FLOAT_EQ(PrefsHelper::GetFloat("x", 0), 0.3f);
    EXPECT_EQ(PrefsHelper::GetString("name", ""), "Капитан");
    EXPECT_TRUE(PrefsHelper::GetBool("flag"));
    const bs::Vec3 v = PrefsHelper::GetVector3("spot");
    EXPECT_EQ(v, bs::Vec3(1.5f, -2.f, 3.25f));
    // A vector is split into entries per component, with the component added to the name before
    // encryption.
    EXPECT_TRUE(Settings::hasKey(B64X::Encrypt("spot.y", "device-one-0123456789")));
}

TEST_F(ProtectedPrefs, MissingEntriesGiveTheDefaultThroughItsText) {
    EXPECT_EQ(PrefsHelper::GetInt("never", 7), 7);
    EXPECT_FALSE(PrefsHelper::GetBool("never"));
    EXPECT_EQ(PrefsHelper::GetVector3("never"), bs::Vec3(0));
    EXPECT_EQ(PrefsHelper::GetString("never", "dflt"), "dflt");
    // The default takes the same route as a stored value: 1/3 becomes the text "0.3333333" and is
    // parsed back from it.
    EXPECT_FLOAT_EQ(PrefsHelper::GetFloat("never", 1.0f / 3.0f), 0.3333333f);
    EXPECT_FALSE(PrefsHelper::HasKey("never"));
}

TEST_F(ProtectedPrefs, PlainEntriesOfAnOlderBuildAreMigratedOnFirstRead) {
    Settings::setInt("GlobalScore", 120);
    EXPECT_TRUE(PrefsHelper::HasKey("GlobalScore"));
    // The read moves the entry: the plain one is deleted and a protected one takes its place, so
    // the store still holds one key and the second read gives the same 120.
    EXPECT_EQ(PrefsHelper::GetInt("GlobalScore", 0), 120);
    EXPECT_FALSE(Settings::hasKey("GlobalScore"));
    EXPECT_TRUE(PrefsHelper::HasKey("GlobalScore"));
    EXPECT_EQ(Settings::store().keys().size(), 1u);
    EXPECT_EQ(PrefsHelper::GetInt("GlobalScore", 0), 120);
    // A plain entry of another type migrates as the store's default.
    Settings::setString("CurrentLevel", "three");
    // The entry exists, so the caller's default of 5 does not apply. Reading a string entry as an
    // integer gives the store's own 0, and that is what is migrated.
    EXPECT_EQ(PrefsHelper::GetInt("CurrentLevel", 5), 0);
    Settings::setFloat("vol", 0.5f);
    EXPECT_FLOAT_EQ(PrefsHelper::GetFloat("vol", 1), 0.5f);
}

TEST_F(ProtectedPrefs, DeleteKeyRemovesPlainAndProtectedEntries) {
    PrefsHelper::SetInt("k", 3);
    Settings::setInt("k", 4);
    // Both forms exist under one name. If the plain 4 were left behind, the next read would
    // migrate it and the deleted key would come back.
    PrefsHelper::DeleteKey("k");
    EXPECT_FALSE(PrefsHelper::HasKey("k"));
    EXPECT_EQ(PrefsHelper::GetInt("k", -1), -1);
    Settings::setInt("plain", 1);
    PrefsHelper::SetInt("prot", 1);
    PrefsHelper::DeleteAll();
    EXPECT_TRUE(Settings::store().keys().empty());
}

TEST_F(ProtectedPrefs, AnEntryCopiedToAnotherDeviceDoesNotDecodeThere) {
    PrefsHelper::SetInt("GlobalScore", 999);
    const auto keysOne = Settings::store().keys();
    bs::Application::setDeviceUniqueIdentifier("another-device-abcdef");
    // The identifier is part of the stored name, so on the second device the lookup misses and
    // gives the default without trying to decode anything. The new write then adds a second entry
    // beside the old one.
    EXPECT_NE(PrefsHelper::StoreKey("GlobalScore"), keysOne[0]);
    EXPECT_EQ(PrefsHelper::GetInt("GlobalScore", 0), 0);
    PrefsHelper::SetInt("GlobalScore", 5);
    EXPECT_EQ(Settings::store().keys().size(), 2u);
}

TEST_F(ProtectedPrefs, AValueThatNoLongerDecodesReadsAsTheDefaultAndStaysStored) {
    const std::string key = PrefsHelper::StoreKey("GlobalScore");
    const std::string id = bs::Application::deviceUniqueIdentifier();
    struct Case {
        const char* what;
        std::string stored;
    } cases[] = {{"not base64", "%%%"}, {"not a number", B64X::Encrypt("12x", id)}, {"empty", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings::setString(key, c.stored);
        bs::test::LogCapture log;
        EXPECT_EQ(PrefsHelper::GetInt("GlobalScore", 42), 42);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("\"GlobalScore\""), std::string::npos);
        // The entry is left as it was, so a failed read does not destroy the stored value or
        // replace it with the default.
        EXPECT_EQ(Settings::getString(key), c.stored);
    }
}

TEST_F(ProtectedPrefs, FloatsFollowTheDeviceNumberFormat) {
    bs::Application::setSystemLanguage("Russian");
    PrefsHelper::SetFloat("x", 0.3f);
    const std::string stored = Settings::getString(PrefsHelper::StoreKey("x"));
    // The text inside the entry uses the decimal comma of the language in force when it was
    // written, and must be read under the same format.
    EXPECT_EQ(B64X::Decrypt(stored, bs::Application::deviceUniqueIdentifier()), "0,3");
    EXPECT_FLOAT_EQ(PrefsHelper::GetFloat("x", 0), 0.3f);
    bs::Application::setSystemLanguage("English");
}

TEST_F(ProtectedPrefs, ValuesSurviveARestart) {
    PrefsHelper::SetInt("PassedLevel", 4);
    world.restart();
    // The restart is followed by setting the same identifier again, because both the stored name
    // and the value depend on it; with another one the lookup would miss and give 0.
    bs::Application::setDeviceUniqueIdentifier("device-one-0123456789");
    EXPECT_EQ(PrefsHelper::GetInt("PassedLevel", 0), 4);
}

TEST(PrefsFileQuitListener, OneListenerSavesOnQuitFocusAndPause) {
    bs::test::TestWorld world;
    bs::GameObject& a = world.create("listener a");
    a.addComponent<PrefsFileQuitListener>();
    bs::GameObject& b = world.create("listener b");
    b.addComponent<PrefsFileQuitListener>();
    world.step();
    EXPECT_EQ(PrefsFileQuitListener::Instance.get(), a.getComponent<PrefsFileQuitListener>());
    // The second listener takes its whole object with it, so a single one is left to react to the
    // events below.
    EXPECT_EQ(world.find("listener b"), nullptr);
    EXPECT_TRUE(a.survivesSceneLoads());
    auto& prefs = bs::PreferencesFile::instance();
    const int before = prefs.saveCount();
    world.engine().notifyFocus(false);
    world.engine().notifyFocus(true);
    world.engine().notifyPause(true);
    world.engine().notifyPause(false);
    world.engine().notifyQuit();
    // One save per notification: two for focus, two for pause and one for quit. Gaining focus and
    // resuming count too, not just losing and pausing.
    EXPECT_EQ(prefs.saveCount() - before, 5);
}

}  // namespace
