#include "about_window.h"

#include "fonts.h"
#include "texts.h"

namespace vorlek::ui {

namespace {
// One line each; the last has no letter that reaches below the baseline, as
// the label is a few pixels shorter than four lines of the font.
constexpr auto kCredits =
    "VORLEK Classic 2.0, 2026\n"  // the title, and the year
    "by the Vorlek team.\n"
    "Thank you for playing,\n"
    "and have a nice time!";
}  // namespace

AboutWindow::AboutWindow(QWidget* owner) : TexturedWidget("background-about", owner) {
    // A window of its own, not a part of its owner's.
    setWindowFlag(Qt::Window);
    setObjectName("aboutWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("About...");
    resize(kAboutClientSize);

    QLabel* title = AddLabel("title", Title(), {0, 8, 321, 25}, kBannerText);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QLabel* credits = AddLabel("credits", kCredits, {8, 40, 305, 73}, kSmallText);
    credits->setWordWrap(true);

    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("okButton");
    okButton_->setGeometry(96, 120, 113, 33);
    okButton_->setFont(CourierBold(kSmallText));
    connect(okButton_, &QPushButton::clicked, this, &QWidget::close);
}

}  // namespace vorlek::ui
