// The window as plain state for the soak, counting what its checks need to
// know about an event, and keeping what the board was at a game's end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "split_mix.h"
#include "vorlek/game.h"
#include "vorlek/window_model.h"

namespace vorlek::testing {

inline bool FullRowIn(const Game& game) {
    for (int r = 1; r <= 20; ++r) {
        bool full = true;
        for (int c = 1; c <= BoardColumns; ++c) full = full && game.board[static_cast<std::size_t>(CellIndex(c, r))] != EmptyTile;
        if (full) return true;
    }
    return false;
}

inline bool TopRowTaken(const Game& game) {
    for (int c = 1; c <= BoardColumns; ++c)
        if (game.board[static_cast<std::size_t>(CellIndex(c, 19))] != EmptyTile) return true;
    return false;
}

class RecordingWindow final : public Platform {
  public:
    explicit RecordingWindow(std::uint64_t seed) : random_(seed) {}

    void SetLabelText(Label label, std::string_view text) override {
        readouts.SetText(label, text);
        // New Game shows 0 rows; each removed row shows the count that follows it.
        if (label == Label::Rows && text != "0") ++rowsRemoved;
    }
    void SetLabelVisible(Label label, bool visible) override { readouts.SetShown(label, visible); }
    void SetTimerInterval(int milliseconds) override {
        interval = milliseconds;
        intervalSet = true;
    }
    void SetTimerEnabled(bool enabled) override { timerEnabled = enabled; }
    bool IsChecked(Option option) const override { return marks.IsChecked(option); }
    bool Confirm(std::string_view text, std::string_view title) override {
        ++confirms;
        confirmText = std::string(text) + "|" + std::string(title);
        return answerYes;
    }
    void PlayCue(Cue) override { ++cues; }
    void OfferHighScore(std::int16_t score) override {
        ++offers;
        offered = score;
        // The board as the row scan left it, before the well is cleared.
        offerFullRow = FullRowIn(*game);
        offerTopRowTaken = TopRowTaken(*game);
    }
    double Random() override { return random_.Uniform(); }
    void Reseed() override { ++reseeds; }

    Readouts readouts;
    MenuMarks marks;
    bool timerEnabled = false;
    int interval = 0;
    bool intervalSet = false;
    bool answerYes = true;
    long rowsRemoved = 0;
    long confirms = 0;
    long cues = 0;
    long offers = 0;
    long reseeds = 0;
    std::int16_t offered = 0;
    bool offerFullRow = false;
    bool offerTopRowTaken = false;
    std::string confirmText;
    const Game* game = nullptr;  // the game the engine plays, read at each offer

  private:
    SplitMix64 random_;
};

}  // namespace vorlek::testing
