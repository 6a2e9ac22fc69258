// Uniform draws from the raw generator output.
#include "engine/core/Random.h"

namespace bt {

void Random::Seed(uint64_t seed) {
    std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
    engine_.seed(seq);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw unbiased for spans that do not divide 2^32.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t v;
    do {
        v = Next();
    } while (v >= limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(v % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    double t = static_cast<double>(Next()) / 4294967295.0;  // divide by 2^32-1 so 1.0 is reachable
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * t);
}

}  // namespace bt
