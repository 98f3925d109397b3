/*
 * Keeps a ship's health and reports its changes. InitBase() finds the object's type and starts a
 * routine that fetches its on-screen interface from a pool; TakeDamage() then updates that
 * interface and raises OnDamage, followed by OnDie when health runs out.
 */
#include "battle/BaseHealth.h"

#include "battle/InterfaceCharacter.h"
#include "battle/LevelRange.h"
#include "battle/PoolInterfaceCharacter.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

BaseHealth::DieEventHandler BaseHealth::OnDie;
BaseHealth::DamageEventHandler BaseHealth::OnDamage;

void BaseHealth::fields(bs::FieldVisitor& v) {
    v.field("MaxHealth", MaxHealth);
    v.field("CurrentHealth", CurrentHealth);
    v.field("interfaceCharacter", interfaceCharacter);
    v.field("myTypeObject", myTypeObject);
}

void BaseHealth::InitBase() {
    // Must come first, because the routine passes myTypeObject to the interface.
    ApplyTypeObject();
    startRoutine(CreateInterface());
}

void BaseHealth::ApplyTypeObject() {
    myTypeObject = TypeObject::GetType(gameObject());
}

bs::Routine BaseHealth::CreateInterface() {
    // Retries every 0.1 seconds until the pool exists and hands one out; an interface already set
    // ends the routine at once.
    while (!interfaceCharacter) {
        co_await bs::Wait::seconds(0.1f);
        if (PoolInterfaceCharacter* pool = PoolInterfaceCharacter::Instance.get()) {
            interfaceCharacter = pool->GetInterfaceCharacter(gameObject().name());
            if (interfaceCharacter) interfaceCharacter->ActivateInterface(gameObject(), myTypeObject);
        }
    }
}

void BaseHealth::TakeDamage(int damage) {
    // Subtracts in long long so the difference cannot overflow int before it is saturated.
    CurrentHealth = LevelRange::Saturate(static_cast<long long>(CurrentHealth) - damage);
    if (interfaceCharacter) interfaceCharacter->ChangeSlider(MaxHealth, CurrentHealth);
    OnDamage.raise(gameObject(), damage);
    if (CurrentHealth <= 0) {
        // Taken before this component is destroyed, so OnDie can still be given the ship, which is
        // not itself destroyed here.
        bs::GameObject& ship = gameObject();
        bs::destroy(*this);
        OnDie.raise(ship);
    }
}

void BaseHealth::ToDamage(bs::GameObject& object, int damage) {
    if (BaseHealth* health = object.getComponent<BaseHealth>()) health->TakeDamage(damage);
}
