// Full screen on and off for the main window, and the place it goes back to.
// The window manager need not remember a window's normal size, place and
// maximised state while it is in full screen, so they are kept here; they are
// also what the window keeps for the next start.
#pragma once

#include <QRect>
#include <QWidget>

namespace vorlek::ui {

class FullScreen {
  public:
    explicit FullScreen(QWidget& window) : window_(window) {}

    // On or off, whether or not the window is shown yet.
    void Set(bool on);
    // The window starts in full screen: whether leaving it maximises the
    // window, as the player left it.
    void FromMaximised(bool maximised) { maximised_ = maximised; }
    // The window has been put at its kept size and place before it shows.
    void PlacedAt(const QRect& place) { normal_ = place; }
    // The size and place to keep, and whether the window is maximised, as
    // they are outside full screen.
    QRect NormalPlace() const;
    bool Maximised() const;

  private:
    QWidget& window_;
    QRect normal_;           // where the window was before full screen
    bool maximised_ = false;  // and whether it was maximised
};

}  // namespace vorlek::ui
