/*
 * Maps a random draw to a sign: 0 gives 1, and the other outcome gives -1.
 */
#include "battle/MyMathematics.h"

#include "platform/core/Random.h"

int MyMathematics::RandomSing() {
    return bs::Random::range(0, 2) == 0 ? 1 : -1;
}
