// The window tests need one application object for the whole process; listing
// the tests (at build time, without a display) needs none.
#include <gtest/gtest.h>

#include <QApplication>

#include "fonts.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    vorlek::ui::UseCourierNew();
    return RUN_ALL_TESTS();
}
