#include "about_window.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "fonts.h"
#include "texts.h"

namespace vorlek::ui {

namespace {
// One line each; the last has no letter that reaches below the baseline, as
// the label is a few pixels shorter than four lines of the font.
//: Four lines of at most 31 characters; the last with no letter that reaches below the line (g, j, p, q, y).
constexpr auto kCredits = QT_TRANSLATE_NOOP("vorlek::ui::AboutWindow",
                                            "VORLEK Classic 2.0, 2026\n"  // the title, and the year
                                            "by the Vorlek team.\n"
                                            "Thank you for playing,\n"
                                            "and have a nice time!");
// The keys, one line each within the window's width.
//: The game's keys and a pad's controls: seven lines of at most 31 characters.
constexpr auto kKeys = QT_TRANSLATE_NOOP("vorlek::ui::AboutWindow",
                                         "Left Right move  Up turn\n"
                                         "Down drop   Q one block\n"
                                         "F2 new game  F3 P pause\n"
                                         "Ctrl+Q exit F11 full screen\n"
                                         "Pad: D-pad, stick as arrows\n"
                                         "A turn  B X one block\n"
                                         "Start pause  Back new game");
}  // namespace

AboutWindow::AboutWindow(QWidget* owner) : TexturedWidget("background-about", owner) {
    // A dialog of its owner: the window manager keeps it over the game, with
    // no minimise or maximise button and no task-bar entry of its own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName("aboutWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("About..."));
    resize(kAboutClientSize);

    QLabel* title = AddLabel("title", Title(), {0, 8, 321, 25}, kBannerText);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QLabel* credits = AddLabel("credits", tr(kCredits), {8, 40, 305, 73}, kSmallText);
    credits->setWordWrap(true);

    okButton_ = new QPushButton(tr("OK"), this);
    okButton_->setObjectName("okButton");
    AddLabel("keys", tr(kKeys), {8, 118, 305, 133}, kSmallText);

    okButton_->setGeometry(96, 255, 113, 33);
    okButton_->setFont(CourierBold(kSmallText));
    connect(okButton_, &QPushButton::clicked, this, &QWidget::close);
    okButton_->setFocus();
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
