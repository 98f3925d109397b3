/*
 * Checks the sound files in the repository's own content folder and not generated ones, so it
 * fails when an asset is removed, damaged or badly cut. Effects and both music sets are loaded
 * through the folder loader and then judged by name, number and length.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

std::filesystem::path resources() {
    return std::filesystem::path(test::TestWorld::repositoryContentDir()) / "Resources";
}

TEST(AudioContent, TheEffectsTheGamePlaysAreThere) {
    test::LogCapture log;
    std::vector<std::string> names;
    for (const auto& clip : AudioClip::loadFolder(resources() / "Sounds")) {
        names.push_back(clip->name());
        EXPECT_GT(clip->length(), 0.02f) << clip->name();
        EXPECT_LT(clip->length(), 2.f) << clip->name();
    }
    // The folder loader skips a file it can't decode and only logs it, so without this check a
    // damaged effect could go unnoticed.
    EXPECT_TRUE(log.errors().empty());
    for (const char* wanted : {"click", "coin"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    // "shoot" is played as a random variant: every clip whose name contains it.
    EXPECT_GE(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.find("shoot") != n.npos; }),
              2);
}

TEST(AudioContent, EachMusicSetHasTracksOfUsefulLength) {
    for (const char* set : {"Menu", "Game"}) {
        test::LogCapture log;
        const auto tracks = AudioClip::loadFolder(resources() / "Music" / set);
        // Each set is held to these limits separately, so a full Menu folder can't make up for a
        // thin Game folder.
        EXPECT_GE(tracks.size(), 2u) << set;
        EXPECT_TRUE(log.errors().empty()) << set;
        for (const auto& t : tracks) {
            EXPECT_GE(t->length(), 20.f) << t->name();
            EXPECT_LE(t->length(), 40.f) << t->name();
        }
    }
}

}  // namespace
}  // namespace bs
