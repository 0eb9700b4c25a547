/*
 * Turns presses and releases into key-downs and key-ups: each release waits kHoldBack, and a press
 * of the same key with the same nonzero time stamp drops it, so an unmarked repeat pair becomes
 * one more key-down.
 */
#include "key_input.h"

namespace vorlek::ui {

KeyRepeatFilter::KeyRepeatFilter(Handler keyDown, Handler keyUp)
    : keyDown_(std::move(keyDown)), keyUp_(std::move(keyUp)) {
    holdTimer_.setSingleShot(true);
    holdTimer_.setTimerType(Qt::PreciseTimer);
    holdTimer_.setInterval(kHoldBack);
    QObject::connect(&holdTimer_, &QTimer::timeout, [this] { Flush(); });
}

void KeyRepeatFilter::Press(int qtKey, std::uint64_t timestamp) {
    // A time stamp of 0 comes from synthetic events and proves no pairing.
    if (held_ && held_->key == qtKey && held_->timestamp == timestamp && timestamp != 0) {
        held_.reset();
        holdTimer_.stop();
    } else {
        Flush();
    }
    keyDown_(qtKey);
}

void KeyRepeatFilter::Release(int qtKey, std::uint64_t timestamp, bool autoRepeat) {
    // Marked repeats are dropped here, but their presses still reach keyDown_.
    if (autoRepeat) return;
    // At most one release waits at a time.
    Flush();
    held_ = HeldRelease{qtKey, timestamp};
    holdTimer_.start();
}

void KeyRepeatFilter::Flush() {
    holdTimer_.stop();
    if (!held_) return;
    const int key = held_->key;
    held_.reset();
    keyUp_(key);
}

}  // namespace vorlek::ui
