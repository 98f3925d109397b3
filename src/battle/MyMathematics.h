#pragma once

class MyMathematics {
public:
    // +1 or -1 with equal chance, from the engine's random generator.
    static int RandomSing();
};
