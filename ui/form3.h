// The high-score window: draws the rows, the name labels and the name box of
// the high-score model and hands the player's actions back to it.
#pragma once

#include <array>
#include <functional>

#include <QLineEdit>
#include <QPushButton>

#include "textured_widget.h"
#include "vorlek/form3_model.h"

namespace vorlek::ui {

inline constexpr QSize kScoresClientSize{369, 361};  // the title's width; the OK button's bottom plus its margin

class Form3 final : public TexturedWidget {
  public:
    struct Events {
        std::function<void()> ok;
        std::function<void()> closeBox;
        std::function<void(const QString&)> nameEdited;
    };

    explicit Form3(Events events);

    // Shows what the model holds now.
    void Draw(const Form3Model& model);
    void FocusOk() { command1_->setFocus(); }

    QLabel& NameLabel(int r) const { return *label3_[static_cast<std::size_t>(r)]; }   // Label3(r)
    QLabel& ScoreLabel(int r) const { return *label4_[static_cast<std::size_t>(r)]; }  // Label4(r)
    QLineEdit& Text1() const { return *text1_; }
    QPushButton& Command1() const { return *command1_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    static int RowTop(int r) { return 48 + 24 * r; }

    Events events_;
    std::array<QLabel*, kPlaces + 1> label3_{};
    std::array<QLabel*, kPlaces + 1> label4_{};
    QLineEdit* text1_;
    QPushButton* command1_;
};

}  // namespace vorlek::ui
