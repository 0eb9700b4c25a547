/*
 * Checks ClockMixedRandom with a fixed clock: fifty reseeds within one clock second must still
 * give fifty different first draws, and 70000 draws must all lie in [0, 1) and spread evenly over
 * seven buckets.
 */
#include <gtest/gtest.h>

#include <set>

#include "vorlek/clock_random.h"

namespace vorlek {
namespace {

TEST(ClockMixedRandom, ReseedsInTheSameSecondStillDiffer) {
    ClockMixedRandom random([] { return 3600.0f; });
    std::set<double> firstDraws;
    for (int i = 0; i < 50; ++i) {
        random.Reseed();
        firstDraws.insert(random.Next());
    }
    EXPECT_EQ(firstDraws.size(), 50u);
}

TEST(ClockMixedRandom, DrawsLieInTheUnitInterval) {
    ClockMixedRandom random([] { return 0.0f; });
    int counts[7] = {};
    for (int i = 0; i < 70000; ++i) {
        const double u = random.Next();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        ++counts[static_cast<int>(7 * u)];
    }
    for (int c : counts) EXPECT_NEAR(c, 10000, 600);
}

}  // namespace
}  // namespace vorlek
