/*
 * Passes the engine's calls on to the window's parts. The gravity timer runs only while the engine
 * has enabled it and nothing holds it.
 */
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
    // Reapplies the engine's last request under the new hold, so a release restarts the timer only
    // if it is still enabled.
    SetTimerEnabled(enabled_);
}

bool WindowPlatform::Confirm(std::string_view text, std::string_view title) {
    return parts_.confirm(parts_.owner, Shown(kQuestionTexts, text), FromModel(title));
}

}  // namespace vorlek::ui
