// The score file's format: ten records, each a quoted name, a comma, a quoted
// score and CR LF, in Windows-1252. Texts are UTF-8 inside the program.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlek {

inline constexpr int kPlaces = 10;
// The longest name or score text, in characters, that is read from a file or
// typed into the name box; what lies beyond is dropped.
inline constexpr std::size_t kMaxFieldLength = 1000;

struct ScoreRow {
    std::string name;
    std::string score;  // compared by ScoreValue

    bool operator==(const ScoreRow&) const = default;
};

using ScoreRows = std::array<ScoreRow, kPlaces>;  // place r at index r - 1

// One of the table's places, 1 to kPlaces: there is no other, so that a row
// asked for by its place is always there.
class Place {
  public:
    // The place numbered r; none outside 1..kPlaces.
    static constexpr std::optional<Place> Numbered(int r) {
        if (r < 1 || r > kPlaces) return std::nullopt;
        return Place(r);
    }
    // Every place, the first first.
    static constexpr std::array<Place, kPlaces> All() {
        std::array<Place, kPlaces> places{};
        for (int r = 1; r <= kPlaces; ++r) places[static_cast<std::size_t>(r - 1)] = Place(r);
        return places;
    }
    constexpr int Number() const { return number_; }
    constexpr std::size_t Index() const { return static_cast<std::size_t>(number_ - 1); }  // into ScoreRows

  private:
    constexpr Place() = default;
    constexpr explicit Place(int number) : number_(number) {}
    int number_ = 1;
};

// Splits the bytes of a score file, fed in pieces of any size, into fields and
// puts them into the rows in file order: name of place 1, its score, name of
// place 2... Fields past the tenth place are dropped as they pass and each
// field is cut at kMaxFieldLength, so memory stays bounded by the rows kept.
// A byte-order mark before the first field is passed over, and a quote
// inside a field without quotes is taken as an apostrophe, as the writer
// stores it. No input makes it stop or fail.
class ScoreReader {
  public:
    explicit ScoreReader(ScoreRows& rows) : rows_(rows) {}

    void Feed(std::string_view bytes);
    void Finish();  // the end of the file: places a field that is still open

  private:
    enum class Where { FieldStart, Unquoted, Quoted, AfterQuote };

    void Take(char byte);
    void Keep(char byte);  // into the open field, up to its length limit
    void EndField();
    bool Keeping() const { return field_ < 2 * kPlaces; }

    ScoreRows& rows_;
    Where where_ = Where::FieldStart;
    int field_ = 0;       // fields placed so far
    std::size_t markSeen_ = 0;  // bytes of a byte-order mark met at the file's start
    std::string text_;     // the open field's bytes, only while it is kept
};

// The file's bytes for the rows. A double quote in a text is written as an
// apostrophe, so that the file reads back as the same rows.
std::string FormatScores(const ScoreRows& rows);

// The number a score text begins with: leading blanks skipped, an optional minus
// sign, digits, an optional point and digits; 0 when it begins with no number.
double ScoreValue(std::string_view text);

// The place 1..10 that score takes (the first row whose value is less), or 11.
int FindPlace(const ScoreRows& rows, std::int16_t score);

// The first count characters of a UTF-8 text (all of it when it is shorter).
std::string FirstCharacters(std::string_view text, std::size_t count);

// The text with its control characters (line breaks, tabs, U+0080..U+009F) as
// blanks: what the name box holds, and what a line of a recording can carry.
std::string ControlsAsBlanks(std::string_view text);

// A typed name as it is stored: double quotes become apostrophes and control
// characters blanks, so that the file reads back as the same rows.
std::string CommittedName(std::string_view typed);

// Windows-1252 bytes to UTF-8; the five bytes it leaves undefined keep their code points.
std::string Utf8FromWindows1252(std::string_view bytes);
// UTF-8 to Windows-1252; a character it cannot hold, or a byte that is not UTF-8, becomes '?'.
std::string Windows1252FromUtf8(std::string_view text);

}  // namespace vorlek
