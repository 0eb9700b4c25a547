#include "key_input.h"

namespace vorlek::ui {

int EngineKeyCode(int qtKey) {
    // Letters and digits share their codes with the engine's; every other key
    // is named one by one, since many of Qt's symbol codes (Key_Percent is 37)
    // would otherwise pass for arrows.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Pause: return 19;
        case Qt::Key_CapsLock: return 20;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        default: return 0;
    }
}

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
    if (autoRepeat) return;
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
