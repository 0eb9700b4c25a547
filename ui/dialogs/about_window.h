// The About window: a modeless dialog of the main window, closed by its OK
// button (Enter presses it) or Escape, which ends it; the main window that
// opens it owns it until then. Below its text it lists the game's keys, as
// the player has them.
#pragma once

#include <QCoreApplication>
#include <QPushButton>

#include "game_keys.h"
#include "textured_widget.h"

namespace vorlek::ui {

inline constexpr QSize kAboutClientSize{321, 297};  // the title label is 321 wide; the keys and OK below the text

class AboutWindow final : public TexturedWidget {
    Q_DECLARE_TR_FUNCTIONS(vorlek::ui::AboutWindow)

  public:
    AboutWindow(QWidget* owner, const PlayerKeys& keys);

    QPushButton& OkButton() const { return *okButton_; }
    // The keys listed, as they are now; the window grows where their names need more room.
    void ShowKeys(const PlayerKeys& keys);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QPushButton* okButton_;
    QLabel* keys_;
};

}  // namespace vorlek::ui
