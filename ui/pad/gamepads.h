// Gamepads as a second keyboard: each pad's D-pad, left stick and buttons
// become the key presses and releases that the keyboard gives, handed to the
// window with the keyboard focus, so that the window's own key handling, and
// with it every recording and replay, is the same for both. Nothing of SDL is
// loaded and nothing runs until something that may be a pad appears.
//
// As kGameKeys and kPadShortcuts (game_keys.h) give them, in the game's
// window: D-pad or stick left, right, down and up are the
// arrows (or the keys the player has chosen for them), A is Up (turn), B and X are Q; Start is F3 (pause) and Back F2 (new
// game). In the other windows only A, as Enter, Start and Back reach them; in
// an open menu, nothing.
#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QWidget>

#include "game_keys.h"

namespace vorlek::ui {

// Where pads come from.
struct PadDevices {
    QString folder;  // watched for devices coming and going; /dev/input unless named
    // Whether the folder may hold a pad now; HoldsReadablePad unless given.
    std::function<bool(const QString& folder)> anyPad;
};

class Gamepads {
  public:
    // game: the window whose arrows the pads' directions are. lostInUse is
    // called when the pad last used is pulled out, after its keys are released.
    Gamepads(QWidget* game, PadDevices devices, std::function<void()> lostInUse);
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // A game runs and is not paused: the pads are read often. Otherwise a pad
    // wakes the game when it is used.
    void SetPlaying(bool playing);
    // The player's keys, which the pads press in the game's window for the
    // game's keys: a pad plays whatever keys the keyboard plays with. A key
    // held meanwhile is released as the key it was pressed as.
    void UseKeys(const PlayerKeys& keys);
    // The pads taken, for tests.
    int Connected() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vorlek::ui
