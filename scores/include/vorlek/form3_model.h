// The high-score window Form3 without widgets: its ten rows, which name labels
// show, the name box and the entry that waits for a name. The desktop window
// draws this state and forwards its events here; the headless runner prints it.
// After any event the host may read every query afresh.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "vorlek/score_file.h"

namespace vorlek {

inline constexpr std::string_view kStartName = "Anonymous";  // a fresh window's rows
inline constexpr std::string_view kStartScore = "0";
inline constexpr std::string_view kEmptyName = "Anonimous";  // stored for an empty name box

// What the window's host is told, at the moment it happens.
class Form3Listener {
  public:
    virtual ~Form3Listener() = default;
    virtual void OnShown() = 0;     // the window is to be shown; also when it is shown already
    virtual void OnUnloaded() = 0;  // the window is gone, its rows and name box with it
    virtual void OnSaved() = 0;     // the score file has been written whole
    virtual void OnSaveFailed(std::string_view reason) = 0;  // the score file is as it was
};

class Form3Model {
  public:
    Form3Model(std::filesystem::path scoresFile, Form3Listener& listener);

    // Queries. A place r is 1 to 10; any other throws std::out_of_range.
    bool Loaded() const { return loaded_; }  // the window exists, shown or hidden
    bool Shown() const { return shown_; }
    const std::string& NameText(int r) const { return Row(r).name; }    // Label3(r)
    const std::string& ScoreText(int r) const { return Row(r).score; }  // Label4(r)
    bool NameLabelVisible(int r) const;
    bool NameBoxShown() const { return boxShown_; }  // Text1
    int NameBoxRow() const { return boxRow_; }       // the place it lies over; 0 before it was put on one
    const std::string& NameBoxText() const { return boxText_; }
    std::int16_t EntryPending() const { return entryPending_; }  // -1 or 0
    std::int16_t EntryRank() const { return entryRank_; }        // the entry's place, 11 for none, 0 before any search

    // Events.
    void OfferHighScore(std::int16_t score);  // a game ended with this score
    void mnuHT_Click();                       // Top 10
    void Command1_Click();                    // OK; nothing while the window is not shown
    void CloseBox();                          // nothing while the window is not shown
    void SetNameBoxText(std::string text);    // the player edited Text1; nothing while it cannot be seen

  private:
    const ScoreRow& Row(int r) const;
    ScoreRow& Row(int r);
    void LoadScores();
    void SaveScores();
    void Create();
    void Show();
    void Unload();

    std::filesystem::path file_;
    Form3Listener& listener_;
    bool loaded_ = false;
    bool shown_ = false;
    ScoreRows rows_{};
    std::array<bool, kPlaces> nameVisible_{};
    bool boxShown_ = false;
    int boxRow_ = 0;
    std::string boxText_;
    std::int16_t entryPending_ = 0;
    std::int16_t entryRank_ = 0;
};

}  // namespace vorlek
