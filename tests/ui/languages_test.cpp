// The window in the player's language, chosen from the system's locale as the
// program chooses it: ctest runs these under LANG=C (with the other window
// tests), de_DE.UTF-8 and fr_FR.UTF-8, and VORLEK_TEST_LANGUAGE names the
// language the window must then speak. Whatever it shows, what the window
// prints and records stays the game's own English, so that a recording made
// in any language checks in the runner.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAccessible>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "confirm_box.h"
#include "languages.h"
#include "menu_bar.h"
#include "texts.h"
#include "vorlek/engine.h"
#include "window_fixture.h"

namespace vorlek::ui::test {
namespace {

QString Language() { return qEnvironmentVariable("VORLEK_TEST_LANGUAGE", "en"); }

class LanguageTest : public WindowFixture {
  public:
    using WindowFixture::StartGame;
    MainWindow& Window() { return *window_; }
    void Choose(MenuItem item) { Trigger(item); }
    QLabel& ReadoutOf(Label label) { return Readout(label); }
    void EndAGame() {
        StartGame(1, 1);
        StepUntilOver();
    }
    std::vector<QString>& Questions() { return questions_; }
};

struct Row {
    const char* language;  // de, fr or en
    const char* control;
    std::function<QString(LanguageTest&)> text;
    QString expected;
};

std::vector<Row> Rows() {
    auto menuTitle = [](int index) {
        return [index](LanguageTest& t) { return t.Window().menuBar()->actions()[index]->text(); };
    };
    auto item = [](MenuItem which) { return [which](LanguageTest& t) { return t.Window().Item(which).text(); }; };
    auto readout = [](Label label) { return [label](LanguageTest& t) { return t.ReadoutOf(label).text(); }; };
    auto caption = [](const char* name) {
        return [name](LanguageTest& t) { return t.Window().View().findChild<QLabel*>(name)->text(); };
    };
    auto gameOver = [](LanguageTest& t) {
        t.EndAGame();
        return t.ReadoutOf(Label::GameOver).text();
    };
    auto question = [](LanguageTest& t) {
        t.StartGame(1, 2);
        t.Choose(MenuItem::NewGame);
        return t.Questions().empty() ? QString() : t.Questions().back().section('|', 0, 0);
    };
    auto aboutTitle = [](LanguageTest& t) {
        t.Choose(MenuItem::About);
        return t.Window().About()->windowTitle();
    };
    auto aboutKeys = [](LanguageTest& t) {
        t.Choose(MenuItem::About);
        return t.Window().About()->findChild<QLabel*>("keys")->text().section('\n', 3, 3);
    };
    // The player's keys by the names Qt's translation gives them.
    auto aboutMoves = [](LanguageTest& t) {
        t.Choose(MenuItem::About);
        return t.Window().About()->findChild<QLabel*>("keys")->text().section('\n', 0, 0);
    };
    auto keysAction = [](LanguageTest& t) {
        t.Window().KeysItem().trigger();
        return t.Window().Keys()->ActionButton(KeyAction::Left).text();
    };
    // A refusal names the menu item in the player's language.
    auto keysRefusal = [](LanguageTest& t) {
        t.Window().KeysItem().trigger();
        KeysWindow& keys = *t.Window().Keys();
        keys.ActionButton(KeyAction::Left).click();
        QTest::keyClick(&keys.ActionButton(KeyAction::Left), Qt::Key_F2);
        return keys.Note();
    };
    auto topTenHeader = [](LanguageTest& t) {
        t.Choose(MenuItem::TopTen);
        return t.Window().Scores().Window()->Cell(0, 2).text();
    };
    auto qtYes = [](LanguageTest& t) {
        return MakeConfirmBox(&t.Window(), "?", "Vorlek")->button(QMessageBox::Yes)->text();
    };
    auto gameArea = [](LanguageTest& t) {
        return QAccessible::queryAccessibleInterface(&t.Window().Stage())->text(QAccessible::Name);
    };
    return {
        {"en", "first menu", menuTitle(0), "&Menu"},
        {"de", "first menu", menuTitle(0), "&Menü"},
        {"fr", "first menu", menuTitle(0), "&Menu"},
        {"en", "high-score menu", menuTitle(2), "&Hight Score"},
        {"de", "high-score menu", menuTitle(2), "&Bestenliste"},
        {"fr", "high-score menu", menuTitle(2), "Meilleurs &scores"},
        {"en", "New Game item", item(MenuItem::NewGame), "&New Game"},
        {"de", "New Game item", item(MenuItem::NewGame), "&Neues Spiel"},
        {"fr", "New Game item", item(MenuItem::NewGame), "&Nouvelle partie"},
        {"en", "Full Screen item", [](LanguageTest& t) { return t.Window().FullScreenItem().text(); }, "&Full Screen"},
        {"de", "Full Screen item", [](LanguageTest& t) { return t.Window().FullScreenItem().text(); }, "&Vollbild"},
        {"fr", "Full Screen item", [](LanguageTest& t) { return t.Window().FullScreenItem().text(); }, "P&lein écran"},
        {"en", "score caption", caption("scoreCaption"), "Score:"},
        {"de", "score caption", caption("scoreCaption"), "Punkte:"},
        {"fr", "score caption", caption("scoreCaption"), "Score :"},
        {"en", "level read-out", readout(Label::Level), "No level"},
        {"de", "level read-out", readout(Label::Level), "Keine"},
        {"fr", "level read-out", readout(Label::Level), "Aucun"},
        {"en", "game over", gameOver, "You loose"},
        {"de", "game over", gameOver, "Verloren"},
        {"fr", "game over", gameOver, "Perdu !"},
        {"en", "New Game question", question, "Are you shure, you want to start a new game?"},
        {"de", "New Game question", question, "Wirklich ein neues Spiel beginnen?"},
        {"fr", "New Game question", question, "Voulez-vous vraiment commencer une nouvelle partie ?"},
        {"en", "About title", aboutTitle, "About..."},
        {"de", "About title", aboutTitle, "Info..."},
        {"fr", "About title", aboutTitle, "À propos..."},
        {"en", "About keys", aboutKeys, "Ctrl+Q exit F11 full screen"},
        {"de", "About keys", aboutKeys, "Strg+Q Ende  F11 Vollbild"},
        {"fr", "About keys", aboutKeys, "Ctrl+Q quitter F11 plein écran"},
        {"en", "About's keys", aboutMoves, "Left Right move  Up turn"},
        {"de", "About's keys", aboutMoves, "Links Rechts bewegt  Hoch dreht"},
        {"fr", "About's keys", aboutMoves, "Gauche Droite bouge Haut tourne"},
        {"en", "Keys item", [](LanguageTest& t) { return t.Window().KeysItem().text(); }, "&Keys..."},
        {"de", "Keys item", [](LanguageTest& t) { return t.Window().KeysItem().text(); }, "Tast&en..."},
        {"fr", "Keys item", [](LanguageTest& t) { return t.Window().KeysItem().text(); }, "&Touches..."},
        {"en", "Keys window's action", keysAction, "Move left: Left"},
        {"de", "Keys window's action", keysAction, "Nach links: Links"},
        {"fr", "Keys window's action", keysAction, "Vers la gauche : Gauche"},
        {"en", "a key refused", keysRefusal, "F2 is the menus' key for New Game."},
        {"de", "a key refused", keysRefusal, "F2 ist die Taste der Menüs für „Neues Spiel“."},
        {"fr", "a key refused", keysRefusal, "F2 est la touche des menus pour « Nouvelle partie »."},
        {"en", "Top 10 score header", topTenHeader, "Score"},
        {"de", "Top 10 score header", topTenHeader, "Punkte"},
        {"fr", "Top 10 score header", topTenHeader, "Score"},
        {"en", "Qt's Yes button", qtYes, "&Yes"},
        {"de", "Qt's Yes button", qtYes, "&Ja"},
        {"fr", "Qt's Yes button", qtYes, "&Oui"},
        {"en", "game area's accessible name", gameArea, "Game"},
        {"de", "game area's accessible name", gameArea, "Spiel"},
        {"fr", "game area's accessible name", gameArea, "Jeu"},
    };
}

TEST_F(LanguageTest, EachControlShowsItsTextInThePlayersLanguage) {
    int checked = 0;
    for (const Row& row : Rows()) {
        if (Language() != row.language) continue;
        SCOPED_TRACE(row.control);
        // Each control from a fresh window.
        TearDown();
        SetUp();
        EXPECT_EQ(row.text(*this).toStdString(), row.expected.toStdString());
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no row for the language " << Language().toStdString();
}

// The help is in the player's language, its usage line too; a translation
// keeps within 80 columns but for the folders' lines, which end in the
// folders' names. English stays as it has always been, its usage line 82 wide.
TEST_F(LanguageTest, TheHelpIsInThePlayersLanguage) {
    const ProgramRun help = RunProgram(VORLEK_PROGRAM, {"--help"});
    const QStringList lines = QString::fromUtf8(help.out).split('\n');
    ASSERT_GT(lines.size(), 3);
    struct Expected {
        QString usage;
        QString line;
    };
    const std::map<QString, Expected> expected{
        {"en", {"usage: vorlek [--scores FILE]", "Left and Right move a piece, Up turns it"}},
        {"de", {"Aufruf: vorlek [--scores DATEI]", "Links und Rechts verschieben ein Teil, Hoch dreht es"}},
        {"fr", {"utilisation : vorlek [--scores FICHIER]", "Gauche et Droite déplacent une pièce, Haut la tourne"}}};
    EXPECT_TRUE(lines[0].startsWith(expected.at(Language()).usage)) << lines[0].toStdString();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(expected.at(Language()).line); }))
        << help.out;
    // The folders' lines come last, after a blank line.
    const qsizetype folders = lines.lastIndexOf(QString(), lines.size() - 2);
    ASSERT_GT(folders, 0) << help.out;
    if (Language() == "en") return;
    for (qsizetype i = 0; i < folders; ++i) EXPECT_LE(lines[i].size(), 80) << lines[i].toStdString();
}

// The state print holds the engine's own texts, not the ones shown.
TEST_F(LanguageTest, TheStatePrintHoldsTheGamesOwnTexts) {
    EXPECT_NE(window_->StateText().find("lblLevel=\"No level\""), std::string::npos) << window_->StateText();
    EndAGame();
    EXPECT_NE(window_->StateText().find("Label6=shown"), std::string::npos);
}

// Every text of the model has a translation in every language the game
// speaks; a text marked in the engine but left untranslated fails here.
TEST(Translations, EveryLanguageTranslatesEveryTextOfTheModel) {
    std::vector<std::pair<std::string_view, std::string_view>> texts{
        {kQuestionTexts, kNewGameQuestion}};
    for (const MenuBarEntry& entry : MenuBarEntries()) {
        for (const std::string_view caption : {entry.menu, entry.submenu, entry.caption})
            if (!caption.empty()) texts.emplace_back(kMenuTexts, caption);
    }
    for (const ReadoutEntry& entry : ReadoutEntries())
        if (entry.startText != "0") texts.emplace_back(kReadoutTexts, entry.startText);
    // Every language the build makes a translation for (VORLEK_LANGUAGES).
    const QStringList languages = QString(VORLEK_TEST_LANGUAGES).split(' ', Qt::SkipEmptyParts);
    ASSERT_FALSE(languages.isEmpty());
    for (const QString& language : languages) {
        QTranslator translator;
        ASSERT_TRUE(translator.load("vorlek_" + language, VORLEK_TRANSLATIONS_DIR)) << language.toStdString();
        for (const auto& [where, text] : texts) {
            EXPECT_FALSE(translator.translate(std::string(where).c_str(), std::string(text).c_str()).isEmpty())
                << language.toStdString() << ": " << where << " \"" << text << '"';
        }
    }
}

// Each menu's access keys differ, in every language, and none is a key of
// the game's (Q, P), which would open a menu for a player who means the game.
TEST_F(LanguageTest, AccessKeysDifferInEachMenuAndLeaveTheGamesKeysAlone) {
    auto keysOf = [](const QList<QAction*>& actions, const std::string& where) {
        std::set<QChar> keys;
        for (QAction* action : actions) {
            if (action->isSeparator()) continue;
            const QString text = action->text();
            const qsizetype at = text.indexOf('&');
            SCOPED_TRACE(where + ": " + text.toStdString());
            ASSERT_GE(at, 0) << "no access key";
            ASSERT_LT(at + 1, text.size());
            const QChar key = text[at + 1].toUpper();
            EXPECT_TRUE(key != 'Q' && key != 'P') << "the game's key";
            EXPECT_TRUE(keys.insert(key).second) << "a key twice";
        }
    };
    keysOf(window_->menuBar()->actions(), "menu bar");
    for (QMenu* menu : window_->menuBar()->findChildren<QMenu*>()) keysOf(menu->actions(), menu->title().toStdString());
}

// A game recorded in the player's language, with its New Game question
// answered and its end, checks in the runner, which speaks only English.
TEST_F(LanguageTest, AGameRecordedInThePlayersLanguageChecks) {
    const std::filesystem::path file = std::filesystem::path(dir_.path().toStdString()) / "game.vorlek";
    ASSERT_NO_FATAL_FAILURE(RecordInto(file));
    StartGame(3, 2);
    Step(3);
    answer_ = true;
    QueueTypes({1, 1});
    Trigger(MenuItem::NewGame);
    window_->GravityTimer().stop();
    ASSERT_EQ(Readout(Label::Level).text().isEmpty(), false);
    StepUntilOver();
    ASSERT_TRUE(Readout(Label::GameOver).isVisible());
    Trigger(MenuItem::Exit);
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(text.find("#= labels Label2="), std::string::npos) << text;
    EXPECT_NE(text.find("lblLevel=\"No level\" Label6=shown"), std::string::npos) << text;
    const ProgramRun check = RunProgram(VORLEK_SCRIPT_PROGRAM, {"--check", QString::fromStdString(file.string())});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "replay matches\n") << text;
}

}  // namespace
}  // namespace vorlek::ui::test
