// The main window without a screen: read-outs, timer, check marks, the
// confirmation box, cues and the random source as plain state, each operation
// written to a log as it is asked for, in the words of the script language's
// output (script_names.h). The runner prints what it logs; the engine's
// tests, the soak and the benchmarks build their window on it, and a window
// given no log builds no text at all.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "vorlek/game.h"
#include "vorlek/window_model.h"

namespace vorlek {

class HeadlessWindow : public Platform {
  public:
    HeadlessWindow() = default;
    explicit HeadlessWindow(std::ostream& log) : log_(&log) {}

    void SetLabelText(Label label, std::string_view text) override;
    void SetLabelVisible(Label label, bool visible) override;
    void SetTimerInterval(int milliseconds) override;
    void SetTimerEnabled(bool enabled) override;
    bool IsChecked(Option option) const override { return marks_.IsChecked(option); }
    bool Confirm(std::string_view text, std::string_view title) override;
    void PlayCue(Cue cue) override;
    void OfferHighScore(std::int16_t score) override;
    // The draws queued first, then the window's own sequence.
    double Random() override;
    void Reseed() override {}  // a script gives the same output at any hour

    void ClickMenu(MenuItem item) { marks_.Click(item); }
    void Log(std::string_view line);

    void SetLogging(bool on) { logging_ = on; }
    void SetAnswer(bool yes) { answerYes_ = yes; }
    void QueueDraw(double u) { draws_.push_back(u); }
    std::size_t QueuedDraws() const { return draws_.size(); }
    void Seed(std::uint64_t seed) { generator_.seed(seed); }
    // Called at each offer, while the board is still as the row scan left it.
    void OnOffer(std::function<void(std::int16_t)> handler) { onOffer_ = std::move(handler); }

    const Readouts& Labels() const { return readouts_; }
    const MenuMarks& Marks() const { return marks_; }
    MenuMarks& Marks() { return marks_; }
    bool TimerEnabled() const { return timerEnabled_; }
    int TimerInterval() const { return timerInterval_; }
    bool Answer() const { return answerYes_; }

  private:
    bool Logging() const { return log_ != nullptr && logging_; }

    std::ostream* log_ = nullptr;  // none: nothing is written
    bool logging_ = true;
    Readouts readouts_;
    MenuMarks marks_;
    bool timerEnabled_ = false;
    int timerInterval_ = 0;
    bool answerYes_ = true;
    std::deque<double> draws_;
    std::mt19937_64 generator_{1};
    std::function<void(std::int16_t)> onOffer_;
};

}  // namespace vorlek
