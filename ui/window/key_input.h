// The keyboard as the engine sees it: the game's keys, and a held key as
// repeated key-downs with one key-up at its real release.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include <QTimer>

#include "game_keys.h"
#include "vorlek/game.h"

namespace vorlek::ui {

// The X server reports a held key as release-and-press pairs. Qt marks most
// pairs as auto-repeat, but some come unmarked, with the press's time stamp
// equal to the release's. A release is therefore held back briefly and dropped
// when a press of the same key with the same time stamp follows.
class KeyRepeatFilter {
  public:
    using Handler = std::function<void(int qtKey)>;
    static constexpr std::chrono::milliseconds kHoldBack{5};

    KeyRepeatFilter(Handler keyDown, Handler keyUp);

    void Press(int qtKey, std::uint64_t timestamp);
    void Release(int qtKey, std::uint64_t timestamp, bool autoRepeat);
    void Flush();  // hands on a release still held back

  private:
    struct HeldRelease {
        int key;
        std::uint64_t timestamp;
    };

    Handler keyDown_;
    Handler keyUp_;
    std::optional<HeldRelease> held_;
    QTimer holdTimer_;
};

}  // namespace vorlek::ui
