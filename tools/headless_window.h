// The main window without a screen: labels, timer, check marks, the
// confirmation box, cues and the random source as plain state, each operation
// written to a log as it is asked for.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "vorlek/game.h"

namespace vorlek {

enum class MenuItem { mnuNew, mnuPause, mnuEnd, mnuSoun, mnuNSoun, mnuWL, mnuNoL, mnuFdif, mnuFon, mnuHT, mnuA };

class HeadlessWindow final : public Platform {
  public:
    explicit HeadlessWindow(std::ostream& log) : log_(log) {}

    void SetLabelText(Label label, std::string_view text) override;
    void SetLabelVisible(Label label, bool visible) override;
    void SetTimerInterval(int milliseconds) override;
    void SetTimerEnabled(bool enabled) override;
    bool IsChecked(Option option) const override;
    bool Confirm(std::string_view text, std::string_view title) override;
    void PlayCue(Cue cue) override;
    void OfferHighScore(std::int16_t score) override;
    double Random() override;
    void Reseed() override {}  // a script gives the same output at any hour

    // Moves the check marks of an option pair as a click on item does.
    void ClickOption(MenuItem item);
    void Log(std::string_view line);

    void SetLogging(bool on) { logging_ = on; }
    void SetAnswer(bool yes) { answerYes_ = yes; }
    void QueueDraw(double u) { draws_.push_back(u); }
    void Seed(std::uint64_t seed) { generator_.seed(seed); }
    void OnOffer(std::function<void(std::int16_t)> handler) { onOffer_ = std::move(handler); }

    const std::string& LabelText(Label label) const { return texts_[Index(label)]; }
    bool LabelVisible(Label label) const { return visible_[Index(label)]; }
    bool TimerEnabled() const { return timerEnabled_; }
    int TimerInterval() const { return timerInterval_; }
    bool Checked(MenuItem item) const { return marks_[static_cast<std::size_t>(item)]; }

  private:
    static std::size_t Index(Label label) { return static_cast<std::size_t>(label); }

    std::ostream& log_;
    bool logging_ = true;
    std::array<std::string, 5> texts_{"0", "0", "No level", "You loose", "Paused"};
    std::array<bool, 5> visible_{true, true, true, false, false};
    bool timerEnabled_ = false;
    int timerInterval_ = 0;
    std::array<bool, 11> marks_{false, false, false, true, false, false, true, true, false, false, false};
    bool answerYes_ = true;
    std::deque<double> draws_;
    std::mt19937_64 generator_{1};
    std::function<void(std::int16_t)> onOffer_;
};

const char* LabelName(Label label);

}  // namespace vorlek
