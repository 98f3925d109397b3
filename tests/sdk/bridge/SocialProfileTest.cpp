/*
 * Checks how FB and VK profiles turn a supplied birthday, gender and marital status into stored
 * text, and how a finished profile is written out as JSON. Each test runs with the clock held at
 * one day, so the expected ages stay fixed. The birthday tests feed tables of input text to
 * SetBirthday, and the others call the setters directly or leave the profile untouched. Where JSON
 * is produced, it is decoded again and compared as a table.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "sdk/bridge/FB.h"
#include "sdk/bridge/MockBridge.h"
#include "sdk/bridge/NativeBridge.h"
#include "sdk/bridge/VK.h"
#include "sdk/support/QuorJSON.h"
#include "sdk/support/QuorJsonTable.h"
#include "support/TestWorld.h"

namespace {

using QuorEvents::FB;
using QuorEvents::VK;
using namespace std::chrono_literals;

// Noon on 15 June 2024, local time.
double fixedNow() {
    // sys_days counts whole days from 1970-01-01, here 19889, and the added half day gives
    // 19889.5, so the clock hook works in days with the time as a fraction.
    return static_cast<double>(
               std::chrono::sys_days(std::chrono::year_month_day{2024y, std::chrono::June, 15d})
                   .time_since_epoch()
                   .count()) +
           0.5;
}

class SocialProfileTest : public testing::Test {
protected:
    void SetUp() override {
        // The clock is a static hook, so the old one is kept and put back in TearDown; otherwise
        // later tests in the same process would still see June 2024.
        saved = QuorEvents::QuorSocialAPI::localNowDays;
        QuorEvents::QuorSocialAPI::localNowDays = fixedNow;
    }
    void TearDown() override { QuorEvents::QuorSocialAPI::localNowDays = saved; }
    std::function<double()> saved;
};

struct BirthdayCase {
    const char* text;
    const char* birthday;
    const char* age;
};

// On the fixed day 6/15/2000 gives 24, while 6/16/2000 gives 23 because that birthday is a day
// away. Empty parts are skipped and parts after the third ignored. A missing or non-numeric year
// is stored as 0000 with no age, yet 02/29 without a year is rejected.
TEST_F(SocialProfileTest, FacebookBirthdaysAreMonthDayYear) {
    const BirthdayCase cases[] = {
        {"10/02/2000", "2000:10:02", "23"},
        {"6/15/2000", "2000:06:15", "24"},
        {"6/16/2000", "2000:06:16", "23"},
        {"2/29/2000", "2000:02:29", "24"},
        {"1/1/99", "0099:01:01", "1925"},
        {"//10//02//2000//", "2000:10:02", "23"},
        {" 7 / 4 / +1990 ", "1990:07:04", "33"},
        {"10/02/2000/extra", "2000:10:02", "23"},
        {"02/29/2001", "", ""},
        {"13/01/2000", "", ""},
        {"0/10/2000", "", ""},
        {"10/02/0", "", ""},
        {"10/02/10000", "", ""},
        {"10/02", "0000:10:02", ""},
        {"10/02/abc", "0000:10:02", ""},
        {"02/29", "", ""},
        {"12/31", "0000:12:31", ""},
        {"2147483648/1/2000", "", ""},
        {"10", "", ""},
        {"abc", "", ""},
        {"", "", ""},
    };
    for (const BirthdayCase& c : cases) {
        SCOPED_TRACE(c.text);
        FB profile;
        profile.SetBirthday(c.text);
        // A rejected date must leave an empty string, not nullopt; an unset optional would fail
        // this comparison.
        EXPECT_EQ(profile.birthday, std::optional<std::string>(c.birthday));
        EXPECT_EQ(profile.age, std::optional<std::string>(c.age));
    }
}

// Unlike FB, VK needs a usable year: 02.10 gives two empty strings, not 0000:10:02.
TEST_F(SocialProfileTest, VkBirthdaysAreDayMonthYear) {
    const BirthdayCase cases[] = {
        {"02.10.2000", "2000:10:02", "23"},
        {"15.6.2000", "2000:06:15", "24"},
        {"..2..10..2000..", "2000:10:02", "23"},
        {"29.02.2001", "", ""},
        {"02.13.2000", "", ""},
        {"02.10", "", ""},
        {"02.10.year", "", ""},
        {"", "", ""},
    };
    for (const BirthdayCase& c : cases) {
        SCOPED_TRACE(c.text);
        VK profile;
        profile.SetBirthday(c.text);
        EXPECT_EQ(profile.birthday, std::optional<std::string>(c.birthday));
        EXPECT_EQ(profile.age, std::optional<std::string>(c.age));
    }
}

TEST_F(SocialProfileTest, VkCodesNameGenderAndMaritalStatus) {
    // Codes 0 and 8 sit just outside the named range 1 to 7.
    const std::pair<int, const char*> statuses[] = {
        {1, "single"},           {2, "in a relationship"},  {3, "engaged"}, {4, "married"},
        {5, "it's complicated"}, {6, "actively searching"}, {7, "in love"}, {0, "unknown"},
        {8, "unknown"},          {-1, "unknown"},
    };
    for (const auto& [code, text] : statuses) {
        VK profile;
        profile.SetMaritalStatus(code);
        EXPECT_EQ(profile.maritalStatus, std::optional<std::string>(text)) << code;
    }

    VK profile;
    profile.SetGender(3);
    EXPECT_FALSE(profile.gender.has_value()) << "an unknown code sets nothing";
    profile.SetGender(1);
    EXPECT_EQ(profile.gender, std::optional<std::string>("female"));
    profile.SetGender(0);
    EXPECT_EQ(profile.gender, std::optional<std::string>("female"));
    profile.SetGender(2);
    EXPECT_EQ(profile.gender, std::optional<std::string>("male"));
}

TEST_F(SocialProfileTest, FacebookTextsAreTakenAsGivenAndAbsentBecomesEmpty) {
    FB profile;
    // Comparing addresses proves that the chained setters return the same profile, not a copy.
    EXPECT_EQ(&profile.SetGender("male").SetMaritalStatus(std::nullopt).SetBirthday("1/2/2003"), &profile);
    EXPECT_EQ(profile.gender, std::optional<std::string>("male"));
    EXPECT_EQ(profile.maritalStatus, std::optional<std::string>(""));
    profile.SetGender(std::nullopt);
    EXPECT_EQ(profile.gender, std::optional<std::string>(""));
}

TEST_F(SocialProfileTest, FinishingLogsTheProfileAsJsonAndSwitchesTheBridgeDebugModeOn) {
    // install hands back the bridge it replaces, which has to be reinstalled at the end because
    // the bridge is shared state.
    auto previous = QuorEvents::NativeBridge::install(std::make_unique<QuorEvents::MockBridge>());
    bs::test::LogCapture log;

    VK profile;
    profile.SetGender(2).SetBirthday("02.10.2000");
    profile.ConfigureFinished();

    ASSERT_EQ(log.lines().size(), 1u);
    const std::string prefix = "QuorEvents: json social: ";
    // rfind with position 0 is a starts-with test, and the substr below relies on it.
    ASSERT_EQ(log.lines()[0].rfind(prefix, 0), 0u) << log.lines()[0];
    bool ok = false;
    const QuorUtils::QuorJsonValue json =
        QuorUtils::QuorJSON::JsonDecode(log.lines()[0].substr(prefix.size()), ok);
    ASSERT_TRUE(ok);
    const QuorUtils::QuorJsonTable expected{
        {"gender", "male"}, {"birthday", "2000:10:02"}, {"marital_status", nullptr}, {"age", "23"}};
    EXPECT_EQ(json, QuorUtils::QuorJsonValue(expected));
    EXPECT_TRUE(QuorEvents::NativeBridge::GetDebugMode());

    QuorEvents::NativeBridge::install(std::move(previous));
}

// Fields never set are written as null, whereas an FB setter given nullopt stores an empty string.
TEST_F(SocialProfileTest, AFreshProfileIsAllNull) {
    FB profile;
    bool ok = false;
    const auto json = QuorUtils::QuorJSON::JsonDecode(profile.ToJson(), ok);
    ASSERT_TRUE(ok);
    const QuorUtils::QuorJsonTable expected{
        {"gender", nullptr}, {"birthday", nullptr}, {"marital_status", nullptr}, {"age", nullptr}};
    EXPECT_EQ(json, QuorUtils::QuorJsonValue(expected));
}

}  // namespace
