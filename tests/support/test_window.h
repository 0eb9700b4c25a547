// The window as plain state, for the engine's tests, the soak and the
// benchmarks: read-outs, timer, check marks, the confirmation box's answer,
// queued draws and counts of what the engine asked for. Given a log stream it
// also writes every operation there in order, one line each; without one it
// builds no text at all, so that a benchmark measures the engine alone.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "split_mix.h"
#include "vorlek/game.h"
#include "vorlek/window_model.h"

namespace vorlek::testing {

// The names the log gives the read-outs and cues. Written as switches so that
// a new enum value is a -Wswitch warning here, not a read past a table.
constexpr std::string_view NameOf(Label label) {
    switch (label) {
        case Label::Score: return "score";
        case Label::Rows: return "rows";
        case Label::Level: return "level";
        case Label::GameOver: return "gameOver";
        case Label::Paused: return "paused";
    }
    return "?";
}

constexpr std::string_view NameOf(Cue cue) {
    switch (cue) {
        case Cue::Step: return "step";
        case Cue::Landing: return "landing";
        case Cue::Row: return "row";
    }
    return "?";
}

class TestWindow final : public Platform {
  public:
    // Draws come from a fixed sequence given by the seed once the queued ones are used up.
    explicit TestWindow(std::uint64_t seed = 1) : random_(seed) {}
    explicit TestWindow(std::ostream& log, std::uint64_t seed = 1) : log_(&log), random_(seed) {}

    void SetLabelText(Label label, std::string_view text) override {
        readouts_.SetText(label, text);
        // New Game shows 0 rows; each removed row shows the count that follows it.
        if (label == Label::Rows && text != "0") ++rowsRemoved_;
        if (log_) *log_ << "label " << NameOf(label) << " \"" << text << "\"\n";
    }
    void SetLabelVisible(Label label, bool visible) override {
        readouts_.SetShown(label, visible);
        if (log_) *log_ << (visible ? "show " : "hide ") << NameOf(label) << '\n';
    }
    void SetTimerInterval(int milliseconds) override {
        timerInterval_ = milliseconds;
        intervalSet_ = true;
        if (log_) *log_ << "interval " << milliseconds << '\n';
    }
    void SetTimerEnabled(bool enabled) override {
        timerEnabled_ = enabled;
        if (log_) *log_ << (enabled ? "timer on" : "timer off") << '\n';
    }
    bool IsChecked(Option option) const override { return marks_.IsChecked(option); }
    bool Confirm(std::string_view text, std::string_view title) override {
        ++confirms_;
        lastQuestion_.assign(text).append("|").append(title);
        if (log_) *log_ << "box \"" << text << "\" \"" << title << "\" " << (answerYes_ ? "yes" : "no") << '\n';
        return answerYes_;
    }
    void PlayCue(Cue cue) override {
        ++cues_;
        if (log_) *log_ << "cue " << NameOf(cue) << '\n';
    }
    void OfferHighScore(std::int16_t score) override {
        ++offers_;
        lastOffer_ = score;
        if (log_) *log_ << "offer " << score << '\n';
        if (onOffer_) onOffer_(score);
    }
    double Random() override {
        if (draws_.empty()) return random_.Uniform();
        const double u = draws_.front();
        draws_.pop_front();
        return u;
    }
    void Reseed() override { ++reseeds_; }

    // What the player does.
    void ClickMenu(MenuItem item) { marks_.Click(item); }
    void SetAnswer(bool yes) { answerYes_ = yes; }
    void QueueDraw(double u) { draws_.push_back(u); }
    // Called at each offer, while the board is still as the row scan left it.
    void OnOffer(std::function<void(std::int16_t)> handler) { onOffer_ = std::move(handler); }
    // The next bits of the window's own random sequence, for tests and
    // benchmarks that need more numbers from the same seed.
    std::uint64_t Bits() { return random_.Bits(); }

    // What the window shows.
    const Readouts& Labels() const { return readouts_; }
    const std::string& LabelText(Label label) const { return readouts_.Text(label); }
    bool LabelVisible(Label label) const { return readouts_.Shown(label); }
    bool TimerEnabled() const { return timerEnabled_; }
    int TimerInterval() const { return timerInterval_; }
    bool IntervalSet() const { return intervalSet_; }
    bool Answer() const { return answerYes_; }

    // What the engine asked for, counted from the start.
    long RowsRemoved() const { return rowsRemoved_; }
    long Confirms() const { return confirms_; }
    const std::string& LastQuestion() const { return lastQuestion_; }  // text|title
    long Cues() const { return cues_; }
    long Offers() const { return offers_; }
    std::int16_t LastOffer() const { return lastOffer_; }
    long Reseeds() const { return reseeds_; }  // one per spawn, and one more per New Game

  private:
    std::ostream* log_ = nullptr;
    Readouts readouts_;
    MenuMarks marks_;
    bool timerEnabled_ = false;
    int timerInterval_ = 0;
    bool intervalSet_ = false;
    bool answerYes_ = true;
    std::deque<double> draws_;
    SplitMix64 random_;
    std::function<void(std::int16_t)> onOffer_;
    long rowsRemoved_ = 0;
    long confirms_ = 0;
    std::string lastQuestion_;
    long cues_ = 0;
    long offers_ = 0;
    std::int16_t lastOffer_ = 0;
    long reseeds_ = 0;
};

}  // namespace vorlek::testing
