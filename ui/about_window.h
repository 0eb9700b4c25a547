// The About window: modeless, closed by its OK button, which ends it; the
// main window that opens it owns it until then.
#pragma once

#include <QPushButton>

#include "textured_widget.h"

namespace vorlek::ui {

inline constexpr QSize kAboutClientSize{321, 160};  // the title label is 321 wide

class AboutWindow final : public TexturedWidget {
  public:
    explicit AboutWindow(QWidget* owner);

    QPushButton& OkButton() const { return *okButton_; }

  private:
    QPushButton* okButton_;
};

}  // namespace vorlek::ui
