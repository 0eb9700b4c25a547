// The window tests need one application object for the whole process; listing
// the tests (at build time, without a display) needs none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include "accessibility.h"
#include "languages.h"
#include "scaling.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    // No window of the tests, nor any program they start, reads or writes the
    // user's own settings.
    QTemporaryDir config;
    if (!config.isValid()) return 1;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    vorlek::ui::RoundScaleToWholePixels();
    QApplication app(argc, argv);
    vorlek::ui::InstallAccessibleInterfaces();
    // The windows speak the language of the system's locale, as the program's do.
    const vorlek::ui::Translation translation =
        vorlek::ui::LoadTranslation(QLocale::system().uiLanguages(), VORLEK_TRANSLATIONS_DIR);
    vorlek::ui::Install(translation);
    return RUN_ALL_TESTS();
}
