#include "high_scores.h"

namespace vorlek::ui {

HighScores::HighScores(std::filesystem::path scoresFile) : model_(std::move(scoresFile), *this) {}

HighScores::~HighScores() { Discard(); }

void HighScores::OfferHighScore(std::int16_t score) {
    model_.OfferHighScore(score);
    Redraw();
}

void HighScores::mnuHT_Click() {
    model_.mnuHT_Click();
    Redraw();
}

void HighScores::Discard() { delete window_.data(); }

void HighScores::OnShown() {
    if (!window_) {
        Form3::Events events{
            .ok =
                [this] {
                    model_.Command1_Click();
                    Redraw();
                },
            .closeBox = [this] { model_.CloseBox(); },
            .nameEdited = [this](const QString& text) { model_.SetNameBoxText(text.toStdString()); },
        };
        window_ = new Form3(std::move(events));
        // The name box is still hidden here, so OK is the control that takes the focus.
        window_->FocusOk();
    }
    window_->show();
    window_->raise();
}

void HighScores::OnUnloaded() {
    if (!window_) return;
    Form3* window = window_;
    window_ = nullptr;
    window->hide();
    window->deleteLater();
}

void HighScores::Redraw() {
    if (window_ && model_.Shown()) window_->Draw(model_);
}

}  // namespace vorlek::ui
