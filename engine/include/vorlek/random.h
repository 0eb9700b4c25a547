// Random bits as the game's draws.
#pragma once

#include <cstdint>

namespace vorlek {

// The top 53 bits of a 64-bit random word as an evenly spread value in [0, 1).
constexpr double UniformFromBits(std::uint64_t bits) { return static_cast<double>(bits >> 11) * 0x1.0p-53; }

}  // namespace vorlek
