// The high-score table as the main window uses it: the table, and a fresh
// high-score window each time the table opens after having been unloaded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <memory>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>

#include "high_score_window.h"
#include "vorlek/high_score_table.h"

namespace vorlek::ui {

class HighScores final : public HighScoreListener {
    Q_DECLARE_TR_FUNCTIONS(vorlek::ui::HighScores)

  public:
    // Carries out an event of the window, named by its script line, by calling action.
    using EventHook = std::function<void(std::string_view line, const std::function<void()>& action)>;

    // With watchOnly, the player's actions on the window are refused: a
    // recorded game plays on it.
    // owner: the window the high-score window is a dialog of, and that takes
    // the keyboard back when it goes.
    explicit HighScores(ScoreFiles files, EventHook eventHook = {}, bool watchOnly = false, QWidget* owner = nullptr);
    ~HighScores() override;
    HighScores(const HighScores&) = delete;
    HighScores& operator=(const HighScores&) = delete;

    void OfferHighScore(std::int16_t score);  // a game ended
    // The name the box offers, selected, when an entry opens (typed into it as
    // the player would, so that a recording has it), and who hears of the
    // name of an entry saved.
    void OfferName(std::string name, std::function<void(const std::string&)> onSaved) {
        offeredName_ = std::move(name);
        onNameSaved_ = std::move(onSaved);
    }
    // Who hears that an entry has been saved, and at which place.
    void OnEntrySaved(std::function<void(Place)> told) { onEntrySaved_ = std::move(told); }
    void ShowTopTen();
    // What the window's controls do.
    void Type(const std::string& text);
    void PressOk();
    void PressCloseBox();
    // The program ends: the window goes, and nothing is saved.
    void Discard();

    HighScoreWindow* Window() const { return window_.get(); }
    const HighScoreTable& Table() const { return table_; }

  private:
    void OnShown() override;
    void OnUnloaded() override;
    void OnSaved() override;
    // Told to the player in a box on the window, which keeps the entry.
    void OnSaveFailed(std::string_view reason) override;
    void Redraw();
    void Event(std::string_view line, const std::function<void()>& action);

    HighScoreTable table_;
    EventHook eventHook_;
    bool watchOnly_;
    QWidget* owner_;
    std::string offeredName_;
    std::function<void(const std::string&)> onNameSaved_;
    std::function<void(Place)> onEntrySaved_;
    std::string nameAtOk_;  // the name in the box when OK was pressed
    std::unique_ptr<HighScoreWindow> window_;  // while the table is loaded
    QPointer<QMessageBox> failedBox_;          // the box that tells a failed save, while it is open
};

}  // namespace vorlek::ui
