/*
 * Runs one line of a vorlek test script at a time: Execute trims the line, skips blanks and '#'
 * comments, splits it into a command word and blank-separated words, and looks the word up in a
 * fixed table of member handlers. Each handler checks its words and returns a Failure message, or
 * passes the parsed values to target_. It then returns Next to go on, or End when the target
 * reports the game was left. The interpreter keeps two pieces of state between lines: lastAt_,
 * which makes 'at' times non-decreasing, and eventsOnly_, which forbids set-up commands and caps
 * queued draws for replays of recorded games.
 */
#include "vorlek/script_interpreter.h"

#include <charconv>
#include <limits>
#include <utility>

#include "vorlek/script_names.h"

namespace vorlek {
namespace {

constexpr std::string_view kBlanks = " \t";

// Returns the text without leading and trailing spaces and tabs; text made only of blanks gives an
// empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Splits on runs of spaces and tabs, so no word is ever empty; for example " a\t b " gives "a" and
// "b", and blank text gives no words.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    while (!(text = Trim(text)).empty()) {
        const auto end = text.find_first_of(kBlanks);
        words.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end);
    }
    return words;
}

// Accepts only a text that from_chars reads to its very end, inside the inclusive range [low,
// high]; empty text, a leading '+' or blank, trailing junk or overflow all give nullopt.
template <typename Int>
std::optional<Int> ParseInt(std::string_view text, Int low, Int high) {
    Int value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || value < low || value > high) return std::nullopt;
    return value;
}

// The negated test also rejects NaN, since every comparison with NaN is false; 1.0 itself is
// refused.
std::optional<double> ParseUniform(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || !(value >= 0.0 && value < 1.0)) return std::nullopt;
    return value;
}

std::string Quote(std::string_view text) {
    std::string quoted(1, '\'');
    quoted += ClippedForMessage(text);
    quoted += '\'';
    return quoted;
}

}  // namespace

// Keeps at most 200 bytes of a text for error messages and marks a cut with "...". If bytes 199
// and 200 hold a two-byte character, end steps back from 200 to 199, and the whole character is
// dropped.
std::string ClippedForMessage(std::string_view text) {
    constexpr std::size_t kMost = 200;
    if (text.size() <= kMost) return std::string(text);
    // Cut before a UTF-8 continuation byte never splits a character.
    std::size_t end = kMost;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

// Splits on '\n' and drops one '\r' before it, so CRLF and LF texts give the same lines;
// "a\n\nb\n" gives "a", "", "b", with no empty line after the final newline, and empty text gives
// none.
std::vector<std::string> ScriptLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

Result<ScriptInterpreter::Outcome> ScriptInterpreter::Execute(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    // Blank and comment lines never reach the target.
    if (trimmed.empty() || trimmed.front() == '#') return Outcome::Next;
    const auto split = trimmed.find_first_of(kBlanks);
    // The Command keeps the untrimmed line, because Type needs its text exactly as written.
    const Command command{line, trimmed.substr(0, split),
                          Words(split == std::string_view::npos ? std::string_view{} : trimmed.substr(split))};
    using Handler = Result<Outcome> (ScriptInterpreter::*)(const Command&);
    // Two names can share one handler, which then tells them apart by command.name; the array size
    // must match the number of entries.
    static constexpr std::array<std::pair<std::string_view, Handler>, 17> kCommands{{
        {"menu", &ScriptInterpreter::Menu},   {"answer", &ScriptInterpreter::Answer},
        {"tick", &ScriptInterpreter::Tick},   {"key", &ScriptInterpreter::Key},
        {"keyup", &ScriptInterpreter::Key},   {"type", &ScriptInterpreter::Type},
        {"ok", &ScriptInterpreter::Button},   {"close", &ScriptInterpreter::Button},
        {"at", &ScriptInterpreter::At},       {"next", &ScriptInterpreter::Draws},
        {"rnd", &ScriptInterpreter::Draws},   {"seed", &ScriptInterpreter::Seed},
        {"row", &ScriptInterpreter::Row},     {"piece", &ScriptInterpreter::Piece},
        {"set", &ScriptInterpreter::Set},     {"print", &ScriptInterpreter::Print},
        {"log", &ScriptInterpreter::Log},
    }};
    for (const auto& [name, handler] : kCommands) {
        if (name != command.name) continue;
        // In events-only mode, the commands that edit the board, the piece or the counters are
        // refused before they run.
        if (eventsOnly_ && (handler == &ScriptInterpreter::Row || handler == &ScriptInterpreter::Piece ||
                            handler == &ScriptInterpreter::Set))
            return Failure{std::string(kNoSetUp)};
        return (this->*handler)(command);
    }
    // Name matching is exact and case-sensitive.
    return Failure{"unknown command " + Quote(command.name)};
}

Result<ScriptInterpreter::Outcome> ScriptInterpreter::Menu(const Command& command) {
    if (command.words.size() != 1) return Failure{"menu needs one item name"};
    const std::string_view name = command.words[0];
    const std::optional<MenuItem> item = script::MenuItemNamed(name);
    if (!item) return Failure{"unknown menu item " + Quote(name)};
    // A false result from the target means the menu item ended the run, as Exit does, so the
    // script stops there.
    return target_.Menu(*item) ? Outcome::Next : Outcome::End;
}

Result<ScriptInterpreter::Outcome> ScriptInterpreter::Answer(const Command& command) {
    if (command.words.size() != 1 || (command.words[0] != "yes" && command.words[0] != "no"))
        return Failure{"answer needs 'yes' or 'no'"};
    target_.Answer(command.words[0] == "yes");
    return Outcome::Next;
}

Result<ScriptInterpreter::Outcome> ScriptInterpreter::Tick(const Command& command) {
    if (command.words.size() > 1) return Failure{"tick takes at most one count"};
    // With no word the count is 1; a given count may be 0 and is capped at INT_MAX although it is
    // held as long.
    const auto count = command.words.empty() ? 1 : ParseInt<long>(command.words[0], 0, std::numeric_limits<int>::max());
    if (!count) return Failure{"tick needs a whole number of firings, 0 or more"};
    target_.Tick(*count);
    return Outcome::Next;
}

Result<ScriptInterpreter::Outcome> ScriptInterpreter::Key(const Command& command) {
    if (command.words.size() != 1) return Failure{std::string(command.name) + " needs one key"};
    const std::string_view keyText = command.words[0];
    std::optional<int> code;
    // The loop does not break, so if two entries share a name the later code wins; a name that is
    // not listed is read as a plain number.
    for (const script::KeyName& key : script::kKeyNames)
        if (key.name == keyText) code = key.code;
    if (!code) code = ParseInt<int>(keyText, 0, 0xFFFF);
    if (!code) {
        std::string names;
        // The error message lists every known key name, separated by commas.
        for (const script::KeyName& key : script::kKeyNames) names += (names.empty() ? "" : ", ") + std::string(key.name);
        return Failure{"unknown key " + Quote(keyText) + ": give a key code 0 to 65535 or " + names};
    }
    if (command.name == "key") {
        target_.KeyDown(*code);
    } else {
        target_.KeyUp(*code);
    }
    return Outcome::Next;
}

Result<ScriptInterpreter::Outcome> ScriptInterpreter::Type(const Command& command) {
    // The text is everything after the one blank behind the word, kept as it is.
    const std::string_view afterWord = command.line.substr(command.line.find("type") + 4);
    target_.Type(std::string(afterWord.empty() ? afterWord : afterWord.substr(1)));
    return Outcome::Next;
}

Result<ScriptInterpreter::Outcome> ScriptInterpreter::Button(const Command& command) {
    if (!command.words.empty()) return Failure{std::string(command.name) + " takes no argument"};
    if (command.name == "ok") {
        target_.PressOk();
    } else {
        target_.PressCloseBox();
    }
    return Outcome::Next;
}

// Times are checked against lastAt_, so they may repeat but never go back; for example, "at 50"
// after "at 100" fails, while a second "at 100" passes.
Result<ScriptInterpreter::Outcome> ScriptInterpreter::At(const Command& command) {
    const auto milliseconds =
        command.words.size() == 1 ? ParseInt<long>(command.words[0], 0, std::numeric_limits<long>::max()) : std::nullopt;
    if (!milliseconds) return Failure{"at needs a whole number of milliseconds, 0 or more"};
    if (lastAt_ && *milliseconds < *lastAt_)
        return Failure{"at " + std::to_string(*milliseconds) + " comes before the time of the event above it, at " +
                    std::to_string(*lastAt_)};
    lastAt_ = milliseconds;
    target_.At(*milliseconds);
    return Outcome::Next;
}

Result<ScriptInterpreter::Outcome> ScriptInterpreter::Draws(const Command& command) {
    const bool types = command.name == "next";
    // "next" takes piece types and "rnd" takes raw draws, and both become draws in [0, 1).
    if (command.words.empty()) return Failure{types ? "next needs piece types 1 to 7" : "rnd needs values from 0 up to 1"};
    std::vector<double> draws;
    for (std::string_view word : command.words) {
        if (types) {
            const auto type = ParseInt<int>(word, 1, 7);
            if (!type) return Failure{"piece type " + Quote(word) + " is not 1 to 7"};
            // Type t becomes the midpoint of the t-th of seven equal slices of [0, 1): type 1
            // gives 0.5/7 ≈ 0.071, and type 7 gives 6.5/7 ≈ 0.929.
            draws.push_back((*type - 0.5) / 7.0);
        } else {
            const auto u = ParseUniform(word);
            if (!u) return Failure{"value " + Quote(word) + " is not a number from 0 up to 1 (1 excluded)"};
            draws.push_back(*u);
        }
    }
    // Every word is checked before anything is queued, so a bad word queues none of the line. In
    // events-only mode the cap counts draws already waiting: with kMostWaitingDraws − 1 waiting, a
    // line of two draws fails.
    if (eventsOnly_ && target_.QueuedDraws() + draws.size() > kMostWaitingDraws)
        return Failure{"more than " + std::to_string(kMostWaitingDraws) +
                    " draws wait for the game: more than a recorded game gives it"};
    target_.QueueDraws(draws);
    return Outcome::Next;
}

Result<ScriptInterpreter::Outcome> ScriptInterpreter::Seed(const Command& command) {
    using Limits = std::numeric_limits<long long>;
    const auto seed = command.words.size() == 1 ? ParseInt<long long>(command.words[0], Limits::min(), Limits::max())
                                                : std::nullopt;
    if (!seed) return Failure{"seed needs one whole number"};
    // Negative seeds wrap modulo 2^64, so -1 becomes 2^64 − 1, and every long long is a distinct
    // seed.
    target_.Seed(static_cast<std::uint64_t>(*seed));
    return Outcome::Next;
}

Result<ScriptInterpreter::Outcome> ScriptInterpreter::Row(const Command& command) {
    const auto& words = command.words;
    const std::string columns = std::to_string(BoardColumns);
    if (words.size() != 2) return Failure{"row needs a row number and " + columns + " cells"};
    const auto row = ParseInt<int>(words[0], 1, BoardRows);
    if (!row) return Failure{"row " + Quote(words[0]) + " is not 1 to " + std::to_string(BoardRows)};
    // The cell text is one word, so it must hold exactly BoardColumns characters, with no blanks
    // in between.
    if (words[1].size() != BoardColumns) return Failure{"row needs exactly " + columns + " cells, not " + Quote(words[1])};
    std::array<Tile, BoardColumns> cells{};
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const char ch = words[1][c];
        // The digits 0 to 7 become the tile with that number; '.' and '-' stand for the two tile
        // values that are not digits.
        if (ch >= '0' && ch <= '7') cells[c] = static_cast<Tile>(ch - '0');
        else if (ch == '.') cells[c] = EmptyTile;
        else if (ch == '-') cells[c] = NoTile;
        else return Failure{"cell " + Quote(words[1].substr(c, 1)) + " is not 0 to 7, '.' or '-'"};
    }
    target_.SetRow(*row, cells);
    return Outcome::Next;
}

Result<ScriptInterpreter::Outcome> ScriptInterpreter::Piece(const Command& command) {
    const auto& words = command.words;
    if (words.size() != 4) return Failure{"piece needs a type, a rotation, a column and a row"};
    // All four words are parsed before any is reported, and the errors come in the order type,
    // rotation, column, row, so only the first bad word is named.
    const auto type = ParseInt<int>(words[0], 1, 8);
    const auto rotation = ParseInt<int>(words[1], INT16_MIN, INT16_MAX);
    const auto column = ParseInt<int>(words[2], 1, BoardColumns);
    const auto row = ParseInt<int>(words[3], 1, BoardRows);
    if (!type) return Failure{"piece type " + Quote(words[0]) + " is not 1 to 8"};
    if (!rotation) return Failure{"rotation " + Quote(words[1]) + " is not a 16-bit number"};
    if (!column) return Failure{"column " + Quote(words[2]) + " is not 1 to " + std::to_string(BoardColumns)};
    if (!row) return Failure{"row " + Quote(words[3]) + " is not 1 to " + std::to_string(BoardRows)};
    // The ranges above only check the numbers; whether the rotation exists and the piece fits at
    // that place is left to the target.
    if (!target_.SetPiece(*type, *rotation, *column, *row))
        return Failure{"piece type " + std::string(words[0]) + " has no rotation state " + std::string(words[1]) +
                    " that fits the board there"};
    return Outcome::Next;
}

Result<ScriptInterpreter::Outcome> ScriptInterpreter::Set(const Command& command) {
    const auto& words = command.words;
    if (words.size() != 2) return Failure{"set needs a name and a value"};
    const auto value = ParseInt<int>(words[1], INT16_MIN, INT16_MAX);
    if (!value) return Failure{"value " + Quote(words[1]) + " is not a 16-bit number"};
    const auto v = static_cast<std::int16_t>(*value);
    using Field = ScriptTarget::Field;
    // Names are case-sensitive, and FastDrop is the only field whose values are narrowed beyond 16
    // bits.
    if (words[0] == "Score") target_.Set(Field::Score, v);
    else if (words[0] == "LinesCleared") target_.Set(Field::LinesCleared, v);
    else if (words[0] == "DropInterval") target_.Set(Field::DropInterval, v);
    else if (words[0] == "FastDrop" && (v == -1 || v == 0)) target_.Set(Field::FastDrop, v);
    else if (words[0] == "FastDrop") return Failure{"FastDrop takes -1 or 0"};
    else return Failure{"cannot set " + Quote(words[0]) + ": Score, LinesCleared, DropInterval or FastDrop"};
    return Outcome::Next;
}

Result<ScriptInterpreter::Outcome> ScriptInterpreter::Print(const Command& command) {
    if (!command.words.empty()) return Failure{"print takes no argument"};
    target_.Print();
    return Outcome::Next;
}

Result<ScriptInterpreter::Outcome> ScriptInterpreter::Log(const Command& command) {
    if (command.words.size() != 1 || (command.words[0] != "on" && command.words[0] != "off"))
        return Failure{"log needs 'on' or 'off'"};
    target_.Log(command.words[0] == "on");
    return Outcome::Next;
}

}  // namespace vorlek
