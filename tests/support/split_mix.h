// A small random source whose sequence is fixed by its seed: splitmix64.
#pragma once

#include <cstdint>

#include "vorlek/random.h"

namespace vorlek::testing {

class SplitMix64 {
  public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Bits() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Bits() % static_cast<std::uint64_t>(n)); }
    double Uniform() { return UniformFromBits(Bits()); }

  private:
    std::uint64_t state_;
};

}  // namespace vorlek::testing
