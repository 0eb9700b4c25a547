#include "window_platform.h"

#include "texts.h"

namespace vorlek::ui {

void WindowPlatform::SetLabelText(Label label, std::string_view text) { parts_.view->SetReadout(label, text); }

void WindowPlatform::SetLabelVisible(Label label, bool visible) { parts_.view->ReadoutLabel(label).setVisible(visible); }

void WindowPlatform::SetTimerEnabled(bool enabled) {
    enabled_ = enabled;
    // Enabling a running timer leaves its count as it is.
    if (enabled && !held_) {
        if (!parts_.gravityTimer->isActive()) parts_.gravityTimer->start();
    } else {
        parts_.gravityTimer->stop();
    }
}

void WindowPlatform::HoldTimer(bool held) {
    held_ = held;
    SetTimerEnabled(enabled_);
}

bool WindowPlatform::Confirm(std::string_view text, std::string_view title) {
    // The game waits for the answer: no step falls while the box is open, and
    // after No the next one comes a whole interval after the box has closed.
    QTimer& timer = *parts_.gravityTimer;
    const bool running = timer.isActive();
    timer.stop();
    const bool yes = parts_.confirm(parts_.owner, Shown(kQuestionTexts, text), FromModel(title));
    if (running && !yes) timer.start();
    return yes;
}

}  // namespace vorlek::ui
