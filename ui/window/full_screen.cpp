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
        } else if (!normal_.isValid()) {
            // It starts in full screen with no place kept (or none that fits):
            // leaving full screen gives it the size it would have shown at,
            // centred, never the screen's own, which a window manager may
            // then keep as if the window were still in full screen.
            const QSize size = window_.testAttribute(Qt::WA_Resized) ? window_.size() : window_.sizeHint();
            QRect place({}, size.expandedTo(window_.minimumSizeHint()));
            place.moveCenter(window_.screen()->availableGeometry().center());
            normal_ = place;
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
