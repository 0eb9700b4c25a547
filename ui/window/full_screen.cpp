#include "full_screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace vorlek::ui {
namespace {

// Wayland tells no client where its windows are, and a compositor restores a
// window's size itself.
bool OnWayland() { return QGuiApplication::platformName() == "wayland"; }

}  // namespace

void FullScreen::Set(bool on) {
    if (on == window_.isFullScreen()) {
        if (on && !window_.isVisible()) window_.showFullScreen();
        return;
    }
    if (on) {
        if (window_.isVisible()) {
            maximised_ = window_.isMaximized();
            normal_ = window_.normalGeometry();
        }
        // Where no window manager answers the full-screen state (an X server
        // without one), the window still takes the whole screen.
        if (!OnWayland()) window_.setGeometry(window_.screen()->geometry());
        window_.showFullScreen();
    } else if (maximised_) {
        window_.showMaximized();
    } else {
        window_.showNormal();
        // A size set on Wayland would race the compositor's own answer. A
        // place the screen no longer holds is left to the window manager.
        if (normal_.isValid() && !OnWayland() && window_.screen()->availableGeometry().contains(normal_))
            window_.setGeometry(normal_);
    }
    window_.activateWindow();
}

QRect FullScreen::NormalPlace() const {
    return window_.isFullScreen() && normal_.isValid() ? normal_ : window_.normalGeometry();
}

bool FullScreen::Maximised() const { return window_.isFullScreen() ? maximised_ : window_.isMaximized(); }

}  // namespace vorlek::ui
