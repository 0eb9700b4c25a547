// The Keys window (Options > Keys...): a modeless dialog of the main window
// that lists each action of the keyboard with its key, as a button. The
// player chooses an action (Enter, Space or a click) and presses its new key:
// a key that another action has, or that the menus use, is refused with the
// reason shown and said to a screen reader. "Defaults" gives back the game's
// own keys; OK hands the keys chosen to the window, Cancel and Escape change
// nothing.
#pragma once

#include <array>
#include <optional>

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "accessibility.h"
#include "game_keys.h"

namespace vorlek::ui {

class KeysWindow final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(vorlek::ui::KeysWindow)

  public:
    KeysWindow(const PlayerKeys& keys, QWidget* owner);

    // The keys as chosen so far: the window's own once OK is pressed.
    const PlayerKeys& Chosen() const { return keys_; }
    QPushButton& ActionButton(KeyAction action) const { return *actions_[IndexOf(action)]; }
    QPushButton& DefaultsButton() const { return *defaults_; }
    QPushButton& OkButton() const { return *ok_; }
    QPushButton& CancelButton() const { return *cancel_; }
    // What the window says under the actions: which key it waits for, the key set, or why one was refused.
    QString Note() const { return note_->text(); }
    // The action whose new key the next key is, while the window waits for one.
    std::optional<KeyAction> Waiting() const { return waiting_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    void Await(KeyAction action);
    void Choose(QKeyCombination key);
    void ShowKeys();
    void Tell(const QString& words);

    PlayerKeys keys_;
    std::array<QPushButton*, kKeyActionCount> actions_{};
    QPushButton* defaults_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QLabel* note_;
    Announcer* announcer_;
    std::optional<KeyAction> waiting_;
    // A modifier pressed while the window waits: the key, if it is let go alone.
    std::optional<Qt::Key> modifier_;
};

}  // namespace vorlek::ui
