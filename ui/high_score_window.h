// The high-score window: draws the rows, the name labels and the name box of
// the high-score table and hands the player's actions back to it.
#pragma once

#include <array>
#include <functional>

#include <QLineEdit>
#include <QPushButton>

#include "textured_widget.h"
#include "vorlek/high_score_table.h"

namespace vorlek::ui {
// The characters of text that the score file can hold, in order, and those it cannot.
struct HeldText {
    QString held;
    QString refused;
};
HeldText SplitByScoreFile(const QString& text);
}  // namespace vorlek::ui

namespace vorlek::ui {

inline constexpr QSize kScoresClientSize{369, 361};  // the title's width; the OK button's bottom plus its margin

class HighScoreWindow final : public TexturedWidget {
  public:
    struct Events {
        std::function<void()> ok;
        std::function<bool()> closeBox;  // whether the window may close
        std::function<void(const QString&)> nameEdited;
    };

    // A dialog of owner, when there is one: kept over it by the window
    // manager, with no minimise or maximise button and no task-bar entry.
    explicit HighScoreWindow(Events events, QWidget* owner = nullptr);

    // Shows what the table holds now.
    void Draw(const HighScoreTable& table);
    void FocusOk() { okButton_->setFocus(); }
    // Brings the window to the front with the keyboard in the name box.
    void FocusNameBox();
    // A game is being shown, not played: the name box takes no typing.
    void WatchOnly() { nameBox_->setReadOnly(true); }

    QLabel& NameLabel(int r) const { return *nameLabels_[static_cast<std::size_t>(r)]; }
    QLabel& ScoreLabel(int r) const { return *scoreLabels_[static_cast<std::size_t>(r)]; }
    QLineEdit& NameBox() const { return *nameBox_; }
    QPushButton& OkButton() const { return *okButton_; }
    // The note under the name box that tells which typed characters were left out.
    QLabel& RefusedNote() const { return *refusedNote_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter presses OK; Escape closes the table, but not an entry, whose
    // name would be lost by a slip of the finger.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    static int RowTop(int r) { return 48 + 24 * r; }

    Events events_;
    std::array<QLabel*, kPlaces + 1> nameLabels_{};   // row 0 is the header
    std::array<QLabel*, kPlaces + 1> scoreLabels_{};
    QLineEdit* nameBox_;
    QLabel* refusedNote_;
    QPushButton* okButton_;
};

}  // namespace vorlek::ui
