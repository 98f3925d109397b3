#pragma once

#include "battle/BaseAttack.h"
#include "battle/ParametrsBot.h"

namespace bs {
class Rigidbody;
}

// A bot's guns: the player's ship is the only target, fired at whenever it is in range, with the aim
// led by its velocity.
class BotAttack : public BaseAttack {
public:
    bs::AssetRef<ParametrsBot> parametrsBot;
    bs::Ref<bs::Rigidbody> targetRigidbody;
    bool isAdvanceShooting = true;

    void fields(bs::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    void ApplyDamage();
    bs::Vec3 ApplyDisplacementVector() const;
    bs::Routine CheckAttack();
    bs::Routine CheckDistance();
    void OnDie(bs::GameObject& object);
};
