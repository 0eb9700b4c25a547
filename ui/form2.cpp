#include "form2.h"

#include "fonts.h"

namespace vorlek::ui {

namespace {
// One line each; the last has no letter that reaches below the baseline, as
// the label is a few pixels shorter than four lines of the font.
constexpr auto kCredits =
    "VORLEK Classic 2.0, 2026\n"
    "by the Vorlek team.\n"
    "Thank you for playing,\n"
    "and have a nice time!";
}  // namespace

Form2::Form2() : TexturedWidget(":/background-about.png") {
    setObjectName("Form2");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("About...");
    resize(kAboutClientSize);

    QLabel* title = AddLabel("Label9", "VORLEK Classic 2.0", {0, 8, 321, 25}, kBannerText);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QLabel* credits = AddLabel("Label8", kCredits, {8, 40, 305, 73}, kSmallText);
    credits->setWordWrap(true);

    command1_ = new QPushButton("OK", this);
    command1_->setObjectName("Command1");
    command1_->setGeometry(96, 120, 113, 33);
    command1_->setFont(CourierBold(kSmallText));
    connect(command1_, &QPushButton::clicked, this, &QWidget::close);
}

}  // namespace vorlek::ui
