// The New Game question and what waits on its answer. The window asks it
// while it handles New Game; the answer comes from one given beforehand, the
// recorded game shown, or the player in the box. A pause asked for while the
// box is open (the player turned away) waits for the answer, and pauses only
// a game that goes on.
#pragma once

#include <optional>
#include <utility>

namespace vorlek::ui {

class NewGameQuestion {
  public:
    // A menu item is chosen: what it asks has not been answered yet.
    void ItemChosen() { answer_.reset(); }
    // New Game is handled from here until NewGameHandled.
    void HandlingNewGame() {
        handlingNewGame_ = true;
        answer_.reset();
    }
    void NewGameHandled() { handlingNewGame_ = false; }

    // The player said Yes to end the recorded game shown, before the New Game
    // that asks it again: that New Game takes this answer and opens no box.
    void AnsweredYesBeforehand() { yesBeforehand_ = true; }
    bool TakeYesGivenBeforehand() { return std::exchange(yesBeforehand_, false); }
    // The box is open while the player decides.
    void BoxOpened() { boxOpen_ = true; }
    void Answered(bool yes) {
        boxOpen_ = false;
        answer_ = yes;
    }

    // A pause asked for now waits for the answer: true while the box is open.
    bool HoldPauseUntilAnswered() {
        if (boxOpen_) pauseWaiting_ = true;
        return boxOpen_;
    }
    // Once the item is done: whether a pause waited, and the player answered
    // No, so that the game it pauses goes on.
    bool TakeWaitingPause() { return std::exchange(pauseWaiting_, false) && answer_ == false; }
    // New Game is being handled and was not refused.
    bool StartingNewGame() const { return handlingNewGame_ && answer_ != false; }

  private:
    bool handlingNewGame_ = false;
    bool boxOpen_ = false;
    bool pauseWaiting_ = false;
    std::optional<bool> answer_;      // of the item being handled
    bool yesBeforehand_ = false;      // given before the New Game it answers
};

}  // namespace vorlek::ui
