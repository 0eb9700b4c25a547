#include "high_scores.h"

#include <cstdio>
#include <utility>

#include <QMessageBox>
#include <QTimer>
#include <QPushButton>

#include "vorlek/recorded_game.h"

namespace vorlek::ui {

HighScores::HighScores(ScoreFiles files, EventHook eventHook, bool watchOnly, QWidget* owner)
    : table_(std::move(files), *this), eventHook_(std::move(eventHook)), watchOnly_(watchOnly), owner_(owner) {}

HighScores::~HighScores() { Discard(); }

void HighScores::OfferHighScore(std::int16_t score) {
    table_.OfferHighScore(score);
    Redraw();
    // An entry waits: the player's next keys are the name, not an OK.
    if (window_ && table_.Shown() && table_.NameBoxShown()) window_->FocusNameBox();
    // The last name entered is offered, selected, so that one key replaces it.
    // It comes as the player's typing once the event that ended the game is
    // over, so that a recording holds it after that event.
    if (!window_ || watchOnly_ || offeredName_.empty()) return;
    QTimer::singleShot(0, window_.get(), [this] {
        if (!window_ || !table_.NameBoxShown() || !table_.NameBoxText().empty()) return;
        Type(offeredName_);
        window_->NameBox().selectAll();
    });
}

void HighScores::ShowTopTen() {
    table_.ShowTopTen();
    Redraw();
}

void HighScores::Type(const std::string& text) {
    // What is recorded is what the table gets.
    Event(script::TypeLine(text), [this, plain = ControlsAsBlanks(text)] {
        table_.EditName(plain);
        Redraw();
    });
}

void HighScores::PressOk() {
    Event("ok", [this] {
        nameAtOk_ = table_.NameBoxShown() ? table_.NameBoxText() : std::string();
        table_.PressOk();
        Redraw();
    });
}

void HighScores::PressCloseBox() {
    Event("close", [this] { table_.PressCloseBox(); });
}

void HighScores::Discard() { window_.reset(); }

void HighScores::OnSaved() {
    if (const std::optional<Place> place = Place::Numbered(table_.EntryRank()); place && onEntrySaved_) onEntrySaved_(*place);
    if (nameAtOk_.empty()) return;
    offeredName_ = nameAtOk_;
    if (onNameSaved_) onNameSaved_(nameAtOk_);
}

void HighScores::Event(std::string_view line, const std::function<void()>& action) {
    if (eventHook_) {
        eventHook_(line, action);
    } else {
        action();
    }
}

void HighScores::OnShown() {
    if (!window_) {
        // While a recorded game plays, the player only watches.
        HighScoreWindow::Events events{
            .ok =
                [this] {
                    if (!watchOnly_) PressOk();
                },
            .closeBox =
                [this] {
                    if (!watchOnly_) PressCloseBox();
                    return !watchOnly_;
                },
            .nameEdited =
                [this](const QString& text) {
                    if (!watchOnly_) Type(text.toStdString());
                },
        };
        window_ = std::make_unique<HighScoreWindow>(std::move(events), owner_);
        if (watchOnly_) window_->WatchOnly();
        // The name box is still hidden here, so OK is the control that takes the focus.
        window_->FocusOk();
    }
    window_->show();
    window_->raise();
}

void HighScores::OnSaveFailed(std::string_view reason) {
    const QString why = QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size()));
    std::fprintf(stderr, "vorlek: save failed: %s\n", why.toLocal8Bit().constData());
    if (!window_) return;
    const QString text = tr("The high score could not be saved.") + "\n\n" + why;
    // One box at a time: a box that is open already tells the latest reason.
    if (failedBox_) {
        failedBox_->setText(text);
        failedBox_->activateWindow();
        return;
    }
    // The entry stays on the window: Try again is another OK, and the player
    // may also leave the box and press OK later, or give the entry up with the
    // window's close box.
    auto* box = new QMessageBox(QMessageBox::Warning, window_->windowTitle(), text, QMessageBox::NoButton, window_.get());
    failedBox_ = box;
    QPushButton* again = watchOnly_ ? nullptr : box->addButton(tr("Try again"), QMessageBox::AcceptRole);
    box->addButton(watchOnly_ ? QMessageBox::Ok : QMessageBox::Cancel);
    box->setDefaultButton(again != nullptr ? again : qobject_cast<QPushButton*>(box->button(QMessageBox::Ok)));
    box->setEscapeButton(box->button(watchOnly_ ? QMessageBox::Ok : QMessageBox::Cancel));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, window_.get(), [this, box, again] {
        // Gone before Try again, which may open the next box.
        failedBox_ = nullptr;
        if (again != nullptr && box->clickedButton() == again) PressOk();
    });
    box->open();
    // The keys go to the box, which the window behind it no longer takes.
    box->activateWindow();
}

void HighScores::OnUnloaded() {
    if (!window_) return;
    // The window may be handling the click that unloaded it: it goes once that is done.
    window_->hide();
    window_.release()->deleteLater();
    if (owner_ != nullptr) owner_->activateWindow();
}

void HighScores::Redraw() {
    if (window_ && table_.Shown()) window_->Draw(table_);
}

}  // namespace vorlek::ui
