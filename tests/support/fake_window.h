// The window as plain state for the engine's tests: read-outs, timer, check
// marks, the confirmation box's answer and queued draws, with every operation
// the engine asks for written to a log in order.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <string_view>

#include "split_mix.h"
#include "vorlek/game.h"
#include "vorlek/window_model.h"

namespace vorlek::testing {

// Each call the engine makes changes plain state and writes one line to the log, so a test can
// compare the whole sequence of operations.
class FakeWindow final : public Platform {
  public:
    explicit FakeWindow(std::ostream& log) : log_(log) {}

    // The text is kept in readouts_ so that LabelText reads back what was last set.
    void SetLabelText(Label label, std::string_view text) override {
        readouts_.SetText(label, text);
        Log("label " + Name(label) + " \"" + std::string(text) + "\"");
    }
    void SetLabelVisible(Label label, bool visible) override {
        readouts_.SetShown(label, visible);
        Log((visible ? "show " : "hide ") + Name(label));
    }
    void SetTimerInterval(int milliseconds) override {
        timerInterval_ = milliseconds;
        Log("interval " + std::to_string(milliseconds));
    }
    void SetTimerEnabled(bool enabled) override {
        timerEnabled_ = enabled;
        Log(enabled ? "timer on" : "timer off");
    }
    bool IsChecked(Option option) const override { return marks_.IsChecked(option); }
    // The answer comes from SetAnswer and is yes until that is called; the log shows the question,
    // the title and the answer given.
    bool Confirm(std::string_view text, std::string_view title) override {
        Log("box \"" + std::string(text) + "\" \"" + std::string(title) + "\" " + (answerYes_ ? "yes" : "no"));
        return answerYes_;
    }
    void PlayCue(Cue cue) override {
        // Indexed by the cue's underlying value, so step, landing and row stand at 0, 1 and 2.
        static constexpr std::array<const char*, 3> kCues{"step", "landing", "row"};
        Log(std::string("cue ") + kCues[static_cast<std::size_t>(cue)]);
    }
    void OfferHighScore(std::int16_t score) override { Log("offer " + std::to_string(score)); }
    // Queued draws are used first, in the order they were queued; after that the draws come from
    // SplitMix64 seeded with 1, so every run gets the same sequence.
    double Random() override {
        if (draws_.empty()) return random_.Uniform();
        const double u = draws_.front();
        draws_.pop_front();
        return u;
    }
    // Does nothing, so the fixed sequence is never restarted.
    void Reseed() override {}

    // Goes through MenuMarks so that IsChecked answers as the menu marks would.
    void ClickMenu(MenuItem item) { marks_.Click(item); }
    void SetAnswer(bool yes) { answerYes_ = yes; }
    void QueueDraw(double u) { draws_.push_back(u); }

    const std::string& LabelText(Label label) const { return readouts_.Text(label); }
    bool LabelVisible(Label label) const { return readouts_.Shown(label); }
    bool TimerEnabled() const { return timerEnabled_; }
    int TimerInterval() const { return timerInterval_; }

  private:
    static std::string Name(Label label) {
        // Indexed by the label's value, with the five names in the same order.
        static constexpr std::array<const char*, kLabelCount> kNames{"score", "rows", "level", "gameOver", "paused"};
        return kNames[static_cast<std::size_t>(label)];
    }
    void Log(const std::string& line) { log_ << line << '\n'; }

    // A reference: the stream must outlive the window.
    std::ostream& log_;
    Readouts readouts_;
    MenuMarks marks_;
    bool timerEnabled_ = false;
    int timerInterval_ = 0;
    bool answerYes_ = true;
    std::deque<double> draws_;
    SplitMix64 random_{1};
};

}  // namespace vorlek::testing
