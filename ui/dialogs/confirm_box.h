// The New Game confirmation box.
#pragma once

#include <memory>

#include <QMessageBox>

namespace vorlek::ui {

// A box with no icon, the buttons Yes and No and Yes as the default, modal to owner.
std::unique_ptr<QMessageBox> MakeConfirmBox(QWidget* owner, const QString& text, const QString& title);

// Shows the box and waits for the answer; true for Yes. The owner's timers keep
// running meanwhile, as they do behind any window.
bool AskConfirmation(QWidget* owner, const QString& text, const QString& title);

}  // namespace vorlek::ui
