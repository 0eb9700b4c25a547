#include "about_window.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <QCloseEvent>
#include <QStringList>
#include <QKeyEvent>

#include "fonts.h"
#include "game_keys.h"
#include "key_choice.h"
#include "texts.h"

namespace vorlek::ui {

namespace {
// Translated a line at a time, so that a change of one line leaves the
// others' translations as they are.
constexpr std::array kCredits{
    //: The title and the year: a line of at most 31 characters.
    QT_TRANSLATE_NOOP("vorlek::ui::AboutWindow", "VORLEK Classic 2.0, 2026"),
    //: A line of at most 31 characters.
    QT_TRANSLATE_NOOP("vorlek::ui::AboutWindow", "by the Vorlek team."),
    //: A line of at most 31 characters.
    QT_TRANSLATE_NOOP("vorlek::ui::AboutWindow", "Thank you for playing,"),
    // The label is a few pixels shorter than four lines of the font.
    //: The last line: at most 31 characters, with no letter that reaches below the line (g, j, p, q, y).
    QT_TRANSLATE_NOOP("vorlek::ui::AboutWindow", "and have a nice time!"),
};
// The keys, one line each within the window's width: first the lines that
// tell the player's keys, then the window's own and the pad's.
constexpr std::array kPlayersKeys{kAboutMoveAndTurn, kAboutDropAndOneBlock, kAboutNewGameAndPause};
constexpr std::array kKeys{
    //: A line of the game's keys, at most 31 characters: each key, then what it does.
    QT_TRANSLATE_NOOP("vorlek::ui::AboutWindow", "Ctrl+Q exit F11 full screen"),
    //: A line of a gamepad's controls, at most 31 characters.
    QT_TRANSLATE_NOOP("vorlek::ui::AboutWindow", "Pad: D-pad, stick as arrows"),
    //: A line of a gamepad's controls, at most 31 characters: each button, then what it does.
    QT_TRANSLATE_NOOP("vorlek::ui::AboutWindow", "A turn  B X one block"),
    //: A line of a gamepad's controls, at most 31 characters: each button, then what it does.
    QT_TRANSLATE_NOOP("vorlek::ui::AboutWindow", "Start pause  Back new game"),
};

template <std::size_t N>
QString Lines(const std::array<const char*, N>& lines) {
    QStringList translated;
    for (const char* line : lines) translated << AboutWindow::tr(line);
    return translated.join('\n');
}

// Each line with the names of the keys it tells, in the actions' order.
QString KeyLines(const PlayerKeys& keys) {
    QStringList lines;
    for (const char* line : kPlayersKeys) {
        QString text = AboutWindow::tr(line);
        for (std::size_t i = 0; i < kKeyActionCount; ++i) {
            const auto action = static_cast<KeyAction>(i);
            // By text: a sanitized build keeps each use of a literal apart.
            if (std::string_view(AboutLineOf(action)) == line) text = text.arg(KeyName(keys.Of(action), true));
        }
        lines << text;
    }
    return lines.join('\n') + '\n' + Lines(kKeys);
}

constexpr QRect kKeysPlace{8, 118, 305, 133};
constexpr QRect kOkPlace{96, 255, 113, 33};
}  // namespace

AboutWindow::AboutWindow(QWidget* owner, const PlayerKeys& keys) : TexturedWidget("background-about", owner) {
    // A dialog of its owner: the window manager keeps it over the game, with
    // no minimise or maximise button and no task-bar entry of its own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName("aboutWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("About..."));
    resize(kAboutClientSize);

    QLabel* title = AddLabel("title", Title(), {0, 8, 321, 25}, kBannerText);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QLabel* credits = AddLabel("credits", Lines(kCredits), {8, 40, 305, 73}, kSmallText);
    credits->setWordWrap(true);

    okButton_ = new QPushButton(tr("OK"), this);
    okButton_->setObjectName("okButton");
    keys_ = AddLabel("keys", QString(), kKeysPlace, kSmallText);
    keys_->setWordWrap(true);

    okButton_->setFont(CourierBold(kSmallText));
    ShowKeys(keys);
    connect(okButton_, &QPushButton::clicked, this, &QWidget::close);
    okButton_->setFocus();
}

void AboutWindow::ShowKeys(const PlayerKeys& keys) {
    // The window is laid out for the game's own keys; a key with a longer
    // name (Backspace) may take a line more.
    keys_->setText(KeyLines(PlayerKeys()));
    const int usual = keys_->heightForWidth(kKeysPlace.width());
    keys_->setText(KeyLines(keys));
    const int grown = std::max(0, keys_->heightForWidth(kKeysPlace.width()) - usual);
    keys_->setGeometry(kKeysPlace.adjusted(0, 0, 0, grown));
    okButton_->setGeometry(kOkPlace.translated(0, grown));
    resize(kAboutClientSize + QSize(0, grown));
}

void AboutWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // The keyboard goes back to the game.
    if (parentWidget() != nullptr) parentWidget()->activateWindow();
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape: close(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter: okButton_->click(); return;
        default: TexturedWidget::keyPressEvent(event);
    }
}

}  // namespace vorlek::ui
