/*
 * Keeps the state of the high-score window for one score file and tells a listener when it is
 * shown, saved or closed. OfferHighScore reads the table, finds the place the score takes, opens a
 * row for it and shows the name box. Command1_Click then puts the typed name into that row, saves
 * the table and unloads the window. mnuHT_Click only reads and shows the table. Unload resets the
 * rows and box through Create, keeping only entryPending_ and entryRank_.
 */
#include "vorlek/form3_model.h"

#include <stdexcept>
#include <utility>

namespace vorlek {
namespace {

// entryPending_ holds these values; Command1_Click tests it against False, so any nonzero value
// counts as pending.
constexpr std::int16_t True = -1;
constexpr std::int16_t False = 0;

// Maps places 1..kPlaces to array indices, e.g. 1 to 0; 0 or kPlaces + 1 throws std::out_of_range.
std::size_t Index(int r) {
    if (r < 1 || r > kPlaces) throw std::out_of_range("Form3 has no place " + std::to_string(r));
    return static_cast<std::size_t>(r - 1);
}

}  // namespace

Form3Model::Form3Model(std::filesystem::path scoresFile, Form3Listener& listener)
    : file_(std::move(scoresFile)), listener_(listener) {
    Create();
    loaded_ = false;
}

const ScoreRow& Form3Model::Row(int r) const { return rows_[Index(r)]; }
ScoreRow& Form3Model::Row(int r) { return rows_[Index(r)]; }
bool Form3Model::NameLabelVisible(int r) const { return nameVisible_[Index(r)]; }

// --- events -------------------------------------------------------------------------

void Form3Model::OfferHighScore(std::int16_t score) {
    LoadScores();
    entryPending_ = True;
    entryRank_ = static_cast<std::int16_t>(FindPlace(rows_, score));
    // FindPlace gives kPlaces + 1 when the score beats no row, so nothing is shown.
    if (entryRank_ > kPlaces) return;
    const int r = entryRank_;
    // Copies from the bottom up so each row moves before it is overwritten; e.g. with place 3,
    // rows 3..9 move to 4..10 and the old last row is dropped.
    for (int i = kPlaces; i > r; --i) Row(i) = Row(i - 1);
    Show();
    Row(r).score = std::to_string(score);
    nameVisible_[Index(r)] = false;
    boxShown_ = true;
    boxRow_ = r;
}

void Form3Model::mnuHT_Click() {
    LoadScores();
    entryPending_ = False;
    Show();
}

void Form3Model::Command1_Click() {
    if (!shown_) return;
    // After a search that found no place there is no row for the name: nothing
    // is stored and the file stays as it is.
    if (entryPending_ != False && entryRank_ >= 1 && entryRank_ <= kPlaces) {
        // An empty box stores kEmptyName rather than an empty field.
        if (boxText_.empty()) boxText_ = kEmptyName;
        Row(entryRank_).name = CommittedName(boxText_);
        boxShown_ = false;
        nameVisible_[Index(entryRank_)] = true;
        SaveScores();
    }
    Unload();
}

void Form3Model::CloseBox() {
    if (shown_) Unload();
}

void Form3Model::SetNameBoxText(std::string text) {
    if (shown_ && boxShown_) boxText_ = std::move(text);
}

// --- procedures -----------------------------------------------------------------------

void Form3Model::LoadScores() {
    if (!loaded_) Create();
    vorlek::LoadScores(file_, rows_);
}

void Form3Model::SaveScores() {
    if (auto failure = vorlek::SaveScores(file_, rows_)) {
        listener_.OnSaveFailed(*failure);
    } else {
        listener_.OnSaved();
    }
}

void Form3Model::Create() {
    rows_.fill(ScoreRow{std::string(kStartName), std::string(kStartScore)});
    nameVisible_.fill(true);
    boxShown_ = false;
    boxRow_ = 0;
    boxText_.clear();
    loaded_ = true;
    shown_ = false;
}

void Form3Model::Show() {
    shown_ = true;
    listener_.OnShown();
}

void Form3Model::Unload() {
    // The window's controls go with it; what stays is only the entry's flag and place.
    Create();
    // Create sets loaded_, so it is cleared after the reset; the next LoadScores then starts from
    // fresh rows.
    loaded_ = false;
    listener_.OnUnloaded();
}

}  // namespace vorlek
