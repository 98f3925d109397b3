/*
 * Checks a muzzle-flash component and the pool that hands it out, inside the battle world of the
 * shared fixture. A flash is built held, woken by finish(), then shown with ActiveParticles(),
 * which moves it, starts its effects and makes it busy until its delay has run out. The tests
 * follow that cycle by frames of 0.02 s and read the flash's effect list, its IsFree flag and the
 * pool's list. Taking a flash from the pool does not make it busy; only showing it does.
 */
#include "battle/ShotParticle.h"

#include <gtest/gtest.h>

#include <iterator>

#include "ShipWorld.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/AssetDatabase.h"

namespace shiptest {
namespace {

// Effects are built with playOnAwake off, so one that is playing was started by the call under
// test and not by waking up.
class ShotParticleTest : public ShipWorld {
protected:
    // A flash whose effects are siblings below it (none nested in another), so each plays only by itself.
    ShotParticle& flat(int effects) {
        // Nothing wakes before finish(), so playOnAwake is already off and all the children are in
        // place when the flash gathers its effects.
        bs::GameObject& root = held("Flash", {0.f, 0.f, 0.f});
        ShotParticle& flash = root.addComponent<ShotParticle>();
        for (int i = 0; i < effects; ++i)
            held("Effect" + std::to_string(i), {0.f, 0.f, 0.f}, &root)
                .addComponent<bs::ParticleSystem>()
                .playOnAwake = false;
        finish(root);
        return flash;
    }
    // One entry per effect in the order of the flash's own list, so a result can be compared by
    // position.
    static std::vector<bool> playing(const ShotParticle& flash) {
        std::vector<bool> out;
        for (const auto& p : flash.particles) out.push_back(p->isPlaying());
        return out;
    }
};

TEST_F(ShotParticleTest, PlaysEveryEffectButTheLast) {
    struct Case {
        int effects;
        std::vector<bool> playing;
    };
    // The last effect in the list is left alone: three effects give on, on, off, and a single one
    // stays silent. With no effects the flash must still move and become busy.
    for (const Case& c :
         {Case{3, {true, true, false}}, Case{1, {false}}, Case{2, {true, false}}, Case{0, {}}}) {
        SCOPED_TRACE(testing::Message() << c.effects << " effects");
        ShotParticle& flash = flat(c.effects);
        ASSERT_EQ(flash.particles.size(), static_cast<std::size_t>(c.effects));
        flash.ActiveParticles({1.f, 2.f, 3.f});
        EXPECT_EQ(playing(flash), c.playing);
        EXPECT_EQ(flash.transform().position(), bs::Vec3(1.f, 2.f, 3.f));
        EXPECT_FALSE(flash.IsFree);
        // The frame after the destroy lets the removal finish before the next case builds another
        // object of the same name.
        engine().destroy(flash.gameObject());
        world.runFrames(1);
    }
}

// The order matters because ActiveParticles() treats the last entry differently. A1 comes before B
// here; a walk level by level would give Flash, A, B, A1 and leave a different effect out.
TEST_F(ShotParticleTest, EffectsAreListedOwnFirstThenDepthFirst) {
    bs::GameObject& root = held("Flash", {0.f, 0.f, 0.f});
    root.addComponent<ShotParticle>();
    root.addComponent<bs::ParticleSystem>().playOnAwake = false;
    bs::GameObject& a = held("A", {0.f, 0.f, 0.f}, &root);
    a.addComponent<bs::ParticleSystem>().playOnAwake = false;
    held("A1", {0.f, 0.f, 0.f}, &a).addComponent<bs::ParticleSystem>().playOnAwake = false;
    held("B", {0.f, 0.f, 0.f}, &root).addComponent<bs::ParticleSystem>().playOnAwake = false;
    finish(root);
    std::vector<std::string> names;
    for (const auto& p : root.getComponent<ShotParticle>()->particles)
        names.push_back(p->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Flash", "A", "A1", "B"}));
}

TEST_F(ShotParticleTest, ContentFlashPlaysAllItsNestedEffectsAndGoesAfterTheDelay) {
    pools();
    // The template is swapped before the first flash is taken, so both flashes made here are
    // copies of the content's template and not of the one from pools().
    PoolShotParticle::Instance->template_ = bs::AssetDatabase::instance().templateRoot("ShotParticle");
    ShotParticle* flash = PoolShotParticle::Instance->GetShotParticle();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->gameObject().name(), "ShotParticle_0");
    // With a single effect nothing would be started, and the check that everything plays could not
    // hold.
    ASSERT_GE(flash->particles.size(), 2u);
    for (bool p : playing(*flash)) EXPECT_FALSE(p);
    flash->ActiveParticles({5.f, 1.f, 5.f});
    for (bool p : playing(*flash))
        EXPECT_TRUE(p) << "the last effect is nested and started by the one above it";
    EXPECT_NE(PoolShotParticle::Instance->GetShotParticle(), flash) << "busy while shown";
    EXPECT_EQ(PoolShotParticle::Instance->shotParticle.size(), 2u);

    // The two runs add up to the delay plus 0.04 s, two frames beyond it. The flash is thus seen
    // still shown 0.1 s before its end and gone shortly after.
    world.runSeconds(flash->delayDeactive - 0.1f);
    EXPECT_TRUE(flash->gameObject().activeSelf());
    world.runSeconds(0.14f);
    EXPECT_FALSE(flash->gameObject().activeSelf());
    EXPECT_TRUE(flash->IsFree);
    // The second flash was never shown and is free as well, so this also shows that the earlier
    // entry of the list wins.
    EXPECT_EQ(PoolShotParticle::Instance->GetShotParticle(), flash);
}

// Flashes taken a few at a time and shown for different times come free out of the order they were
// taken in; the pool must still hand out the first free one of its list (or grow when none is), never
// a busy one, also across destroyed entries and well past 64 of them.
TEST_F(ShotParticleTest, PoolHandsOutTheFirstFreeFlashOfItsList) {
    pools();
    PoolShotParticle& pool = *PoolShotParticle::Instance;
    // A plain scan from the front serves as the reference for the pool's answer. Destroyed entries
    // stay in the list as empty references, hence the check before the flag is read.
    const auto firstFree = [&]() -> ShotParticle* {
        for (const bs::Ref<ShotParticle>& f : pool.shotParticle)
            if (f && f->IsFree) return f.get();
        return nullptr;
    };
    // Eleven delays against 21 flashes per eight frames keep the pairing shifting: the first round
    // starts at delay 0, the second at 21 % 11 = 10.
    const float delays[] = {1.f, 0.4f, 1.8f, 0.6f, 0.5f, 1.4f, 0.8f, 0.2f, 2.6f, 1.2f, 0.3f};
    const int perFrame[] = {3, 0, 5, 1, 4, 2, 0, 6};
    std::size_t taken = 0;
    for (int frame = 0; frame < 300; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        if (frame == 60 || frame == 150) {
            // An entry that goes away is passed over.
            const std::size_t gone = frame == 60 ? 1 : 100;
            ASSERT_GT(pool.shotParticle.size(), gone);
            engine().destroy(pool.shotParticle[gone]->gameObject());
        }
        for (int i = 0; i < perFrame[frame % 8]; ++i) {
            // The expected flash has to be found before the pool is asked, since a pool that grows
            // adds a flash that is itself free.
            ShotParticle* expected = firstFree();
            const std::size_t before = pool.shotParticle.size();
            ShotParticle* flash = pool.GetShotParticle();
            ASSERT_NE(flash, nullptr);
            if (expected) {
                EXPECT_EQ(flash, expected);
                EXPECT_EQ(pool.shotParticle.size(), before);
            } else {
                EXPECT_EQ(pool.shotParticle.size(), before + 1) << "grows only when none is free";
                EXPECT_EQ(flash, pool.shotParticle.back().get());
            }
            ASSERT_TRUE(flash->IsFree) << "handed out while still shown";
            flash->delayDeactive = delays[taken++ % std::size(delays)];
            // Showing the flash is what marks it busy; without this the next turn of the loop
            // would be given the same one again.
            flash->ActiveParticles({0.f, 0.f, 0.f});
        }
        world.step();
    }
    EXPECT_GT(pool.shotParticle.size(), 128u);
    // The 300 frames take 37 * 21 + 9 = 786 flashes, so the list has to stay below 393 entries.
    EXPECT_LT(pool.shotParticle.size(), taken / 2) << "freed flashes were used again";
}

TEST_F(ShotParticleTest, DelayRunsInGameTime) {
    ShotParticle& flash = flat(2);
    flash.ActiveParticles({0.f, 0.f, 0.f});
    // The 3 s spent paused must not count towards the delay, which then runs out within 1.05 s of
    // resumed play.
    StateGame::ChangeState(StateGame::Stats::Pause);
    world.runSeconds(3.f);
    EXPECT_TRUE(flash.gameObject().activeSelf());
    EXPECT_FALSE(flash.IsFree);
    StateGame::ChangeState(StateGame::Stats::Game);
    world.runSeconds(1.05f);
    EXPECT_TRUE(flash.IsFree);
}

TEST_F(ShotParticleTest, InitRefillsTheEffects) {
    ShotParticle& flash = flat(1);
    // The list was gathered when the flash woke, so a child added later is not in it until Init()
    // runs. The count of 2 also shows that Init() starts the list afresh: appending to the old
    // entry would give 3.
    engine().createGameObject("Late", &flash.transform()).addComponent<bs::ParticleSystem>();
    EXPECT_EQ(flash.particles.size(), 1u);
    flash.Init();
    EXPECT_EQ(flash.particles.size(), 2u);
}

}  // namespace
}  // namespace shiptest
