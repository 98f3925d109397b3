#pragma once

#include "battle/TypeObject.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class InterfaceCharacter;

// Health and death of a ship. The component leaves its ship at the killing hit, so a dead ship takes no
// further damage and OnDie is raised exactly once per ship.
class BaseHealth : public bs::Component {
public:
    // The argument is the sunk ship's object, which stays in the scene.
    using DieEventHandler = bs::Event<bs::GameObject&>;
    static DieEventHandler OnDie;
    // Every hit, with the ship and the damage dealt, raised before OnDie for the killing one; the health
    // left is CurrentHealth at that moment.
    using DamageEventHandler = bs::Event<bs::GameObject&, int>;
    static DamageEventHandler OnDamage;

    int MaxHealth = 0;
    int CurrentHealth = 0;
    bs::Ref<InterfaceCharacter> interfaceCharacter;
    TypeObject::Types myTypeObject = TypeObject::Types::Null;

    void fields(bs::FieldVisitor& v) override;

    void InitBase();
    void ApplyTypeObject();
    bs::Routine CreateInterface();
    void TakeDamage(int damage);
    // Damages whatever ship the object is; objects without health are left alone.
    static void ToDamage(bs::GameObject& object, int damage);
};
