/*
 * Both lookups fetch the tag component anew on each call; GetType cannot tell an untagged object
 * from one tagged Null, whereas IsNeedType can.
 */
#include "battle/TypeObject.h"

#include "platform/core/GameObject.h"

void TypeObject::fields(bs::FieldVisitor& v) { v.field("Type", Type); }

bool TypeObject::IsNeedType(const bs::GameObject& object, Types type) {
    const TypeObject* t = object.getComponent<TypeObject>();
    return t && t->Type == type;
}

TypeObject::Types TypeObject::GetType(const bs::GameObject& object) {
    const TypeObject* t = object.getComponent<TypeObject>();
    return t ? t->Type : Types::Null;
}
