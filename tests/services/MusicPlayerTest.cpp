/*
 * Runs the music player against a recording audio backend and checks which clips start, when they
 * fade and what volume they reach. A test spawns the player, may change its fields before the
 * first frame, and then moves time or loads scenes; the current track is read through
 * MusicPlayer::Instance and the started clips through the backend's Play records. Scene names
 * choose between the menu and battle sets, and a fade-out has to finish before the next track
 * follows. The sound switch and volume in UserSettings are shared state that acts on the running
 * track.
 */
#include "services/MusicPlayer.h"

#include <gtest/gtest.h>

#include <set>

#include "AudioServiceFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "services/AudioFader.h"
#include "services/CustomMusicSource.h"

namespace {

using Kind = bs::AudioRecord::Kind;

// Clip names in the two shipped sets. A track's object carries the name of its clip, so a lookup
// here tells which set the current track came from.
const std::set<std::string> kMenuTracks = {"harbour", "lighthouse"};
const std::set<std::string> kGameTracks = {"broadside", "cannon_run"};

class MusicPlayerTest : public audiotest::AudioServiceTest {
protected:
    // The player as the first scene holding it makes it; `prepare` runs before its first frame.
    template <class F>
    MusicPlayer& player(F&& prepare) {
        // Spawning already sets Instance, while the first track is made in the first frame.
        // Changes made by prepare, or by the caller before its first step, therefore still affect
        // that track.
        spawn("MusicPlayer");
        MusicPlayer* p = MusicPlayer::Instance.get();
        EXPECT_NE(p, nullptr);
        prepare(*p);
        return *p;
    }
    MusicPlayer& player() {
        return player([](MusicPlayer&) {});
    }
    // Short clips so a test can run through several tracks.
    MusicPlayer& playerWithClips(std::vector<bs::AssetRef<bs::AudioClip>> menu,
                                 std::vector<bs::AssetRef<bs::AudioClip>> game) {
        return player([&](MusicPlayer& p) {
            p.menu_music = std::move(menu);
            p.game_music = std::move(game);
            // Keeps the order the player builds for itself, menu clips first and battle clips
            // after them; the sets have to be replaced together or all_music would still hold the
            // shipped clips.
            p.all_music = p.menu_music;
            p.all_music.insert(p.all_music.end(), p.game_music.begin(), p.game_music.end());
        });
    }

    CustomMusicSource* track() const {
        // Null covers two cases, no player and a player without a current track, so tests can use
        // it to assert silence.
        return MusicPlayer::Instance ? MusicPlayer::Instance->current_track.get() : nullptr;
    }
    std::string trackName() const { return track() ? track()->gameObject().name() : std::string(); }
    static bs::AudioSource& sourceOf(CustomMusicSource& t) { return *t.getComponent<bs::AudioSource>(); }
    // True while the track has a fader that will stop it at the end, which tells a fade-out from
    // the fade-in at the start.
    static bool endFading(CustomMusicSource& t) { return t.fader && t.fader->StopOnEnd; }
    std::vector<std::string> playedClips() const {
        std::vector<std::string> out;
        for (const auto& r : recordsOf(Kind::Play)) out.push_back(r.clip);
        return out;
    }
};

TEST_F(MusicPlayerTest, FirstRunPlaysAMenuTrackThatFadesInToTheSoundVolume) {
    // The player's Volume multiplies the user's sound volume: 0.5 × 0.8 = 0.4 is the level the
    // fade-in must reach and the value expected in MaxVolume.
    MusicPlayer& p = player([](MusicPlayer& m) { m.Volume = 0.8f; });
    EXPECT_EQ(p.menu_music.size(), 2u);
    EXPECT_EQ(p.game_music.size(), 2u);
    ASSERT_EQ(p.all_music.size(), 4u);
    EXPECT_TRUE(kMenuTracks.count(p.all_music[0]->name()) && kGameTracks.count(p.all_music[3]->name()))
        << "menu clips first";
    EXPECT_EQ(p.mode, MusicPlayer::MusicMode::Menu);

    world.step();
    CustomMusicSource* t = track();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(kMenuTracks.count(trackName())) << trackName();
    EXPECT_EQ(t->transform().parent(), &p.transform());
    ASSERT_EQ(playedClips(), std::vector<std::string>{trackName()});
    // A spatial blend of 0 makes the source fully 2D, so the music does not depend on where the
    // listener is.
    EXPECT_EQ(sourceOf(*t).spatialBlend(), 0.f);

    world.runSeconds(0.75f);
    // Taken during the fade-in, so the volume has to lie between silence and the final 0.4. After
    // another second the fader must be gone.
    const float midway = sourceOf(*t).volume();
    EXPECT_GT(midway, 0.1f);
    EXPECT_LT(midway, 0.4f);
    world.runSeconds(1.f);
    EXPECT_FALSE(t->fader) << "the fade-in is over";
    EXPECT_FLOAT_EQ(sourceOf(*t).volume(), 0.5f * 0.8f);
    EXPECT_FLOAT_EQ(t->MaxVolume, 0.4f);
    EXPECT_TRUE(sourceOf(*t).isPlaying());
}

TEST_F(MusicPlayerTest, TheSceneNameChoosesTheSet) {
    struct Case {
        const char* from;
        const char* to;
        bool changes;
    };
    // "loading" belongs to neither set and leaves the running track alone, and so does loading a
    // scene of the same kind again. A change between Menu and Game is what starts a fade-out.
    const Case cases[] = {
        {"Menu", "loading", false}, {"Menu", "Game", true},     {"Game", "Game", false},
        {"Game", "Menu", true},     {"Game", "loading", false}, {"Menu", "Menu", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // A fresh world per case keeps the track and mode of the previous row out of this one.
        world.restart();
        player();
        world.step();
        ASSERT_TRUE(world.loadScene(c.from));
        // Long enough for a fade-out of 1.5 seconds and the start of the following track, so the
        // player has settled on the set of the first scene before the second is loaded.
        world.runSeconds(4.f);
        CustomMusicSource* before = track();
        ASSERT_NE(before, nullptr);
        const auto& fromSet = std::string(c.from) == "Menu" ? kMenuTracks : kGameTracks;
        ASSERT_TRUE(fromSet.count(trackName())) << trackName();
        ASSERT_TRUE(world.loadScene(c.to));
        world.step();
        ASSERT_EQ(track(), before) << "the old track is current until it has faded out";
        EXPECT_EQ(endFading(*before), c.changes);
        // Two seconds outlast the 1.5-second fade-out, so by now the replacement must be current
        // if there is to be one.
        world.runSeconds(2.f);
        if (!c.changes) {
            EXPECT_EQ(track(), before);
            continue;
        }
        ASSERT_NE(track(), nullptr);
        EXPECT_NE(track(), before);
        const auto& wanted = std::string(c.to) == "Menu" ? kMenuTracks : kGameTracks;
        EXPECT_TRUE(wanted.count(trackName())) << trackName();
    }
}

TEST_F(MusicPlayerTest, APlayerMadeByABattleSceneStartsOneBattleTrackThatObeysTheSwitch) {
    // As when the player's object is part of the scene being loaded: created, then the load is announced.
    player();
    // The scene is announced before the player's first frame. The first track must come from the
    // battle set straight away, and the single Play record shows that no menu track was started
    // and then replaced.
    ASSERT_TRUE(world.loadScene("Game"));
    world.runSeconds(2.f);
    CustomMusicSource* t = track();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(kGameTracks.count(trackName())) << trackName();
    EXPECT_EQ(playedClips().size(), 1u);
    EXPECT_FALSE(t->stop);
    EXPECT_FALSE(endFading(*t));
    // Wait follows the switch, which shows that this track really is connected to the settings
    // although it was made during a scene load.
    UserSettings::SetSoundEnabled(false);
    EXPECT_TRUE(t->Wait);
}

TEST_F(MusicPlayerTest, GoingToBattleFadesTheMenuTrackOutOverOneAndAHalfSeconds) {
    ASSERT_TRUE(world.loadScene("Menu"));
    player();
    world.runSeconds(2.f);
    CustomMusicSource* menu = track();
    ASSERT_NE(menu, nullptr);
    // The Ref turns false once the object is destroyed, which a raw pointer cannot show. The menu
    // pointer may be used just as long as this Ref still holds.
    const bs::Ref<bs::GameObject> menuObject(menu->gameObject());
    // The loading scene must not begin the fade, so the 1.5 seconds below are counted from the
    // load of "Game".
    ASSERT_TRUE(world.loadScene("loading"));
    world.runSeconds(0.5f);
    ASSERT_TRUE(world.loadScene("Game"));
    // Drops the Play record of the menu track, so what is recorded from here on belongs to the
    // battle track.
    backend->clearRecords();

    // At 1.4 of 1.5 seconds the old track is still audible but nearly silent: a straight fade from
    // 0.5 would leave about 0.5 × 0.1 / 1.5 = 0.03. The further 0.3 seconds pass the end of the
    // fade, and the next track starts.
    world.runSeconds(1.4f);
    ASSERT_TRUE(menuObject);
    EXPECT_GT(sourceOf(*menu).volume(), 0.f);
    EXPECT_LT(sourceOf(*menu).volume(), 0.1f);
    EXPECT_TRUE(playedClips().empty()) << "the battle track waits for the fade-out";
    world.runSeconds(0.3f);
    EXPECT_FALSE(menuObject) << "the faded track is gone";
    ASSERT_EQ(playedClips().size(), 1u);
    EXPECT_TRUE(kGameTracks.count(playedClips()[0]));
    EXPECT_EQ(trackName(), playedClips()[0]);
    EXPECT_EQ(MusicPlayer::Instance->mode, MusicPlayer::MusicMode::Game);
}

TEST_F(MusicPlayerTest, ASixtySecondTrackFadesOutAtFiftyEightAndAHalfThenTheNextStarts) {
    playerWithClips({clip("long", 60.f), clip("other", 60.f)}, {clip("battle", 60.f)});
    world.step();
    CustomMusicSource* first = track();
    ASSERT_NE(first, nullptr);
    const std::string firstName = trackName();
    EXPECT_TRUE(firstName == "long" || firstName == "other");
    const bs::Ref<bs::GameObject> firstObject(first->gameObject());

    ASSERT_TRUE(world.runUntil([&] { return endFading(*first); }, 70.f));
    // The fade-out begins one fade length before the end of the clip, 60 − 1.5 = 58.5 seconds. The
    // tolerance of two frames allows for the check being made once per frame.
    EXPECT_NEAR(sourceOf(*first).time(), 58.5f, 2 * world.frameStep());
    // Waits for the faded track's object to go, and the extra step after it gives the player a
    // frame in which to start the next one.
    ASSERT_TRUE(world.runUntil([&] { return !firstObject; }, 3.f));
    world.step();
    ASSERT_NE(track(), nullptr);
    EXPECT_NE(track(), first);
    EXPECT_TRUE(trackName() == "long" || trackName() == "other") << "the menu set again: " << trackName();
    EXPECT_EQ(playedClips().size(), 2u);
}

TEST_F(MusicPlayerTest, TracksWithoutFadeRunToTheirEnd) {
    MusicPlayer& p = playerWithClips({clip("a", 3.f)}, {});
    // Tracks are made from the template, so Fade has to be switched off there before the first
    // step creates one.
    p.TrackTemplate->getComponent<CustomMusicSource>()->Fade = false;
    world.step();
    CustomMusicSource* t = track();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->fader);
    EXPECT_FLOAT_EQ(sourceOf(*t).volume(), 0.5f);
    // The 3-second clip is still running at 2.9 seconds and over at 3.1. Without a fade the volume
    // is full from the first frame to the last, and the set's one clip is then started again.
    world.runSeconds(2.9f);
    EXPECT_EQ(track(), t);
    EXPECT_FLOAT_EQ(sourceOf(*t).volume(), 0.5f);
    world.runSeconds(0.2f);
    EXPECT_NE(track(), t);
    EXPECT_EQ(playedClips(), (std::vector<std::string>{"a", "a"}));
}

TEST_F(MusicPlayerTest, APausedListenerHoldsTheTrack) {
    playerWithClips({clip("a", 4.f), clip("b", 4.f)}, {});
    world.runSeconds(2.f);
    CustomMusicSource* t = track();
    ASSERT_NE(t, nullptr);
    const float at = sourceOf(*t).time();
    bs::Audio::setListenerPaused(true);
    // Ten seconds are far more than the rest of the 4-second clip. The position must stand still,
    // and the player must not take a held source for a finished one and move on.
    world.runSeconds(10.f);
    EXPECT_EQ(track(), t) << "a held track is not over";
    EXPECT_FLOAT_EQ(sourceOf(*t).time(), at);
    EXPECT_EQ(playedClips().size(), 1u);
    bs::Audio::setListenerPaused(false);
    // The track was held at about 2 seconds, so 3 more carry it past its end at 4 and the second
    // clip begins.
    world.runSeconds(3.f);
    EXPECT_NE(track(), t);
    EXPECT_EQ(playedClips().size(), 2u);
}

TEST_F(MusicPlayerTest, FadesFinishWhileTheGameIsPaused) {
    ASSERT_TRUE(world.loadScene("Menu"));
    player();
    world.runSeconds(2.f);
    CustomMusicSource* menu = track();
    ASSERT_NE(menu, nullptr);
    // With a time scale of 0 the scaled clock stands still. The menu track can be replaced within
    // 3 seconds only if its fade runs on unscaled time.
    bs::Time::setTimeScale(0.f);
    ASSERT_TRUE(world.loadScene("Game"));
    world.runSeconds(3.f);
    EXPECT_NE(track(), menu);
    EXPECT_TRUE(kGameTracks.count(trackName())) << trackName();
}

TEST_F(MusicPlayerTest, SwitchingSoundOffMutesTheTrackWhichReturnsToItsPlace) {
    MusicPlayer& p = player();
    world.runSeconds(5.f);
    CustomMusicSource* t = track();
    ASSERT_NE(t, nullptr);
    // The position at the moment of muting; the place to return to is worked out from it.
    const float mutedAt = sourceOf(*t).time();

    // What the menu's sound switch does.
    UserSettings::SetSoundEnabled(false);
    UserSettings::SetSoundVolume(0.f);
    EXPECT_TRUE(t->Wait);
    // The place to return to lies one fade length after the muting. With a fade of 1.5 seconds, a
    // track muted at 5 seconds has wait_time 6.5.
    EXPECT_NEAR(t->wait_time, mutedAt + t->FadeTime, 1e-4f);
    world.runSeconds(2.f);
    EXPECT_FLOAT_EQ(sourceOf(*t).volume(), 0.f);
    EXPECT_TRUE(sourceOf(*t).isPlaying()) << "it keeps playing silently";
    EXPECT_EQ(track(), t);

    UserSettings::SetSoundEnabled(true);
    UserSettings::SetSoundVolume(0.5f);
    EXPECT_FALSE(t->Wait);
    // The source went on silently for about 2 seconds, to around 7, and is set back to wait_time
    // when the switch comes on. Without that step the music would resume later in the clip than
    // where it was lost.
    EXPECT_NEAR(sourceOf(*t).time(), mutedAt + t->FadeTime, 1e-3f);
    // The position is restored at once by the setting call, while the volume is checked after one
    // frame has run.
    world.step();
    EXPECT_FLOAT_EQ(sourceOf(*t).volume(), 0.5f * p.Volume);
    // One Play record in total: the track was muted and resumed, not started a second time.
    EXPECT_EQ(playedClips().size(), 1u);
}

TEST_F(MusicPlayerTest, WithTheSwitchOffTheTrackStaysSilentWhateverTheVolume) {
    struct Case {
        const char* name;
        bool offBeforeStart;
    };
    for (const Case c :
         {Case{"switched off while playing", false}, Case{"off when the track starts", true}}) {
        SCOPED_TRACE(c.name);
        world.restart();
        // The stored settings have to be written after the restart and then read with ReadPrefs,
        // so the player starts under the values of this case.
        bs::Settings::setInt("sound", c.offBeforeStart ? 0 : 1);
        bs::Settings::setFloat("sound_vol", 0.5f);
        UserSettings::ReadPrefs();
        player();
        world.runSeconds(2.f);
        if (!c.offBeforeStart) UserSettings::SetSoundEnabled(false);
        world.runSeconds(2.f);
        CustomMusicSource* t = track();
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->Wait);
        // The sound volume stays at 0.5 here, unlike in the test before, so silence depends on the
        // switch alone. Checking 30 frames in a row would catch a fade or volume update that lets
        // the track through for a single frame.
        for (int i = 0; i < 30; ++i) {
            world.step();
            ASSERT_FLOAT_EQ(sourceOf(*t).volume(), 0.f) << "frame " << i;
        }
        UserSettings::SetSoundEnabled(true);
        world.step();
        EXPECT_FALSE(t->Wait);
        EXPECT_FLOAT_EQ(sourceOf(*t).volume(), 0.5f);
    }
}

TEST_F(MusicPlayerTest, ClipsAreChosenFromTheSetOfTheMode) {
    using Mode = MusicPlayer::MusicMode;
    struct Case {
        const char* name;
        std::vector<const char*> menu, game, all;
        Mode mode;
        std::set<std::string> expected;  // empty: no music
    };
    // An empty battle set gives no music as long as the menu set has clips, and does not borrow
    // from it. If both sets are empty the choice falls back to all_music, which is why "x" is
    // expected there.
    const Case cases[] = {
        {"menu set", {"m1", "m2"}, {"g1"}, {"m1", "m2", "g1"}, Mode::Menu, {"m1", "m2"}},
        {"battle set", {"m1"}, {"g1", "g2"}, {"m1", "g1", "g2"}, Mode::Game, {"g1", "g2"}},
        {"no mode: everything", {"m1"}, {"g1"}, {"m1", "g1"}, Mode::None, {"m1", "g1"}},
        {"battle set empty", {"m1"}, {}, {"m1"}, Mode::Game, {}},
        {"both sets empty", {}, {}, {"x"}, Mode::Game, {"x"}},
        {"no clips at all", {}, {}, {}, Mode::Menu, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.restart();
        backend->clearRecords();
        bs::test::LogCapture log;
        // The clips last 30 seconds, so none of them can end by itself during the twelve frames
        // below.
        auto clips = [](const std::vector<const char*>& names) {
            std::vector<bs::AssetRef<bs::AudioClip>> out;
            for (const char* n : names) out.push_back(clip(n, 30.f));
            return out;
        };
        player([&](MusicPlayer& p) {
            // Custom mode keeps the player from starting or chaining tracks itself, so each clip
            // seen comes from a call to Play in the loop.
            p.IsCustomMode = true;
            p.menu_music = clips(c.menu);
            p.game_music = clips(c.game);
            p.all_music = clips(c.all);
            p.mode = c.mode;
        });
        std::set<std::string> seen;
        // Repeated so that both clips of a pair turn up. If the picks were even and independent,
        // one of the two would be missed in 2 × (1/2)^12, or 1 in 2048 runs.
        for (int i = 0; i < 12; ++i) {
            MusicPlayer::Instance->Play();
            world.step();
            if (CustomMusicSource* t = track()) {
                seen.insert(t->Clip->name());
                // The player lets go of the track before its object is destroyed, so the next Play
                // starts with no current track and has nothing to fade out.
                MusicPlayer::Instance->current_track.reset();
                bs::destroy(t->gameObject());
            }
        }
        EXPECT_EQ(seen, c.expected);
        // An empty choice is a normal outcome: it gives no track, but must not log an error
        // either.
        EXPECT_TRUE(log.errors().empty());
    }
}

TEST_F(MusicPlayerTest, CustomModeAndEndStop) {
    {
        SCOPED_TRACE("custom mode: no first track and no chaining");
        MusicPlayer& p = playerWithClips({clip("a", 3.f)}, {});
        // Still ahead of the first frame, so the automatic first track is suppressed as well as
        // the chaining after a track ends.
        p.IsCustomMode = true;
        world.runSeconds(1.f);
        EXPECT_EQ(track(), nullptr);
        p.Play();
        // The clip lasts 3 seconds, so 5 seconds leave time for a second start that must not
        // happen.
        world.runSeconds(5.f);
        EXPECT_EQ(playedClips(), std::vector<std::string>{"a"});
        EXPECT_EQ(track(), nullptr) << "the track ended and nothing followed";
    }
    world.restart();
    // The backend outlives the restart, so the "a" recorded by the first block has to be removed
    // before the second one checks for silence.
    backend->clearRecords();
    {
        SCOPED_TRACE("end stop: Play does nothing");
        MusicPlayer& p = playerWithClips({clip("a", 3.f)}, {});
        p.IsEndStop = true;
        world.runSeconds(1.f);
        p.Play();
        // A scene change is a second way to start music, and IsEndStop has to block it just like
        // the direct call to Play.
        ASSERT_TRUE(world.loadScene("Game"));
        world.runSeconds(1.f);
        EXPECT_TRUE(playedClips().empty());
        EXPECT_EQ(track(), nullptr);
    }
}

TEST_F(MusicPlayerTest, PlayingAGivenClipReplacesTheTrackWithoutASecondHandOver) {
    MusicPlayer& p = playerWithClips({clip("a", 30.f)}, {});
    world.runSeconds(2.f);
    CustomMusicSource* old = track();
    ASSERT_NE(old, nullptr);
    const bs::Ref<bs::GameObject> oldObject(old->gameObject());
    // Unlike a scene change, a given clip becomes the current track at once and overlaps the old
    // one, which fades out beside it.
    p.Play(clip("fanfare", 30.f));
    ASSERT_NE(track(), nullptr);
    EXPECT_EQ(trackName(), "fanfare");
    EXPECT_TRUE(endFading(*old));
    CustomMusicSource* fanfare = track();
    world.runSeconds(3.f);
    // When the old track ends it is no longer current, so its end must not make the player choose
    // another clip. A hand-over here would add a third Play record and cut off the fanfare.
    EXPECT_FALSE(oldObject);
    EXPECT_EQ(track(), fanfare) << "the replaced track went without ending the new one";
    EXPECT_EQ(playedClips(), (std::vector<std::string>{"a", "fanfare"}));
}

TEST_F(MusicPlayerTest, PersistsAcrossScenesAndASecondCopyDestroysItself) {
    ASSERT_TRUE(world.loadScene("Menu"));
    MusicPlayer& p = player();
    EXPECT_TRUE(p.gameObject().survivesSceneLoads());
    world.runSeconds(2.f);
    CustomMusicSource* t = track();
    ASSERT_NE(t, nullptr);

    ASSERT_TRUE(world.loadScene("Menu"));
    world.step();
    // Stands for a scene that brings its own player. The newcomer must remove itself and leave
    // Instance, the running track and the Play records of the first one untouched.
    spawn("MusicPlayer");
    world.runSeconds(1.f);
    EXPECT_EQ(MusicPlayer::Instance.get(), &p);
    EXPECT_EQ(world.engine().findObjectsOfType<MusicPlayer>().size(), 1u);
    EXPECT_EQ(track(), t) << "the music goes on";
    EXPECT_EQ(playedClips().size(), 1u);
}

TEST_F(MusicPlayerTest, ABrokenTrackTemplateIsReportedAndPlaysNothing) {
    bs::test::LogCapture log;
    // The template is taken away before the first frame, so the player's own first start meets the
    // error; it is logged and current_track stays empty.
    player([](MusicPlayer& p) { p.TrackTemplate.reset(); });
    world.step();
    EXPECT_EQ(track(), nullptr);
    EXPECT_TRUE(log.contains("no track template"));
    EXPECT_TRUE(playedClips().empty());
}

}  // namespace
