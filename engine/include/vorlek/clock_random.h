// The desktop program's random source: a standard generator into which every
// re-seed mixes the clock, so that two re-seeds in the same second still give
// different draws.
#pragma once

#include <functional>
#include <random>

namespace vorlek {

class ClockMixedRandom {
  public:
    using Clock = std::function<float()>;  // seconds since midnight

    explicit ClockMixedRandom(Clock clock);

    double Next();  // uniform in [0, 1)
    void Reseed();

  private:
    Clock clock_;
    std::mt19937_64 generator_;
};

}  // namespace vorlek
