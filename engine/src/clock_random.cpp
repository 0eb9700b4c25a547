/*
 * Gives uniform values in [0, 1) from a 64-bit generator, reseeded from its own output mixed with
 * the clock.
 */
#include "vorlek/clock_random.h"

#include <bit>
#include <cstdint>

#include "vorlek/random.h"

namespace vorlek {

ClockMixedRandom::ClockMixedRandom(Clock clock) : clock_(std::move(clock)) { Reseed(); }

double ClockMixedRandom::Next() { return UniformFromBits(generator_()); }

void ClockMixedRandom::Reseed() {
    const auto clockBits = std::bit_cast<std::uint32_t>(clock_());
    const std::uint64_t state = generator_();
    // Both halves of the generator's next word join the clock bits, so the new seed rests on more
    // than the clock.
    std::seed_seq seeds{static_cast<std::uint32_t>(state), static_cast<std::uint32_t>(state >> 32), clockBits};
    generator_.seed(seeds);
}

}  // namespace vorlek
