#include "vorlek/high_score_table.h"

#include <utility>

namespace vorlek {

HighScoreTable::HighScoreTable(ScoreFiles files, HighScoreListener& listener)
    : files_(std::move(files)), listener_(listener) {
    Create();
    loaded_ = false;
}

// --- events -------------------------------------------------------------------------

void HighScoreTable::OfferHighScore(std::int16_t score) {
    LoadScores();
    entryPending_ = true;
    entryRank_ = static_cast<std::int16_t>(FindPlace(rows_, score));
    const std::optional<Place> place = EntryPlace();
    if (!place) return;
    entryBase_ = rows_;
    entryScore_ = score;
    for (std::size_t i = kPlaces - 1; i > place->Index(); --i) rows_[i] = rows_[i - 1];
    Show();
    rows_[place->Index()].score = std::to_string(score);
    nameShown_[place->Index()] = false;
    boxShown_ = true;
    boxRow_ = place->Number();
}

void HighScoreTable::ShowTopTen() {
    LoadScores();
    entryPending_ = false;
    Show();
}

void HighScoreTable::PressOk() {
    if (!shown_) return;
    // After a search that found no place there is no row for the name: nothing
    // is stored and the file stays as it is.
    if (const std::optional<Place> place = EntryPlace(); entryPending_ && place) {
        if (boxText_.empty()) boxText_ = kEmptyName;
        // An entry that cannot be saved now stays on the window as it was,
        // name box and all, so that the player may press OK again or give it up.
        // A save puts the table as saved, the entry in it, into the rows.
        if (const Result<void> saved = SaveEntry(CommittedName(boxText_), *place); !saved) {
            listener_.OnSaveFailed(saved.Reason());
            return;
        }
        boxShown_ = false;
        nameShown_[place->Index()] = true;
    }
    Unload();
}

void HighScoreTable::PressCloseBox() {
    if (shown_) Unload();
}

void HighScoreTable::EditName(std::string text) {
    if (shown_ && boxShown_) boxText_ = FirstCharacters(text, kMaxFieldLength);
}

// --- procedures -----------------------------------------------------------------------

void HighScoreTable::LoadScores() {
    if (!loaded_) Create();
    // Until the table's own file is first saved, a starting table stands in for it.
    const Result<vorlek::Loaded> read = vorlek::LoadScores(files_.table, rows_);
    // A table that cannot be read shows what the window held; the save says why.
    if (!read) return;
    rows_ = read->rows;
    if (read->read == ReadResult::NoFile && !files_.startingTable.empty()) {
        const Result<vorlek::Loaded> starting = vorlek::LoadScores(files_.startingTable, rows_);
        if (starting) rows_ = starting->rows;
    }
}

Result<void> HighScoreTable::SaveEntry(const std::string& name, Place place) {
    // Another copy of the game may have saved since this table was read.
    VORLEK_TRY_ASSIGN(ScoreRows saved, vorlek::SaveEntry(files_, entryBase_, {name, ScoreText(place)}, entryScore_));
    rows_ = std::move(saved);
    listener_.OnSaved();
    return {};
}

void HighScoreTable::Create() {
    rows_.fill(ScoreRow{std::string(kStartName), std::string(kStartScore)});
    nameShown_.fill(true);
    boxShown_ = false;
    boxRow_ = 0;
    boxText_.clear();
    loaded_ = true;
    shown_ = false;
}

void HighScoreTable::Show() {
    shown_ = true;
    listener_.OnShown();
}

void HighScoreTable::Unload() {
    // The window's controls go with it; what stays is only the entry's flag and place.
    Create();
    loaded_ = false;
    listener_.OnUnloaded();
}

}  // namespace vorlek
