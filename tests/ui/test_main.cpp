// The window tests need one application object for the whole process; listing
// the tests (at build time, without a display) needs none.
#include <gtest/gtest.h>

#include <QApplication>

#include "scaling.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    vorlek::ui::RoundScaleToWholePixels();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
