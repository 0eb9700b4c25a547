#include "confirm_box.h"

namespace vorlek::ui {

std::unique_ptr<QMessageBox> MakeConfirmBox(QWidget* owner, const QString& text, const QString& title) {
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, owner);
    box->setDefaultButton(QMessageBox::Yes);
    box->setWindowModality(Qt::WindowModal);
    return box;
}

bool AskConfirmation(QWidget* owner, const QString& text, const QString& title) {
    const bool yes = MakeConfirmBox(owner, text, title)->exec() == QMessageBox::Yes;
    // The game's keys go to the game again, whichever way the box was left.
    if (owner != nullptr) owner->activateWindow();
    return yes;
}

}  // namespace vorlek::ui
