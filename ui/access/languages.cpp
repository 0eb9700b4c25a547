/*
 * Chooses and installs translators: LoadTranslation keeps the first of the player's languages with
 * a game translation, and adds Qt's for that locale when it loads; Install hands both to the
 * application.
 */
#include "languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "program_files.h"

namespace vorlek::ui {

QString Translation::Translate(const char* context, const char* text) const {
    if (game) {
        const QString translated = game->translate(context, text);
        // An empty result means no translation, so the source text is used.
        if (!translated.isEmpty()) return translated;
    }
    return QString::fromUtf8(text);
}

Translation LoadTranslation(const QStringList& languages, const QString& folder) {
    Translation translation;
    for (const QString& language : languages) {
        const QLocale locale(language);
        if (locale.language() == QLocale::English || locale.language() == QLocale::C) break;
        auto game = std::make_unique<QTranslator>();
        // vorlek_de_DE, then vorlek_de: QTranslator drops the parts after _ in turn.
        if (!game->load("vorlek_" + locale.name(), folder)) continue;
        translation.game = std::move(game);
        // Qt's dialog buttons in the same language, from Qt's own translations.
        auto qt = std::make_unique<QTranslator>();
        // Qt's file is optional: the game translation is kept even when this load fails.
        if (qt->load("qtbase_" + locale.name(), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            translation.qt = std::move(qt);
        break;
    }
    return translation;
}

Translation PlayersTranslation() { return LoadTranslation(QLocale::system().uiLanguages(), TranslationsFolder()); }

void Install(const Translation& translation) {
    // Qt searches the most recently installed translator first, so the game's translations come
    // before Qt's.
    if (translation.qt) QCoreApplication::installTranslator(translation.qt.get());
    if (translation.game) QCoreApplication::installTranslator(translation.game.get());
}

}  // namespace vorlek::ui
