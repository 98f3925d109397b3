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
    const std::vector<std::vector<std::string>> bad = {
        {"--frames", "-1"}, {"--frames", "x"}, {"--seed"},           {"--seconds", "abc"},
        {"--wat"},          {"--editor", "maybe"}, {"--frames", "2", "--seconds", "1"}, {"--device-id", ""},
        {"--frame-step", "0"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
