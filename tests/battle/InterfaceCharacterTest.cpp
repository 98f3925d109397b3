/*
 * Checks the health bars that follow ships on the screen. The fixture builds a canvas with the bar
 * pool and a tagged camera, then each test adds ships and lets the world run so that every ship's
 * BaseHealth gets a bar from the pool. The tests read that bar through barOf, except where they
 * ask the pool directly. Together they cover a bar's whole round: handed out, placed by the
 * camera's projection, released when its ship dies, and given to a later ship before the pool
 * grows.
 */
#include "battle/InterfaceCharacter.h"

#include <gtest/gtest.h>

#include "ShipWorld.h"
#include "battle/PoolInterfaceCharacter.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace shiptest {
namespace {

class InterfaceCharacterTest : public ShipWorld {
protected:
    // The 800 by 600 screen set here is where the pixel factors in the position test come from, so
    // the two must change together.
    InterfaceCharacterTest() {
        bs::Screen::setSize(800, 600);
        bs::GameObject& canvas = held("Canvas", {0.f, 0.f, 0.f});
        canvas.addComponent<bs::Canvas>();
        pool = &canvas.addComponent<PoolInterfaceCharacter>();
        pool->parent = &canvas;
        pool->template_ = bs::AssetDatabase::instance().templateRoot("HealthBar");
        finish(canvas);

        bs::GameObject& cam = held("Camera", {0.f, 60.f, -60.f});
        cam.transform().setRotation(bs::math::euler(45.f, 0.f, 0.f));
        // The camera object gets the Camera tag as well as the component. The test that brings a
        // camera in late builds the same pair.
        cam.addComponent<TypeObject>().Type = Types::Camera;
        camera = &cam.addComponent<bs::Camera>();
        finish(cam);
    }
    bs::GameObject& bot(const std::string& name, const bs::Vec3& at) {
        return botShip(at, 0.f, Parts{true, true, false, true}, name);
    }
    // Null means either that the ship has no BaseHealth or that it holds no bar yet, so callers
    // let the world run and assert the result before using it.
    static InterfaceCharacter* barOf(bs::GameObject& ship) {
        BaseHealth* h = ship.getComponent<BaseHealth>();
        return h ? h->interfaceCharacter.get() : nullptr;
    }
    PoolInterfaceCharacter* pool = nullptr;
    bs::Camera* camera = nullptr;
};

TEST_F(InterfaceCharacterTest, BarsFollowTheirShipsOnTheScreen) {
    bs::GameObject& b = bot("Bot_0", {10.f, 0.f, 5.f});
    world.runSeconds(0.2f);
    InterfaceCharacter* bar = barOf(b);
    ASSERT_NE(bar, nullptr);
    // The ship is teleported, and one frame must be enough for the bar to catch up. The last
    // place, the origin, is 60 below and 60 ahead of a camera pitched by 45 degrees, so it lies on
    // the view axis: about (0.5, 0.5) in the viewport and (400, 300) in pixels.
    for (bs::Vec3 at : {bs::Vec3(10.f, 0.f, 5.f), bs::Vec3(-20.f, 0.f, 30.f), bs::Vec3(0.f, 0.f, 0.f)}) {
        b.transform().setPosition(at);
        world.runFrames(1);
        // The expected point is projected from the ship's position after the frame, as the ship
        // may itself have moved during it.
        const bs::Vec3 vp = camera->worldToViewportPoint(b.transform().position());
        EXPECT_NEAR(bar->point.x, vp.x, 1e-5f);
        EXPECT_NEAR(bar->point.y, vp.y, 1e-5f);
        EXPECT_NEAR(bar->drawPositionVector.x, vp.x * 800.f, 1e-3f);
        EXPECT_NEAR(bar->drawPositionVector.y, vp.y * 600.f, 1e-3f);
        // The stored vector alone would not show that the bar was drawn there, so the rectangle's
        // own screen position is compared too, with a looser tolerance.
        const bs::Vec2 pivot = bar->getComponent<bs::RectTransform>()->screenPosition();
        EXPECT_NEAR(pivot.x, bar->drawPositionVector.x, 0.01f);
        EXPECT_NEAR(pivot.y, bar->drawPositionVector.y, 0.01f);
    }
}

TEST_F(InterfaceCharacterTest, PlayersBarIsGreenOnGreyAndABotsRedOnGrey) {
    bs::GameObject& p = playerShip({0.f, 0.f, 0.f}, 0.f, Parts{true, false, false, true});
    bs::GameObject& b = bot("Bot_0", {20.f, 0.f, 0.f});
    world.runSeconds(0.2f);
    ASSERT_TRUE(barOf(p) && barOf(b));
    const bs::Color green{0.f, 1.f, 0.f, 1.f}, red{1.f, 0.f, 0.f, 1.f}, grey{0.5f, 0.5f, 0.5f, 1.f};
    EXPECT_EQ(barOf(p)->sliderFill->color, green);
    EXPECT_EQ(barOf(p)->sliderBack->color, grey);
    EXPECT_EQ(barOf(b)->sliderFill->color, red);
    EXPECT_EQ(barOf(b)->sliderBack->color, grey);
}

TEST_F(InterfaceCharacterTest, BarOfASunkShipVanishesAndServesTheNextShip) {
    bs::GameObject& first = bot("Bot_0", {10.f, 0.f, 0.f});
    bs::GameObject& second = bot("Bot_1", {-10.f, 0.f, 0.f});
    world.runSeconds(0.2f);
    InterfaceCharacter* firstBar = barOf(first);
    InterfaceCharacter* secondBar = barOf(second);
    ASSERT_TRUE(firstBar && secondBar);
    EXPECT_NE(firstBar, secondBar);
    EXPECT_EQ(pool->interfacesCharacter.size(), 2u);

    // No frame runs between the damage and the next checks: the bar must be hidden and free by the
    // time TakeDamage returns.
    first.getComponent<BaseHealth>()->TakeDamage(100);
    EXPECT_FALSE(firstBar->gameObject().activeSelf());
    EXPECT_TRUE(firstBar->IsFree);
    EXPECT_TRUE(secondBar->gameObject().activeSelf()) << "other bars stay";
    // Released bars are switched off and kept by the pool, so firstBar can still be read after its
    // ship has died.
    const bs::Vec3 parked = firstBar->drawPositionVector;
    first.transform().setPosition({30.f, 0.f, 30.f});
    world.runFrames(2);
    EXPECT_EQ(firstBar->drawPositionVector, parked) << "an inactive bar no longer follows";

    // The pool holds one free bar and one in use. The new ship must get the free one, with its
    // name, target and slider set afresh, so nothing of Bot_0 shows.
    bs::GameObject& third = bot("Bot_2", {0.f, 0.f, 20.f});
    world.runSeconds(0.2f);
    EXPECT_EQ(barOf(third), firstBar);
    EXPECT_EQ(firstBar->gameObject().name(), "Interface_Bot_2");
    EXPECT_EQ(firstBar->transformTarget.get(), &third);
    EXPECT_FLOAT_EQ(firstBar->sliderHealth->value(), 1.f);
    EXPECT_EQ(pool->interfacesCharacter.size(), 2u) << "no new bar while one is free";

    // All the bars now belong to living ships, so the pool has to grow from two to three, with the
    // new bar at the end of the list.
    bot("Bot_3", {0.f, 0.f, -20.f});
    world.runSeconds(0.2f);
    EXPECT_EQ(pool->interfacesCharacter.size(), 3u);
    EXPECT_EQ(pool->interfacesCharacter.back()->gameObject().name(), "Interface_Bot_3");
}

TEST_F(InterfaceCharacterTest, NewBarsStartFarAwayUnderTheParent) {
    InterfaceCharacter* bar = pool->GetInterfaceCharacter("Probe");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->gameObject().name(), "Interface_Probe");
    EXPECT_EQ(bar->transform().parent(), &pool->transform());
    EXPECT_EQ(bar->transform().position(), bs::Vec3(10000.f));
    EXPECT_FALSE(bar->IsFree) << "a fresh bar is not free until it is released";
    // The first bar was never released, so a second request may not return it.
    EXPECT_NE(pool->GetInterfaceCharacter("Other"), bar);
}

TEST_F(InterfaceCharacterTest, ChangeSliderIgnoresAFreeBar) {
    bs::GameObject& b = bot("Bot_0", {10.f, 0.f, 0.f});
    world.runSeconds(0.2f);
    InterfaceCharacter* bar = barOf(b);
    ASSERT_NE(bar, nullptr);
    // The bar is released first, so the change that follows reaches a bar without an owner and
    // must leave its slider full.
    bar->DeactivateInterface();
    bar->ChangeSlider(100, 10);
    EXPECT_FLOAT_EQ(bar->sliderHealth->value(), 1.f);
}

TEST_F(InterfaceCharacterTest, WithoutACameraTheBarWaitsForOne) {
    engine().destroy(camera->gameObject());
    // A frame passes so that the camera is gone before the bot and its bar appear.
    world.runFrames(1);
    bs::GameObject& b = bot("Bot_0", {10.f, 0.f, 0.f});
    world.runSeconds(0.3f);
    InterfaceCharacter* bar = barOf(b);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->camera);
    // The zero vector serves here as the mark of a bar that was never placed. The last check
    // relies on it to see that placing has begun.
    EXPECT_EQ(bar->drawPositionVector, bs::Vec3(0.f));
    bs::GameObject& cam = held("Camera2", {0.f, 50.f, -50.f});
    cam.transform().setRotation(bs::math::euler(45.f, 0.f, 0.f));
    cam.addComponent<TypeObject>().Type = Types::Camera;
    cam.addComponent<bs::Camera>();
    finish(cam);
    world.runFrames(2);
    EXPECT_TRUE(bar->camera);
    EXPECT_NE(bar->drawPositionVector, bs::Vec3(0.f));
}

}  // namespace
}  // namespace shiptest
