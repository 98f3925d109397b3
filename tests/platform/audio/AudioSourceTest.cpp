/*
 * Drives AudioSource components inside a running engine and reads the outcome back from the null
 * backend, either from its log of records or from the state it keeps per source. The fixture
 * builds a looping "theme" object, each test then changes the component or its object, and
 * world.step() or runSeconds() moves playback on where time matters. Records pile up over a test,
 * so an expected count includes the earlier plays.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "AudioScene.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"

namespace bs {
namespace {

using Kind = AudioRecord::Kind;

class AudioSourceTest : public audiotest::AudioScene {
protected:
    AudioSource& music(bool playOnAwake = true) {
        AudioSource* s = nullptr;
        // The lambda runs before the object wakes, so the clip, loop and volume are already in
        // place when play-on-awake fires. Setting them on the returned reference would come too
        // late for that first play.
        object("music", [&](GameObject& go) {
            s = &go.addComponent<AudioSource>();
            s->setClip(theme);
            s->setLoop(true);
            s->setVolume(0.3f);
            s->setPlayOnAwake(playOnAwake);
        });
        return *s;
    }
};

TEST_F(AudioSourceTest, PlaysOnEnableAndStopsWhenDisabledOrDestroyed) {
    AudioSource& s = music();
    // recordsOf() returns a copy, so this is a snapshot; later checks have to call it again to see
    // new plays.
    auto plays = recordsOf(Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "theme");
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.3f);
    EXPECT_TRUE(s.isPlaying());

    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.setEnabled(true);
    EXPECT_EQ(recordsOf(Kind::Play).size(), 2u) << "enabled again: plays again";

    s.gameObject().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.gameObject().setActive(true);
    EXPECT_TRUE(s.isPlaying());

    EXPECT_EQ(backend->sourceCount(), 1u);
    // No frame is stepped between this call and the count, so destroying the object has to release
    // its mixer source at once.
    destroy(s.gameObject());
    EXPECT_EQ(backend->sourceCount(), 0u);
}

TEST_F(AudioSourceTest, WithoutPlayOnAwakeItWaitsToBeAsked) {
    AudioSource& s = music(false);
    world.step();
    EXPECT_TRUE(backend->records().empty());
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(backend->sourceCount(), 0u) << "no mixer source until one is needed";
    s.play();
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlay) {
    AudioSource& s = music(false);
    s.setEnabled(false);
    // The capture is set up ahead of the calls whose warning it has to hold.
    test::LogCapture log;
    s.play();
    s.playOneShot(coin);
    EXPECT_TRUE(backend->records().empty());
    EXPECT_TRUE(log.contains("cannot play while disabled"));
}

TEST_F(AudioSourceTest, OneShotsOverlapAtTheirScaleAndRunOnRealTime) {
    AudioSource* s = nullptr;
    object("sounds", [&](GameObject& go) { s = &go.addComponent<AudioSource>(); });
    s->playOneShot(coin, 0.15f);
    world.step();
    s->playOneShot(coin, 1.f);
    auto shots = recordsOf(Kind::OneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_FLOAT_EQ(shots[0].volume, 0.15f);
    // The coin lasts 0.3 s and only one frame has passed since the first shot, so the second
    // overlaps it instead of replacing it.
    EXPECT_EQ(backend->source(shots[0].source)->oneShots.size(), 2u);

    // Sound runs on real time: a paused game (time scale 0) does not hold it.
    Time::setTimeScale(0.f);
    // Half a second outlasts the 0.3 s coin, so both shots have ended although game time stood
    // still.
    world.runSeconds(0.5f);
    Time::setTimeScale(1.f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PositionCanBeSetBeforeAndDuringPlay) {
    AudioSource& s = music(false);
    s.setTime(1.25f);
    s.play();
    EXPECT_NEAR(recordsOf(Kind::Play).back().time, 1.25f, 1e-4f);
    world.runSeconds(0.5f);
    // 1.25 s plus 0.5 s is still short of the 2 s clip, so the loop has not wrapped the position.
    EXPECT_NEAR(s.time(), 1.75f, 0.02f);
    s.setTime(0.5f);
    EXPECT_NEAR(s.time(), 0.5f, 1e-4f);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    world.runSeconds(0.5f);
    EXPECT_NEAR(s.time(), 0.5f, 1e-4f);
    s.unPause();
    EXPECT_TRUE(s.isPlaying());
}

// Writes field values by name, as a content file or the inspector does.
class FieldWriter : public FieldVisitor {
public:
    // Names in the order visited. The test compares the whole list, so adding, removing or
    // reordering a field of AudioSource means updating it.
    std::vector<std::string> names;
    void visit(std::string_view n, bool& v) override {
        names.emplace_back(n);
        if (n == "mute") v = true;
    }
    void visit(std::string_view n, float& v) override {
        names.emplace_back(n);
        if (n == "volume") v = 0.25f;
        if (n == "spatialBlend") v = 1.f;
    }
    void visit(std::string_view n, int&) override { names.emplace_back(n); }
    void visit(std::string_view n, std::string&) override { names.emplace_back(n); }
    void visit(std::string_view n, Vec2&) override { names.emplace_back(n); }
    void visit(std::string_view n, Vec3&) override { names.emplace_back(n); }
    void visit(std::string_view n, Quat&) override { names.emplace_back(n); }
    void visit(std::string_view n, Color&) override { names.emplace_back(n); }
    void visitEnum(std::string_view n, int&, std::span<const EnumName>) override { names.emplace_back(n); }
    void visitRef(std::string_view n, RefBase&, const RefTarget&) override { names.emplace_back(n); }
    void visitAsset(std::string_view n, AssetSlot&) override { names.emplace_back(n); }
    void visitList(std::string_view n, ListAccess&) override { names.emplace_back(n); }
};

TEST_F(AudioSourceTest, FieldsWrittenDirectlyReachTheMixerByTheEndOfTheFrame) {
    AudioSource& s = music();
    FieldWriter writer;
    // The visitor changes values through references, so no setter runs; the step below is what has
    // to carry them to the mixer.
    s.fields(writer);
    EXPECT_EQ(writer.names, (std::vector<std::string>{"clip", "volume", "loop", "playOnAwake", "spatialBlend",
                                                      "mute", "pitch"}));
    s.transform().setPosition({4, 0, 2});
    world.step();
    // The pointer is kept across the second step, which works as long as the source stays alive in
    // the backend.
    const auto* state = backend->source(recordsOf(Kind::Play).back().source);
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->volume, 0.25f);
    EXPECT_TRUE(state->mute);
    EXPECT_FLOAT_EQ(state->spatialBlend, 1.f);
    EXPECT_EQ(state->position, Vec3(4, 0, 2));
    s.transform().setPosition({-1, 0, 0});
    world.step();
    EXPECT_EQ(state->position, Vec3(-1, 0, 0)) << "a positioned source follows its object";
}

TEST_F(AudioSourceTest, ACopiedTemplatePlaysOnItsOwn) {
    GameObject& track = world.engine().createHeldGameObject("track");
    AudioSource& original = track.addComponent<AudioSource>();
    original.setClip(theme);
    original.setVolume(0.5f);
    // Marking comes before finishConstruction(): the source has a clip and plays on awake by
    // default, so it would otherwise start here.
    world.engine().markTemplate(track);
    world.engine().finishConstruction(track);
    EXPECT_TRUE(backend->records().empty()) << "a template never plays";

    GameObject& copy = instantiate(track);
    AudioSource* played = copy.getComponent<AudioSource>();
    ASSERT_NE(played, nullptr);
    EXPECT_TRUE(played->isPlaying());
    EXPECT_FALSE(original.isPlaying());
    ASSERT_EQ(recordsOf(Kind::Play).size(), 1u);
    EXPECT_FLOAT_EQ(recordsOf(Kind::Play)[0].volume, 0.5f);
}

TEST_F(AudioSourceTest, ANewBackendGetsTheSourceWithItsSettings) {
    AudioSource& s = music();
    auto next = std::make_unique<NullAudioBackend>();
    NullAudioBackend* replacement = next.get();
    Audio::setBackend(std::move(next));
    // recordsOf() reads through this pointer, so it has to name the new backend before the next
    // call. The new log starts empty, which is why one play is expected below and not two.
    backend = replacement;
    EXPECT_FALSE(s.isPlaying()) << "the new mixer has not been asked to play anything";
    s.play();
    auto plays = recordsOf(Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "theme");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.3f);
    EXPECT_TRUE(plays[0].loop);
}

}  // namespace
}  // namespace bs
