#include "high_scores.h"

#include <cstdio>
#include <utility>

#include <QMessageBox>

#include "recorded_game.h"

namespace vorlek::ui {

HighScores::HighScores(ScoreFiles files, EventHook eventHook, bool watchOnly)
    : table_(std::move(files), *this), eventHook_(std::move(eventHook)), watchOnly_(watchOnly) {}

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
    Event(script::TypeLine(text), [this, &text] {
        table_.EditName(text);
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

void HighScores::Discard() { delete window_.data(); }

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
        window_ = new HighScoreWindow(std::move(events));
        if (watchOnly_) window_->WatchOnly();
        // The name box is still hidden here, so OK is the control that takes the focus.
        window_->FocusOk();
    }
    window_->show();
    window_->raise();
}

void HighScores::OnSaveFailed(std::string_view reason) {
    saveFailure_ = QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size()));
    std::fprintf(stderr, "vorlek: save failed: %s\n", saveFailure_.toLocal8Bit().constData());
    // The table the window shows keeps the entry while the player reads why it was not saved.
    if (window_) window_->Draw(table_);
}

void HighScores::OnUnloaded() {
    if (!window_) return;
    HighScoreWindow* window = window_;
    window_ = nullptr;
    if (saveFailure_.isEmpty()) {
        window->hide();
        window->deleteLater();
        return;
    }
    // The table is gone; its window stays, without a table behind it, until
    // the player has read the box on it.
    window->Detach();
    auto* box = new QMessageBox(QMessageBox::Warning, "Hight Score",
                                "The high score could not be saved.\n\n" + std::exchange(saveFailure_, QString()),
                                QMessageBox::Ok, window);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, window, [window] {
        window->hide();
        window->deleteLater();
    });
    box->open();
}

void HighScores::Redraw() {
    if (window_ && table_.Shown()) window_->Draw(table_);
}

}  // namespace vorlek::ui
