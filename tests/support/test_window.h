// The runner's window (vorlek/headless_window.h) for the engine's tests, the
// soak and the benchmarks, with what they ask besides: draws from a fixed
// sequence given by a seed, and counts of what the engine asked for. Given a
// log stream it writes every operation there in order, one line each, in the
// runner's words; without one it builds no text at all, so that a benchmark
// measures the engine alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "split_mix.h"
#include "vorlek/headless_window.h"

namespace vorlek::testing {

class TestWindow final : public HeadlessWindow {
  public:
    // Draws come from a fixed sequence given by the seed once the queued ones are used up.
    explicit TestWindow(std::uint64_t seed = 1) : random_(seed) {}
    explicit TestWindow(std::ostream& log, std::uint64_t seed = 1) : HeadlessWindow(log), random_(seed) {}

    void SetLabelText(Label label, std::string_view text) override {
        HeadlessWindow::SetLabelText(label, text);
        // New Game shows 0 rows; each removed row shows the count that follows it.
        if (label == Label::Rows && text != "0") ++rowsRemoved_;
    }
    void SetTimerInterval(int milliseconds) override {
        HeadlessWindow::SetTimerInterval(milliseconds);
        intervalSet_ = true;
    }
    bool Confirm(std::string_view text, std::string_view title) override {
        ++confirms_;
        lastQuestion_.assign(text).append("|").append(title);
        return HeadlessWindow::Confirm(text, title);
    }
    void PlayCue(Cue cue) override {
        ++cues_;
        HeadlessWindow::PlayCue(cue);
    }
    void OfferHighScore(std::int16_t score) override {
        ++offers_;
        lastOffer_ = score;
        HeadlessWindow::OfferHighScore(score);
    }
    double Random() override { return QueuedDraws() > 0 ? HeadlessWindow::Random() : random_.Uniform(); }
    void Reseed() override { ++reseeds_; }

    // The next bits of the window's own random sequence, for tests and
    // benchmarks that need more numbers from the same seed.
    std::uint64_t Bits() { return random_.Bits(); }

    // What the window shows.
    const std::string& LabelText(Label label) const { return Labels().Text(label); }
    bool LabelVisible(Label label) const { return Labels().Shown(label); }
    bool IntervalSet() const { return intervalSet_; }

    // What the engine asked for, counted from the start.
    long RowsRemoved() const { return rowsRemoved_; }
    long Confirms() const { return confirms_; }
    const std::string& LastQuestion() const { return lastQuestion_; }  // text|title
    long Cues() const { return cues_; }
    long Offers() const { return offers_; }
    std::int16_t LastOffer() const { return lastOffer_; }
    long Reseeds() const { return reseeds_; }  // one per spawn, and one more per New Game

  private:
    SplitMix64 random_;
    bool intervalSet_ = false;
    long rowsRemoved_ = 0;
    long confirms_ = 0;
    std::string lastQuestion_;
    long cues_ = 0;
    long offers_ = 0;
    std::int16_t lastOffer_ = 0;
    long reseeds_ = 0;
};

}  // namespace vorlek::testing
