#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// The one engine-wide random generator. Headless runs seed it so that a run repeats exactly;
// the mapping to ranges is our own (not the standard distributions, whose results differ
// between library versions).
class Random {
public:
    static void Seed(uint32_t seed);
    // [0, 1]
    static float Value();
    // [minInclusive, maxInclusive]
    static float Range(float minInclusive, float maxInclusive);
    // [minInclusive, maxExclusive); answers minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    static uint32_t NextUInt();

private:
    static std::mt19937& Generator();
};

}  // namespace Engine
