// The player's language: the game's own translation and Qt's (its dialog
// buttons), for the first of the player's languages that the game speaks.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>
#include <QTranslator>

namespace vorlek::ui {

struct Translation {
    std::unique_ptr<QTranslator> game;  // null for English, the texts' own language
    std::unique_ptr<QTranslator> qt;    // Qt's, where the machine has it for that language
    // Translated text of context, or text itself where the game has no
    // translation: for what is said before the application object exists.
    QString Translate(const char* context, const char* text) const;
};

// The translation for the first of languages (as QLocale::uiLanguages gives
// them, "de-DE" or "de") that folder has a vorlek_LANGUAGE.qm for. English
// ends the search: it is the language of the texts themselves, so a player
// who puts English first never gets a later language instead.
Translation LoadTranslation(const QStringList& languages, const QString& folder);

// The player's own: the languages of the system's locale, from the
// program's translations folder.
Translation PlayersTranslation();

// Hands both translators to the application, which must exist; they stay
// owned by translation.
void Install(const Translation& translation);

}  // namespace vorlek::ui
