// What waits for the main window's first frame. A box opened before the
// window manager has placed the window would be centred over where the window
// was not yet; and a box opened inside that first paint would paint into it.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QObject>
#include <QTimer>

namespace vorlek::ui {

class FirstFrame {
  public:
    // context: the window, whose end drops what still waits.
    explicit FirstFrame(QObject& context) : context_(context) {}

    bool Painted() const { return painted_; }
    // Does `action` now if the first frame has been painted, else once it has.
    void AfterIt(std::function<void()> action) {
        if (painted_) return action();
        waiting_.push_back(std::move(action));
    }
    // Called once after what AfterIt keeps waiting.
    void Finally(std::function<void()> callback) { finally_ = std::move(callback); }
    // The frame has been painted; a second call does nothing.
    void Done() {
        if (std::exchange(painted_, true)) return;
        QTimer::singleShot(0, &context_, [this] {
            for (const std::function<void()>& action : std::exchange(waiting_, {})) action();
            if (finally_) std::exchange(finally_, nullptr)();
        });
    }

  private:
    QObject& context_;
    bool painted_ = false;
    std::vector<std::function<void()>> waiting_;
    std::function<void()> finally_;
};

}  // namespace vorlek::ui
