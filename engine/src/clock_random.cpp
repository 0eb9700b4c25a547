#include "vorlek/clock_random.h"

#include <bit>
#include <cstdint>

namespace vorlek {

ClockMixedRandom::ClockMixedRandom(Clock clock) : clock_(std::move(clock)) { Reseed(); }

double ClockMixedRandom::Next() {
    // The top 53 bits make an evenly spread double below 1.
    return static_cast<double>(generator_() >> 11) * 0x1.0p-53;
}

void ClockMixedRandom::Reseed() {
    const auto clockBits = std::bit_cast<std::uint32_t>(clock_());
    const std::uint64_t state = generator_();
    std::seed_seq seeds{static_cast<std::uint32_t>(state), static_cast<std::uint32_t>(state >> 32), clockBits};
    generator_.seed(seeds);
}

}  // namespace vorlek
