/*
 * Draws every random number from one shared Mersenne Twister, so each call advances the same
 * sequence and the order of calls affects the results. It starts from a fixed seed, so unseeded
 * runs repeat too.
 */
#include "engine/core/Random.h"

namespace Engine {

std::mt19937& Random::Generator() {
    static std::mt19937 generator(5489u);
    return generator;
}

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
}

uint32_t Random::NextUInt() {
    return static_cast<uint32_t>(Generator()());
}

float Random::Value() {
    // Keeps the top 24 bits, which a float holds exactly; the largest, 16777215, gives exactly 1.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, as the distance between two ints can overflow int. For Range(0, 6), a draw of
    // 0x80000000 gives 3.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the bias below 2^-32 without a rejection loop.
    const uint64_t r = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

}  // namespace Engine
