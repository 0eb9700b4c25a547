// The main window's controls as the engine reaches them: labels, the gravity
// timer, the menus' check marks, the confirmation box, the cues, the random
// source and the high-score table. It only passes calls on; it holds no rule.
#pragma once

#include <functional>

#include <QTimer>
#include <QWidget>

#include "main_view.h"
#include "vorlek/game.h"
#include "vorlek/window_model.h"
#include "wave_cues.h"

namespace vorlek::ui {

using ConfirmFunction = std::function<bool(QWidget* owner, const QString& text, const QString& title)>;

struct PlatformParts {
    MainView* view;
    QTimer* gravityTimer;
    const MenuMarks* marks;
    QWidget* owner;                         // of the confirmation box
    ConfirmFunction confirm;
    CueSink playCue;
    std::function<double()> random;
    std::function<void()> reseed;
    std::function<void(std::int16_t)> offerHighScore;
};

class WindowPlatform final : public Platform {
  public:
    explicit WindowPlatform(PlatformParts parts) : parts_(std::move(parts)) {}

    void SetLabelText(Label label, std::string_view text) override;
    void SetLabelVisible(Label label, bool visible) override;
    void SetTimerInterval(int milliseconds) override { parts_.gravityTimer->setInterval(milliseconds); }
    void SetTimerEnabled(bool enabled) override;
    // While held, the timer does not run; its firings come from elsewhere.
    void HoldTimer(bool held);
    bool IsChecked(Option option) const override { return parts_.marks->IsChecked(option); }
    bool Confirm(std::string_view text, std::string_view title) override;
    void PlayCue(Cue cue) override { parts_.playCue(cue); }
    void OfferHighScore(std::int16_t score) override { parts_.offerHighScore(score); }
    double Random() override { return parts_.random(); }
    void Reseed() override { parts_.reseed(); }

  private:
    PlatformParts parts_;
    bool enabled_ = false;  // as the engine last asked
    bool held_ = false;
};

}  // namespace vorlek::ui
