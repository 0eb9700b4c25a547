// The high-score table as the main window uses it: the model, and a fresh
// Form3 window each time the model opens after having been unloaded.
#pragma once

#include <cstdint>
#include <filesystem>

#include <QPointer>

#include "form3.h"
#include "vorlek/form3_model.h"

namespace vorlek::ui {

class HighScores final : public Form3Listener {
  public:
    explicit HighScores(std::filesystem::path scoresFile);
    ~HighScores() override;
    HighScores(const HighScores&) = delete;
    HighScores& operator=(const HighScores&) = delete;

    void OfferHighScore(std::int16_t score);  // a game ended
    void mnuHT_Click();                       // Top 10
    // The program ends: the window goes, and nothing is saved.
    void Discard();

    Form3* Window() const { return window_; }
    const Form3Model& Model() const { return model_; }

  private:
    void OnShown() override;
    void OnUnloaded() override;
    void OnSaved() override {}
    // Nothing is reported to the player; the file keeps its former rows.
    void OnSaveFailed(std::string_view) override {}
    void Redraw();

    Form3Model model_;
    QPointer<Form3> window_;
};

}  // namespace vorlek::ui
