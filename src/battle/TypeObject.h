#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

// The kind tag of a scene object.
class TypeObject : public bs::Component {
public:
    enum class Types : std::int32_t { Null = 0, Player = 1, Bot = 2, Isle = 3, TriggetToSpawn = 4, Camera = 5 };

    Types Type = Types::Player;

    void fields(bs::FieldVisitor& v) override;

    // True if the object carries a TypeObject of that kind (false for an untagged object, even for Null).
    static bool IsNeedType(const bs::GameObject& object, Types type);
    // The object's kind, or Null when it carries no TypeObject.
    static Types GetType(const bs::GameObject& object);
};

template <>
struct bs::EnumNames<TypeObject::Types> {
    static constexpr bs::EnumName list[] = {{"Null", 0}, {"Player", 1}, {"Bot", 2},
                                            {"Isle", 3}, {"TriggetToSpawn", 4}, {"Camera", 5}};
};
