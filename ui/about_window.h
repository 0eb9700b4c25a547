// The About window: modeless, closed by its OK button.
#pragma once

#include <QPushButton>

#include "textured_widget.h"

namespace vorlek::ui {

inline constexpr QSize kAboutClientSize{321, 160};  // the title label is 321 wide

class AboutWindow final : public TexturedWidget {
  public:
    AboutWindow();

    QPushButton& OkButton() const { return *okButton_; }

  private:
    QPushButton* okButton_;
};

}  // namespace vorlek::ui
