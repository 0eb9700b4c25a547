/*
 * Builds the high-score window: a title, a header row 0 and one row of place, name and score
 * labels per place, a hidden name box and OK. Draw copies the model's texts and visibility into
 * these controls. Typing, OK and the close box go out only through the Events callbacks, so the
 * window keeps no game state.
 */
#include "form3.h"

#include <QCloseEvent>

#include "fonts.h"

namespace vorlek::ui {

namespace {
constexpr QColor kDesktopColour{0x3A, 0x6E, 0xA5};
QString FromModel(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

Form3::Form3(Events events) : TexturedWidget(":/background-scores.png"), events_(std::move(events)) {
    setObjectName("Form3");
    setWindowTitle("Hight Score");
    resize(kScoresClientSize);

    QLabel* title = AddLabel("Label1", "Hight Score", {0, 8, 369, 25}, kTitleText);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Row 0 holds the headers, which is why the label arrays have kPlaces + 1 slots. RowTop puts
    // row 0 at y 48 and row 1 at 72.
    for (int r = 0; r <= kPlaces; ++r) {
        const auto index = QString::number(r);
        const auto place = static_cast<std::size_t>(r);
        AddLabel("Label2_" + index, r == 0 ? "Num" : index, {8, RowTop(r), 33, 17}, kSmallText);
        label3_[place] = AddLabel("Label3_" + index, r == 0 ? "Name" : QString(kStartName.data()),
                                  {56, RowTop(r), 217, 17}, kSmallText);
        label4_[place] = AddLabel("Label4_" + index, r == 0 ? "Score" : QString(kStartScore.data()),
                                  {288, RowTop(r), 73, 17}, kSmallText);
    }

    text1_ = new QLineEdit(this);
    text1_->setObjectName("Text1");
    text1_->setGeometry(56, 312, 217, 19);
    text1_->setFont(CourierBold(kSmallText));
    text1_->setFrame(false);  // a frame would leave the 19 pixels too little room for the text
    QPalette palette = text1_->palette();
    palette.setColor(QPalette::Base, kDesktopColour);
    palette.setColor(QPalette::Text, Qt::white);
    text1_->setPalette(palette);
    text1_->hide();
    // textEdited fires only for the player's edits, not for setText in Draw, so a redraw does not
    // send the text back.
    connect(text1_, &QLineEdit::textEdited, this, [this](const QString& text) { events_.nameEdited(text); });

    command1_ = new QPushButton("OK", this);
    command1_->setObjectName("Command1");
    command1_->setGeometry(112, 320, 113, 33);
    command1_->setFont(CourierBold(kSmallText));
    connect(command1_, &QPushButton::clicked, this, [this] { events_.ok(); });
}

void Form3::Draw(const Form3Model& model) {
    for (int r = 1; r <= kPlaces; ++r) {
        NameLabel(r).setText(FromModel(model.NameText(r)));
        NameLabel(r).setVisible(model.NameLabelVisible(r));
        ScoreLabel(r).setText(FromModel(model.ScoreText(r)));
    }
    // A row below 1 leaves the box where it was. Row 3 puts it at y 48 + 24·3 = 120, over that
    // row's name label.
    if (model.NameBoxRow() >= 1) text1_->move(text1_->x(), RowTop(model.NameBoxRow()));
    // Setting the same text again would move the player's cursor.
    const QString boxText = FromModel(model.NameBoxText());
    if (text1_->text() != boxText) text1_->setText(boxText);
    text1_->setVisible(model.NameBoxShown());
}

void Form3::closeEvent(QCloseEvent* event) {
    // The close always goes ahead; the callback only reports it.
    events_.closeBox();
    event->accept();
}

}  // namespace vorlek::ui
