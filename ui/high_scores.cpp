#include "high_scores.h"

#include <cstdio>
#include <utility>

#include <QMessageBox>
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
}

void HighScores::ShowTopTen() {
    table_.ShowTopTen();
    Redraw();
}

void HighScores::Type(const std::string& text) {
    // What is recorded is what the table gets.
    Event(script::TypeLine(text), [this, plain = script::ControlsAsBlanks(text)] {
        table_.EditName(plain);
        Redraw();
    });
}

void HighScores::PressOk() {
    Event("ok", [this] {
        table_.PressOk();
        Redraw();
    });
}

void HighScores::PressCloseBox() {
    Event("close", [this] { table_.PressCloseBox(); });
}

void HighScores::Discard() { window_.reset(); }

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
    // The entry stays on the window: Try again is another OK, and the player
    // may also leave the box and press OK later, or give the entry up with the
    // window's close box.
    auto* box = new QMessageBox(QMessageBox::Warning, "Hight Score", "The high score could not be saved.\n\n" + why,
                                QMessageBox::NoButton, window_.get());
    QPushButton* again = watchOnly_ ? nullptr : box->addButton("Try again", QMessageBox::AcceptRole);
    box->addButton(watchOnly_ ? QMessageBox::Ok : QMessageBox::Cancel);
    box->setDefaultButton(again != nullptr ? again : box->button(QMessageBox::Ok) ? qobject_cast<QPushButton*>(box->button(QMessageBox::Ok)) : nullptr);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, window_.get(), [this, box, again] {
        if (again != nullptr && box->clickedButton() == again) PressOk();
    });
    box->open();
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
