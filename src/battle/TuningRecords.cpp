/*
 * Lists the members of the tuning records for a field visitor, each under a string equal to the
 * member's own name. The functions hold no logic: what happens to a value is up to the visitor
 * passed in. The strings are keys independent of the C++ names, so renaming a member need not
 * change its key, while changing a string breaks the match with data written under the old one.
 */
#include "battle/ParametrsAttack.h"
#include "battle/ParametrsBot.h"
#include "battle/ParametrsPlayer.h"
#include "battle/ParametrsProgress.h"
#include "battle/ParametrsShipCore.h"
#include "platform/core/Fields.h"

void ParametrsAttack::fields(bs::FieldVisitor& v) {
    v.field("DistanceToAttack", DistanceToAttack);
    v.field("DelayBetweenAttack", DelayBetweenAttack);
    v.field("DelayCheckDistance", DelayCheckDistance);
    v.field("AngleAttack", AngleAttack);
}

void ParametrsBot::fields(bs::FieldVisitor& v) {
    v.field("StartSpeed", StartSpeed);
    v.field("StartHealth", StartHealth);
    v.field("Damage", Damage);
    v.field("Bot0", Bot0);
    v.field("Bot1", Bot1);
    v.field("Bot2", Bot2);
}

void ParametrsPlayer::fields(bs::FieldVisitor& v) {
    v.field("StartSpeed", StartSpeed);
    v.field("StartHealth", StartHealth);
    v.field("StartDamage", StartDamage);
    v.field("PercentUpgrade", PercentUpgrade);
    v.field("KeyLevel", KeyLevel);
    v.field("DelayCheckTarget", DelayCheckTarget);
    v.field("IntervalNewModel", IntervalNewModel);
    v.field("PriceFirstUpgrade", PriceFirstUpgrade);
    v.field("PriceNextUpgrade", PriceNextUpgrade);
}

void ParametrsProgress::fields(bs::FieldVisitor& v) {
    v.field("StartNumberShip", StartNumberShip);
    v.field("ChangeNumberShip", ChangeNumberShip);
    v.field("KeyCurrentLevel", KeyCurrentLevel);
    v.field("KeyPassedLevel", KeyPassedLevel);
}

void ParametrsShipCore::fields(bs::FieldVisitor& v) {
    v.field("Speed", Speed);
    v.field("Height", Height);
    v.field("Scatter", Scatter);
}
