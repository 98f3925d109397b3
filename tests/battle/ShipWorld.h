#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "battle/BaseHealth.h"
#include "battle/BotAttack.h"
#include "battle/BotHealth.h"
#include "battle/MoveBot.h"
#include "battle/MovePlayer.h"
#include "battle/ParametrsAttack.h"
#include "battle/ParametrsBot.h"
#include "battle/ParametrsPlayer.h"
#include "battle/ParametrsShipCore.h"
#include "battle/PlayerAttack.h"
#include "battle/PlayerHealth.h"
#include "battle/PoolShipCores.h"
#include "battle/PoolShotParticle.h"
#include "battle/ShipCore.h"
#include "battle/ShipTypes.h"
#include "battle/ShotParticle.h"
#include "battle/StateGame.h"
#include "battle/TypeObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "services/PrefsHelper.h"
#include "support/TestWorld.h"

namespace shiptest {

using Types = TypeObject::Types;

// Which parts a ship built in code gets.
struct Parts {
    bool rigidbody = true;
    bool move = true;
    bool attack = true;
    bool health = true;
};

// A battle world built in code from records with their default values, run through the real engine with
// one physics step per frame. Every ship carries its kind tag, collider and health on one object, as the
// templates do.
class ShipWorld : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    // Degrees one turn step covers from `awayDeg` off the wanted heading: ships blend rotations linearly
    // by `t` and normalise, which covers a share of the chord between them rather than of the angle.
    static float turnOfOneStep(float awayDeg, float t) {
        const float half = 0.5f * awayDeg * bs::math::kDeg2Rad;
        return 2.f * std::atan2(t * std::sin(half), (1.f - t) + t * std::cos(half)) * bs::math::kRad2Deg;
    }

    ShipWorld() : world(options()) {
        bs::registerGameTypes();
        registerShipTypes();
        StateGame::OnStartLevel();
        bs::Input::clearAxisOverrides();
    }
    ~ShipWorld() override {
        bs::Input::clearAxisOverrides();
        StateGame::OnStartLevel();
    }

    static bs::test::TestWorld::Options options() {
        bs::test::TestWorld::Options o;
        o.frameStep = kStep;
        o.fixedStep = kStep;
        return o;
    }

    bs::Engine& engine() { return world.engine(); }

    // An object whose components wake only when finish() is called, so fields can be set first.
    bs::GameObject& held(const std::string& name, const bs::Vec3& at, bs::GameObject* parent = nullptr) {
        bs::GameObject& go = engine().createHeldGameObject(name, parent ? &parent->transform() : nullptr);
        if (parent)
            go.transform().setLocalPosition(at);
        else
            go.transform().setPosition(at);
        return go;
    }
    bs::GameObject& finish(bs::GameObject& root) {
        engine().finishConstruction(root);
        return root;
    }

    // Two guns a side along a hull 2 wide and 6 long, whose bow looks along its own +z.
    template <class Attack>
    void addGuns(bs::GameObject& ship, Attack& attack) {
        for (int i = 0; i < 2; ++i) {
            const float z = 1.f - 2.f * static_cast<float>(i);
            attack.GunsLeft.emplace_back(&held("GunLeft" + std::to_string(i), {-1.2f, 0.5f, z}, &ship));
            attack.GunsRight.emplace_back(&held("GunRight" + std::to_string(i), {1.2f, 0.5f, z}, &ship));
        }
    }

    void addHull(bs::GameObject& ship, Types kind, const Parts& parts) {
        ship.addComponent<TypeObject>().Type = kind;
        if (parts.rigidbody) {
            bs::Rigidbody& rb = ship.addComponent<bs::Rigidbody>();
            rb.setMass(1.f);
            rb.setDrag(1.5f);
            rb.setConstraints(bs::kFreezeRotation);
        }
        ship.addComponent<bs::BoxCollider>().setSize({2.f, 1.f, 6.f});
    }

    bs::GameObject& playerShip(const bs::Vec3& at, float yawDeg = 0.f, Parts parts = {},
                               const std::string& name = "Player") {
        bs::GameObject& ship = held(name, at);
        ship.transform().setRotation(bs::math::euler(0.f, yawDeg, 0.f));
        addHull(ship, Types::Player, parts);
        if (parts.move) ship.addComponent<MovePlayer>().parametrsPlayer = playerRecord;
        if (parts.attack) {
            PlayerAttack& a = ship.addComponent<PlayerAttack>();
            a.TypeTarget = Types::Bot;
            a.ParametrsAttack = playerAttackRecord;
            a.parametrsPlayer = playerRecord;
            addGuns(ship, a);
        }
        if (parts.health) ship.addComponent<PlayerHealth>().parametrsPlayer = playerRecord;
        return finish(ship);
    }

    bs::GameObject& botShip(const bs::Vec3& at, float yawDeg = 0.f, Parts parts = {},
                            const std::string& name = "Bot") {
        bs::GameObject& ship = held(name, at);
        ship.transform().setRotation(bs::math::euler(0.f, yawDeg, 0.f));
        addHull(ship, Types::Bot, parts);
        if (parts.move) {
            MoveBot& m = ship.addComponent<MoveBot>();
            m.parametrsBot = botRecord;
            m.parametrsAttack = botAttackRecord;
        }
        if (parts.attack) {
            BotAttack& a = ship.addComponent<BotAttack>();
            a.TypeTarget = Types::Player;
            a.ParametrsAttack = botAttackRecord;
            a.parametrsBot = botRecord;
            addGuns(ship, a);
        }
        if (parts.health) ship.addComponent<BotHealth>().parametrsBot = botRecord;
        return finish(ship);
    }

    // A static object of a kind, with a collider the target searches can find.
    bs::GameObject& tagged(const std::string& name, Types kind, const bs::Vec3& at) {
        bs::GameObject& go = held(name, at);
        go.addComponent<TypeObject>().Type = kind;
        go.addComponent<bs::SphereCollider>().setRadius(1.f);
        return finish(go);
    }

    // The cannon-ball and flash pools of a battle scene, with templates built like the content's.
    void pools() {
        bs::GameObject& ball = held("Ball", {0.f, 0.f, 0.f});
        ball.addComponent<bs::Rigidbody>().setIsKinematic(true);
        bs::SphereCollider& trigger = ball.addComponent<bs::SphereCollider>();
        trigger.setRadius(0.3f);
        trigger.setIsTrigger(true);
        ShipCore& core = ball.addComponent<ShipCore>();
        core.parametrsShipCore = coreRecord;
        core.trail = &held("Trail", {0.f, 0.f, 0.f}, &ball);
        engine().markTemplate(ball);
        finish(ball);

        bs::GameObject& flash = held("Flash", {0.f, 0.f, 0.f});
        flash.addComponent<ShotParticle>();
        engine().markTemplate(flash);
        finish(flash);

        bs::GameObject& holder = held("Pools", {0.f, 0.f, 0.f});
        PoolShipCores& cores = holder.addComponent<PoolShipCores>();
        cores.template_ = &ball;
        cores.parent = &holder;
        PoolShotParticle& flashes = holder.addComponent<PoolShotParticle>();
        flashes.template_ = &flash;
        flashes.parent = &holder;
        finish(holder);
    }

    // The balls launched during the last frame: a launch resets the flight, and no physics step has
    // moved them since.
    static std::vector<ShipCore*> launchedLastFrame() {
        std::vector<ShipCore*> out;
        if (!PoolShipCores::Instance) return out;
        for (const auto& c : PoolShipCores::Instance->shipCores)
            if (c && !c->IsFree && c->deltaTime == 0.f && c->gameObject().activeSelf())
                out.push_back(c.get());
        return out;
    }

    static void setLevel(int level) { PrefsHelper::SetInt("LevelPlayer", level); }

    std::shared_ptr<ParametrsPlayer> playerRecord = std::make_shared<ParametrsPlayer>();
    std::shared_ptr<ParametrsAttack> playerAttackRecord = std::make_shared<ParametrsAttack>();
    std::shared_ptr<ParametrsAttack> botAttackRecord = std::make_shared<ParametrsAttack>();
    std::shared_ptr<ParametrsBot> botRecord = std::make_shared<ParametrsBot>();
    std::shared_ptr<ParametrsShipCore> coreRecord = std::make_shared<ParametrsShipCore>();
    bs::test::TestWorld world;
};

}  // namespace shiptest
