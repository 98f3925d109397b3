/*
 * Pins down which command lines the parser accepts and which it refuses. A good line gives a
 * result whose fields hold the converted values, while a bad one gives an empty result and an
 * error text. Each limit is tested from both sides, with the last accepted value in one test and
 * values beyond it in another.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

using bs::CommandLine;

TEST(CommandLine, ParsesEveryOption) {
    std::string error;
    auto c = CommandLine::parse({"--headless", "--data-dir", "/tmp/x", "--seed", "42", "--seconds", "2.5", "--scene",
                                 "Game", "--autoplay", "--level", "3", "--device-id", "abc", "--language", "Russian",
                                 "--platform", "Android", "--editor", "1", "--debug-build", "0"},
                                error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->headless);
    EXPECT_EQ(c->dataDir, "/tmp/x");
    EXPECT_EQ(c->seed, 42u);
    // Several options are held as optional values, so they are dereferenced here; an option
    // missing from the line stays empty.
    EXPECT_FLOAT_EQ(*c->seconds, 2.5f);
    EXPECT_EQ(c->scene, "Game");
    EXPECT_TRUE(c->autoplay);
    EXPECT_EQ(*c->level, 3);
    EXPECT_EQ(*c->deviceId, "abc");
    EXPECT_EQ(*c->language, "Russian");
    EXPECT_EQ(*c->platform, "Android");
    EXPECT_TRUE(*c->editor);
    EXPECT_FALSE(*c->debugBuild);
}

TEST(CommandLine, RejectsBadInput) {
    // The frame and seconds options are each valid alone but refused together. A level of
    // 1073741823 would give a goal of 2147483649, two more than a 32-bit int can hold.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames", "-1"}, {"--frames", "x"}, {"--seed"},           {"--seconds", "abc"},
        {"--wat"},          {"--editor", "maybe"}, {"--frames", "2", "--seconds", "1"}, {"--device-id", ""},
        {"--frame-step", "0"},
        // Beyond the range the frame count must fit in, and numbers that are not numbers.
        {"--seconds", "40000000"}, {"--seconds", "1e30"}, {"--seconds", "86400.5"}, {"--seconds", "nan"},
        {"--seconds", "inf"}, {"--seconds", "-0.5"}, {"--seconds", "0x10"}, {"--seconds", " 5"},
        {"--frame-step", "1e-9"}, {"--frame-step", "0.0009"}, {"--frame-step", "1.5"}, {"--frame-step", "NaN"},
        {"--frames", "2147483648"},
        // The level's goal is 3 + 2 × level: it must stay far from the integer limits.
        {"--level", "2147483647"}, {"--level", "1073741823"}, {"--level", "10000"}, {"--level", "-1"},
        {"--level", "1.5"},
        // Scene names are names in the scene folder, never paths.
        {"--scene", "../scenes/Game"}, {"--scene", "/etc/passwd"}, {"--scene", "sub/Game"}, {"--scene", ".."},
        {"--scene", ""},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(args, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        // Refusing is not enough; the parser must also say why.
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLine, AcceptsTheEndsOfEachRange) {
    std::string error;
    // These ends are inclusive. Zero is exact as a float and can be compared directly, while 0.001
    // is not and needs the tolerant comparison.
    auto low = CommandLine::parse({"--seconds", "0", "--frame-step", "0.001", "--level", "0"}, error);
    ASSERT_TRUE(low) << error;
    EXPECT_EQ(*low->seconds, 0.f);
    EXPECT_FLOAT_EQ(low->frameStep, 0.001f);
    // Even the longest run at the smallest step, 86400 s at 0.001 s, is 86400000 frames and fits
    // an int.
    auto high = CommandLine::parse({"--seconds", "86400", "--frame-step", "1", "--level", "9999"}, error);
    ASSERT_TRUE(high) << error;
    EXPECT_EQ(*high->seconds, 86400.f);
    EXPECT_EQ(*high->level, 9999);
    // This is the largest 32-bit int; one more is refused above.
    auto frames = CommandLine::parse({"--frames", "2147483647"}, error);
    ASSERT_TRUE(frames) << error;
    EXPECT_EQ(*frames->frames, 2147483647);
}

}  // namespace
