// The high-score window without widgets: its ten rows, which name labels
// show, the name box and the entry that waits for a name. The desktop window
// draws this state and forwards its events here; the headless runner prints it.
// After any event the host may read every query afresh.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "vorlek/score_file.h"
#include "vorlek/score_store.h"

namespace vorlek {

inline constexpr std::string_view kStartName = "Anonymous";  // a fresh window's rows
inline constexpr std::string_view kStartScore = "0";
// Stored for an empty name box: the game's own spelling, which tables written
// before hold and players know; it stays.
inline constexpr std::string_view kEmptyName = "Anonimous";

// What the window's host is told, at the moment it happens.
class HighScoreListener {
  public:
    virtual ~HighScoreListener() = default;
    virtual void OnShown() = 0;     // the window is to be shown; also when it is shown already
    virtual void OnUnloaded() = 0;  // the window is gone, its rows and name box with it
    virtual void OnSaved() = 0;     // the score file has been written whole
    virtual void OnSaveFailed(std::string_view reason) = 0;  // the score file is as it was
};

class HighScoreTable {
  public:
    HighScoreTable(ScoreFiles files, HighScoreListener& listener);
    HighScoreTable(std::filesystem::path scoresFile, HighScoreListener& listener)
        : HighScoreTable(ScoreFiles{std::move(scoresFile), {}, false}, listener) {}

    // Queries.
    bool Loaded() const { return loaded_; }  // the window exists, shown or hidden
    bool Shown() const { return shown_; }
    const std::string& NameText(Place place) const { return rows_[place.Index()].name; }
    const std::string& ScoreText(Place place) const { return rows_[place.Index()].score; }
    // Whether the name label of the place is visible.
    bool NameShown(Place place) const { return nameShown_[place.Index()]; }
    bool NameBoxShown() const { return boxShown_; }
    int NameBoxRow() const { return boxRow_; }  // the place it lies over; 0 before it was put on one
    const std::string& NameBoxText() const { return boxText_; }
    bool EntryPending() const { return entryPending_; }  // OK commits a name
    int EntryRank() const { return entryRank_; }         // the entry's place, 11 for none, 0 before any search

    // Events.
    void OfferHighScore(std::int16_t score);  // a game ended with this score
    void ShowTopTen();
    // Nothing while the window is not shown. An entry that cannot be saved
    // stays waiting, with the window, for another OK or the close box.
    void PressOk();
    void PressCloseBox();        // nothing while the window is not shown
    // The player edited the name box; nothing while it cannot be seen. The box
    // holds kMaxFieldLength characters at most.
    void EditName(std::string text);

  private:
    // The entry's place; none before a search and when it found none.
    std::optional<Place> EntryPlace() const { return Place::Numbered(entryRank_); }
    void LoadScores();
    // Saves the entry and puts the table as saved into the rows.
    Result<void> SaveEntry(const std::string& name, Place place);
    void Create();
    void Show();
    void Unload();

    ScoreFiles files_;
    HighScoreListener& listener_;
    bool loaded_ = false;
    bool shown_ = false;
    ScoreRows rows_{};
    std::array<bool, kPlaces> nameShown_{};
    bool boxShown_ = false;
    int boxRow_ = 0;
    std::string boxText_;
    bool entryPending_ = false;
    std::int16_t entryRank_ = 0;
    // The table as it was read for the entry, before the entry moved rows
    // down, and the entry's score: what the save enters it into again.
    ScoreRows entryBase_{};
    std::int16_t entryScore_ = 0;
};

}  // namespace vorlek
