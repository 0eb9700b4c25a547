#include "high_score_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

#include "accessibility.h"

#include "fonts.h"
#include "texts.h"
#include "vorlek/recorded_game.h"
#include "vorlek/score_file.h"

namespace vorlek::ui {

namespace {
constexpr QColor kDesktopColour{0x3A, 0x6E, 0xA5};
constexpr int kNoteText = 11;
constexpr int kNoteWidth = 305;  // to the window's right margin
}  // namespace

HeldText SplitByScoreFile(const QString& text) {
    HeldText split;
    for (const char32_t cp : text.toUcs4()) {
        const QString character = QString::fromUcs4(&cp, 1);
        const std::string utf8 = character.toStdString();
        // The file holds the character when it reads back from its byte as it was.
        const bool held = Utf8FromWindows1252(Windows1252FromUtf8(utf8)) == utf8;
        (held ? split.held : split.refused) += character;
    }
    return split;
}

HighScoreWindow::CellPlace HighScoreWindow::PlaceOf(const QLabel& label) const {
    for (std::size_t r = 0; r < cells_.size(); ++r)
        for (std::size_t c = 0; c < kColumns; ++c)
            if (cells_[r][c] == &label) return {static_cast<int>(r), static_cast<int>(c)};
    return {};
}

HighScoreWindow::HighScoreWindow(Events events, QWidget* owner)
    : TexturedWidget("background-scores", owner), events_(std::move(events)) {
    if (owner != nullptr)
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName("highScoreWindow");
    // The game's own spelling of the title, as its players know it.
    setWindowTitle(tr("Hight Score"));
    resize(kScoresClientSize);

    QLabel* title = AddLabel("title", tr("Hight Score"), {0, 8, 369, 25}, kTitleText);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The rows' labels lie on a holder of their own, transparent and in the
    // window's coordinates, that a screen reader reads as a table.
    table_ = new QWidget(this);
    table_->setObjectName("table");
    // It takes the keyboard by Tab, for a screen reader's user to read the places with the arrows.
    table_->setFocusPolicy(Qt::TabFocus);
    table_->installEventFilter(this);
    table_->setGeometry(0, 0, kScoresClientSize.width(), RowTop(kPlaces) + 17);
    struct Column {
        const char* name;
        int x;
        int width;
        int right;  // where a longer header may reach
    };
    constexpr std::array<Column, kColumns> kColumnPlaces{{{"place", 8, 33, 54}, {"name", 56, 217, 286}, {"score", 288, 73, 367}}};
    const std::array<QString, kColumns> headers{tr("Num"), tr("Name"), tr("Score")};
    for (int r = 0; r <= kPlaces; ++r) {
        const auto index = QString::number(r);
        const auto place = static_cast<std::size_t>(r);
        const std::array<QString, kColumns> texts{index, QString(kStartName.data()), QString(kStartScore.data())};
        for (std::size_t c = 0; c < kColumns; ++c) {
            const Column& column = kColumnPlaces[c];
            QLabel* label = AddLabel(column.name + index, r == 0 ? QString() : texts[c],
                                     {column.x, RowTop(r), column.width, 17}, kSmallText, table_);
            if (r == 0) FitText(*label, headers[c], column.width, column.right);
            cells_[place][c] = label;
        }
    }

    nameBox_ = new QLineEdit(this);
    nameBox_->setObjectName("nameBox");
    nameBox_->setGeometry(56, 312, 217, 19);
    nameBox_->setFont(CourierBold(kSmallText));
    nameBox_->setFrame(false);  // a frame would leave the 19 pixels too little room for the text
    nameBox_->setMaxLength(static_cast<int>(kMaxFieldLength));
    QPalette palette = nameBox_->palette();
    palette.setColor(QPalette::Base, kDesktopColour);
    palette.setColor(QPalette::Text, Qt::white);
    nameBox_->setPalette(palette);
    nameBox_->setAccessibleName(tr("Your name"));
    nameBox_->hide();
    connect(nameBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A pasted line break or other control character becomes a blank in
        // the box itself, so the name saved and recorded is the one shown.
        // Characters the score file cannot hold are left out as they come,
        // with a word under the box, so that what is saved is what is shown.
        const HeldText split = SplitByScoreFile(text);
        const QString plain = QString::fromStdString(ControlsAsBlanks(split.held.toStdString()));
        if (plain != text) {
            const int cursor = nameBox_->cursorPosition() - static_cast<int>(text.size() - plain.size());
            nameBox_->setText(plain);
            nameBox_->setCursorPosition(std::max(0, cursor));
        }
        // The note stays while the player types on, so that the next key
        // does not hide it unread; a box cleared is a new start and ends it.
        if (!split.refused.isEmpty()) {
            const QString note = tr("Not for the score file: %1").arg(split.refused);
            refusedNote_->setText(note);
            refusedNote_->resize(std::min(kNoteWidth, refusedNote_->fontMetrics().horizontalAdvance(note) + 6),
                                 refusedNote_->height());
            refusedNote_->show();
            refusedNote_->raise();
        } else if (plain.isEmpty()) {
            refusedNote_->hide();
        }
        events_.nameEdited(plain);
    });
    // Return in the box comes on to the window's own keys, which press OK:
    // answering the box's returnPressed as well would make one key two OKs.

    refusedNote_ = new QLabel(this);
    refusedNote_->setObjectName("refusedNote");
    refusedNote_->setFont(CourierBold(kNoteText));
    refusedNote_->setAutoFillBackground(true);
    QPalette notePalette = refusedNote_->palette();
    notePalette.setColor(QPalette::Window, kDesktopColour);
    notePalette.setColor(QPalette::WindowText, Qt::white);
    refusedNote_->setPalette(notePalette);
    // Between the last row and the OK button, where it covers no name
    // whichever row the box is on.
    refusedNote_->setGeometry(56, RowTop(kPlaces) + 19, kNoteWidth, 13);
    refusedNote_->hide();

    okButton_ = new QPushButton(tr("OK"), this);
    okButton_->setObjectName("okButton");
    okButton_->setGeometry(112, 320, 113, 33);
    okButton_->setFont(CourierBold(kSmallText));
    connect(okButton_, &QPushButton::clicked, this, [this] { events_.ok(); });
}

namespace {

// A name or score of the table as its label shows it: whoever may write the
// file may have put control characters there, which go as blanks, as they
// do from a typed name, so that nothing the file holds reaches a screen
// reader or a terminal as a control; a text longer than its place ends in an
// ellipsis, and is whole in its tooltip. A screen reader reads what the label
// shows, as the runner prints the same characters.
void ShowCut(QLabel& label, const std::string& text) {
    const QString plain = FromModel(ControlsAsBlanks(text));
    const QString shown = label.fontMetrics().elidedText(plain, Qt::ElideRight, label.width());
    label.setText(shown);
    label.setToolTip(shown == plain ? QString() : plain);
}

}  // namespace

void HighScoreWindow::Draw(const HighScoreTable& table) {
    for (const Place place : Place::All()) {
        const int r = place.Number();
        ShowCut(NameLabel(r), table.NameText(place));
        NameLabel(r).setVisible(table.NameShown(place));
        ShowCut(ScoreLabel(r), table.ScoreText(place));
    }
    if (const std::optional<Place> row = Place::Numbered(table.NameBoxRow())) {
        nameBox_->move(nameBox_->x(), RowTop(row->Number()));
        // Where the name goes, told by a screen reader with the box's name.
        //: %n is the place, which a language with ordinals that differ by number (1re, 2e) writes in its plural forms.
        const QString where = tr("Place %n, score %1", nullptr, row->Number()).arg(FromModel(table.ScoreText(*row)));
        if (nameBox_->accessibleDescription() != where) nameBox_->setAccessibleDescription(where);
    }
    // Setting the same text again would move the player's cursor.
    const QString boxText = FromModel(table.NameBoxText());
    if (nameBox_->text() != boxText) nameBox_->setText(boxText);
    nameBox_->setVisible(table.NameBoxShown());
    if (!table.NameBoxShown()) refusedNote_->hide();
}

void HighScoreWindow::FocusNameBox() {
    raise();
    activateWindow();
    nameBox_->setFocus();
}

void HighScoreWindow::MoveTo(CellPlace place) {
    current_ = {std::clamp(place.row, 1, kPlaces), std::clamp(place.column, 0, kColumns - 1)};
    TellFocusMoved(Cell(current_.row, current_.column));
}

bool HighScoreWindow::eventFilter(QObject* watched, QEvent* event) {
    // The table is read from its current cell as it takes the keyboard.
    if (watched == table_ && event->type() == QEvent::FocusIn) {
        // After Qt has told of the table itself, which a reader hears first.
        QTimer::singleShot(0, this, [this] {
            if (table_->hasFocus()) MoveTo(current_);
        });
    }
    return TexturedWidget::eventFilter(watched, event);
}

void HighScoreWindow::keyPressEvent(QKeyEvent* event) {
    if (table_->hasFocus() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        const CellPlace at = current_;
        switch (event->key()) {
            case Qt::Key_Up: return MoveTo({at.row - 1, at.column});
            case Qt::Key_Down: return MoveTo({at.row + 1, at.column});
            case Qt::Key_Left: return MoveTo({at.row, at.column - 1});
            case Qt::Key_Right: return MoveTo({at.row, at.column + 1});
            case Qt::Key_Home:
            case Qt::Key_PageUp: return MoveTo({1, at.column});
            case Qt::Key_End:
            case Qt::Key_PageDown: return MoveTo({kPlaces, at.column});
            default: break;
        }
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: events_.ok(); return;
        case Qt::Key_Escape:
            if (!nameBox_->isVisible()) close();
            return;
        default: TexturedWidget::keyPressEvent(event);
    }
}

void HighScoreWindow::closeEvent(QCloseEvent* event) {
    if (events_.closeBox()) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace vorlek::ui
