#include "high_scores.h"

namespace vorlek::ui {

HighScores::HighScores(std::filesystem::path scoresFile) : table_(std::move(scoresFile), *this) {}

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

void HighScores::Discard() { delete window_.data(); }

void HighScores::OnShown() {
    if (!window_) {
        HighScoreWindow::Events events{
            .ok =
                [this] {
                    table_.PressOk();
                    Redraw();
                },
            .closeBox = [this] { table_.PressCloseBox(); },
            .nameEdited = [this](const QString& text) { table_.EditName(text.toStdString()); },
        };
        window_ = new HighScoreWindow(std::move(events));
        // The name box is still hidden here, so OK is the control that takes the focus.
        window_->FocusOk();
    }
    window_->show();
    window_->raise();
}

void HighScores::OnUnloaded() {
    if (!window_) return;
    HighScoreWindow* window = window_;
    window_ = nullptr;
    window->hide();
    window->deleteLater();
}

void HighScores::Redraw() {
    if (window_ && table_.Shown()) window_->Draw(table_);
}

}  // namespace vorlek::ui
