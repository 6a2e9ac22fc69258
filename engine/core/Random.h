// Seeded random numbers. Distributions are our own arithmetic on mt19937's exact output,
// so a seed gives the same game on every standard library.
#pragma once

#include <cstdint>
#include <random>

namespace bt {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    int Range(int minInclusive, int maxExclusive);        // [min, max); min when max <= min
    float Range(float minInclusive, float maxInclusive);  // [min, max], both ends reachable
    float Value() { return Range(0.0f, 1.0f); }           // [0, 1]

private:
    uint32_t Next() { return static_cast<uint32_t>(engine_()); }
    std::mt19937 engine_;
};

}  // namespace bt
