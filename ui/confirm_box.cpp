/*
 * Builds a Yes/No box with no icon, Yes as default, modal to its owner's window, and shows it to
 * ask for confirmation.
 */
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
    // The box lives only for this expression: exec waits for the answer, then the box is deleted.
    return MakeConfirmBox(owner, text, title)->exec() == QMessageBox::Yes;
}

}  // namespace vorlek::ui
