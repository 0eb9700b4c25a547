// The high-score window: draws the rows, the name labels and the name box of
// the high-score table and hands the player's actions back to it.
#pragma once

#include <array>
#include <functional>

#include <QCoreApplication>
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
    Q_DECLARE_TR_FUNCTIONS(vorlek::ui::HighScoreWindow)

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

    QLabel& NameLabel(int r) const { return Cell(r, kNameColumn); }
    // The table of places as a screen reader reads it: row 0 the header, then
    // the places; columns place, name, score. Its labels are the table's children.
    static constexpr int kColumns = 3;
    static constexpr int kNameColumn = 1;
    static constexpr int kScoreColumn = 2;
    QWidget& Table() const { return *table_; }
    QLabel& Cell(int r, int column) const {
        return *cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(column)];
    }
    // Where label stands in the table: row 0 the header; row -1 when it is no
    // cell, or while the cells are being made.
    struct CellPlace {
        int row = -1;
        int column = -1;
    };
    CellPlace PlaceOf(const QLabel& label) const;
    // The cell the arrow keys have reached while the table has the keyboard,
    // which a screen reader reads; nothing marks it on the window.
    bool IsCurrent(CellPlace place) const { return place.row == current_.row && place.column == current_.column; }
    QLabel& ScoreLabel(int r) const { return Cell(r, kScoreColumn); }
    QLineEdit& NameBox() const { return *nameBox_; }
    QPushButton& OkButton() const { return *okButton_; }
    // The note under the name box that tells which typed characters were left out.
    QLabel& RefusedNote() const { return *refusedNote_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter presses OK; Escape closes the table, but not an entry, whose
    // name would be lost by a slip of the finger. In the table the arrows,
    // Home and End move from cell to cell.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static int RowTop(int r) { return 48 + 24 * r; }
    // Moves the current cell within the places and tells a screen reader.
    void MoveTo(CellPlace place);

    Events events_;
    QWidget* table_;
    std::array<std::array<QLabel*, kColumns>, kPlaces + 1> cells_{};  // row 0 is the header
    QLineEdit* nameBox_;
    QLabel* refusedNote_;
    QPushButton* okButton_;
    CellPlace current_{1, 0};
};

}  // namespace vorlek::ui
