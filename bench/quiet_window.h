// A window that does nothing, for measuring the engine alone: no log, no
// strings kept, and a cheap deterministic random source in place of the
// clock-seeded one.
#pragma once

#include <cstdint>
#include <string_view>

#include "split_mix.h"
#include "vorlek/game.h"

namespace vorlek::bench {

class QuietWindow final : public Platform {
  public:
    explicit QuietWindow(std::uint64_t seed = 1) : random_(seed) {}

    // New Game shows 0 rows; each removed row shows the count that follows it.
    void SetLabelText(Label label, std::string_view text) override { rows_ += label == Label::Rows && text != "0"; }
    void SetLabelVisible(Label, bool) override {}
    void SetTimerInterval(int) override {}
    void SetTimerEnabled(bool enabled) override { timerEnabled_ = enabled; }
    // The check marks of a fresh window (sound on, different colours), with
    // all levels as the benchmark sets it.
    bool IsChecked(Option option) const override { return option == Option::AllLevels ? allLevels_ : true; }
    bool Confirm(std::string_view, std::string_view) override { return true; }
    void PlayCue(Cue) override {}
    void OfferHighScore(std::int16_t) override {}
    double Random() override { return random_.Uniform(); }
    void Reseed() override { ++spawns_; }

    // A few arithmetic steps, and the same sequence on every run.
    std::uint64_t Bits() { return random_.Bits(); }

    void SetAllLevels(bool on) { allLevels_ = on; }
    bool TimerEnabled() const { return timerEnabled_; }
    // Re-seeds asked for: one per spawn, and one more per New Game.
    long Spawns() const { return spawns_; }
    // Rows removed.
    long Rows() const { return rows_; }

  private:
    testing::SplitMix64 random_;
    bool timerEnabled_ = false;
    bool allLevels_ = false;
    long spawns_ = 0;
    long rows_ = 0;
};

}  // namespace vorlek::bench
