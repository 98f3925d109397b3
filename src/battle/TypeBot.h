/*
 * Pairs each bot kind with its name and number; the table repeats the enum's values and must
 * change along with them.
 */
#pragma once

#include <cstdint>

#include "platform/core/Fields.h"

class TypeBot {
public:
    enum class TypesBot : std::int32_t { Bot0 = 0, Bot1 = 1, Bot2 = 2 };
};

template <>
struct bs::EnumNames<TypeBot::TypesBot> {
    static constexpr bs::EnumName list[] = {{"Bot0", 0}, {"Bot1", 1}, {"Bot2", 2}};
};
