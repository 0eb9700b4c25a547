// The scale the window is drawn at: a whole number, never above the one asked
// for, and small enough for the whole window to fit on the screen.
#include <gtest/gtest.h>

#include "scaling.h"

namespace vorlek::ui::test {
namespace {

TEST(FittingScale, IsTheLargestWholeScaleNotAboveTheRequestAtWhichTheWindowFits) {
    struct Case {
        double requested;
        QSize available;
        int expected;
    };
    const QSize window{300, 460};
    const Case cases[] = {
        {1.0, {1366, 768}, 1},  {1.5, {1366, 768}, 1},  {2.0, {1366, 768}, 1},   {2.0, {1366, 740}, 1},
        {2.0, {1920, 1080}, 2}, {2.9, {1920, 1080}, 2}, {3.0, {1920, 1080}, 2},  {3.0, {2560, 1440}, 3},
        {4.0, {3840, 2160}, 4}, {5.0, {3840, 2160}, 4}, {0.5, {1920, 1080}, 1},  {2.0, {200, 200}, 1},
        {2.0, {600, 920}, 2},   {2.0, {599, 920}, 1},   {2.0, {600, 919}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requested << " on " << c.available.width() << "x" << c.available.height());
        EXPECT_EQ(FittingScale(c.requested, window, c.available), c.expected);
    }
}

}  // namespace
}  // namespace vorlek::ui::test
