// The About window: modeless, closed by its OK button.
#pragma once

#include <QPushButton>

#include "textured_widget.h"

namespace vorlek::ui {

inline constexpr QSize kAboutClientSize{321, 160};  // the title label is 321 wide

class Form2 final : public TexturedWidget {
  public:
    Form2();

    QPushButton& Command1() const { return *command1_; }

  private:
    QPushButton* command1_;
};

}  // namespace vorlek::ui
