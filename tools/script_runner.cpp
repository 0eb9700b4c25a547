#include "script_runner.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "script_names.h"
#include "vorlek/engine.h"

namespace vorlek {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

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

template <typename Int>
std::optional<Int> ParseInt(std::string_view text, Int low, Int high) {
    Int value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || value < low || value > high) return std::nullopt;
    return value;
}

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

char CellChar(Tile tile) {
    if (tile == EmptyTile) return '.';
    if (tile >= 0 && tile < EmptyTile) return static_cast<char>('0' + tile);
    return '-';
}

std::string RowNumber(int row) {
    std::string text = std::to_string(row);
    return text.size() < 2 ? " " + text : text;
}

// Flags and Booleans as the window's original platform held them.
std::string Flag(bool on) { return on ? "-1" : "0"; }

template <std::size_t N>
std::string Joined(const std::array<std::int16_t, N>& values) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

}  // namespace

std::string ClippedForMessage(std::string_view text) {
    constexpr std::size_t kMost = 200;
    if (text.size() <= kMost) return std::string(text);
    // Cut before a UTF-8 continuation byte never splits a character.
    std::size_t end = kMost;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

ScriptRunner::ScriptRunner(std::ostream& out, std::ostream& err, ScoreFiles scores)
    : out_(out), err_(err), window_(out), tableLog_(window_, err), table_(std::move(scores), tableLog_) {
    window_.OnOffer([this](std::int16_t score) { table_.OfferHighScore(score); });
    Engine(game_, window_).OnLoad();
}

void ScriptRunner::TableLog::OnShown() { window_.Log(std::string(script::kHighScoreWindow) + " show"); }

void ScriptRunner::TableLog::OnUnloaded() { window_.Log(std::string(script::kHighScoreWindow) + " unload"); }

void ScriptRunner::TableLog::OnSaveFailed(std::string_view reason) {
    const std::string line = "save failed: " + std::string(reason);
    window_.Log(line);
    err_ << line << '\n';
}

ScriptRunner::Status ScriptRunner::Run(std::istream& script) {
    std::string line;
    for (long number = 1; std::getline(script, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        switch (Execute(line)) {
            case Outcome::Next: break;
            case Outcome::End: out_.flush(); return Ok;
            case Outcome::Error:
                out_.flush();
                err_ << "vorlek-script: line " << number << ": " << error_ << '\n';
                return Failed;
        }
    }
    out_.flush();
    return Ok;
}

ScriptRunner::Outcome ScriptRunner::Fail(std::string message) {
    error_ = std::move(message);
    return Outcome::Error;
}

ScriptRunner::Outcome ScriptRunner::Execute(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') return Outcome::Next;
    const auto split = trimmed.find_first_of(kBlanks);
    const Command command{line, trimmed.substr(0, split),
                          Words(split == std::string_view::npos ? std::string_view{} : trimmed.substr(split))};
    using Handler = Outcome (ScriptRunner::*)(const Command&);
    static constexpr std::array<std::pair<std::string_view, Handler>, 16> kCommands{{
        {"menu", &ScriptRunner::Menu},   {"answer", &ScriptRunner::Answer}, {"tick", &ScriptRunner::Tick},
        {"key", &ScriptRunner::Key},     {"keyup", &ScriptRunner::Key},     {"type", &ScriptRunner::Type},
        {"ok", &ScriptRunner::Button},   {"close", &ScriptRunner::Button},  {"next", &ScriptRunner::Draws},
        {"rnd", &ScriptRunner::Draws},   {"seed", &ScriptRunner::Seed},     {"row", &ScriptRunner::Row},
        {"piece", &ScriptRunner::Piece}, {"set", &ScriptRunner::Set},       {"print", &ScriptRunner::Print},
        {"log", &ScriptRunner::Log},
    }};
    for (const auto& [name, handler] : kCommands)
        if (name == command.name) return (this->*handler)(command);
    return Fail("unknown command " + Quote(command.name));
}

ScriptRunner::Outcome ScriptRunner::Menu(const Command& command) {
    if (command.words.size() != 1) return Fail("menu needs one item name");
    const std::string_view name = command.words[0];
    const std::optional<MenuItem> item = script::MenuItemNamed(name);
    if (!item) return Fail("unknown menu item " + Quote(name));
    switch (*item) {
        case MenuItem::NewGame: Engine(game_, window_).OnNewGame(); break;
        case MenuItem::Pause: Engine(game_, window_).OnPause(); break;
        case MenuItem::Exit: window_.Log("end"); return Outcome::End;
        case MenuItem::TopTen: table_.ShowTopTen(); break;
        case MenuItem::About: window_.Log(std::string(script::kAboutWindow) + " show"); break;
        default: window_.ClickMenu(*item); break;
    }
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Answer(const Command& command) {
    if (command.words.size() != 1 || (command.words[0] != "yes" && command.words[0] != "no"))
        return Fail("answer needs 'yes' or 'no'");
    window_.SetAnswer(command.words[0] == "yes");
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Tick(const Command& command) {
    if (command.words.size() > 1) return Fail("tick takes at most one count");
    const auto count = command.words.empty() ? 1 : ParseInt<long>(command.words[0], 0, std::numeric_limits<int>::max());
    if (!count) return Fail("tick needs a whole number of firings, 0 or more");
    // Only New Game starts the timer, so once it is off the remaining firings are all dropped.
    for (long i = 0; i < *count && window_.TimerEnabled(); ++i) Engine(game_, window_).OnGravityTick();
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Key(const Command& command) {
    if (command.words.size() != 1) return Fail(std::string(command.name) + " needs one key");
    const std::string_view keyText = command.words[0];
    std::optional<int> code;
    for (const script::KeyName& key : script::kKeyNames)
        if (key.name == keyText) code = key.code;
    if (!code) code = ParseInt<int>(keyText, 0, 0xFFFF);
    if (!code) return Fail("unknown key " + Quote(keyText) + ": give a key code 0 to 65535 or Left, Up, Right, Down, Q");
    Engine engine(game_, window_);
    if (command.name == "key") {
        engine.OnKeyDown(script::KeyOfCode(*code));
    } else {
        engine.OnKeyUp();
    }
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Type(const Command& command) {
    // The text is everything after the one blank behind the word, kept as it is.
    const std::string_view afterWord = command.line.substr(command.line.find("type") + 4);
    table_.EditName(std::string(afterWord.empty() ? afterWord : afterWord.substr(1)));
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Button(const Command& command) {
    if (!command.words.empty()) return Fail(std::string(command.name) + " takes no argument");
    if (command.name == "ok") {
        table_.PressOk();
    } else {
        table_.PressCloseBox();
    }
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Draws(const Command& command) {
    const bool types = command.name == "next";
    if (command.words.empty()) return Fail(types ? "next needs piece types 1 to 7" : "rnd needs values from 0 up to 1");
    std::vector<double> draws;
    for (std::string_view word : command.words) {
        if (types) {
            const auto type = ParseInt<int>(word, 1, 7);
            if (!type) return Fail("piece type " + Quote(word) + " is not 1 to 7");
            draws.push_back((*type - 0.5) / 7.0);
        } else {
            const auto u = ParseUniform(word);
            if (!u) return Fail("value " + Quote(word) + " is not a number from 0 up to 1 (1 excluded)");
            draws.push_back(*u);
        }
    }
    for (double u : draws) window_.QueueDraw(u);
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Seed(const Command& command) {
    using Limits = std::numeric_limits<long long>;
    const auto seed = command.words.size() == 1 ? ParseInt<long long>(command.words[0], Limits::min(), Limits::max())
                                                : std::nullopt;
    if (!seed) return Fail("seed needs one whole number");
    window_.Seed(static_cast<std::uint64_t>(*seed));
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Row(const Command& command) {
    const auto& words = command.words;
    if (words.size() != 2) return Fail("row needs a row number and 8 cells");
    const auto row = ParseInt<int>(words[0], 1, BoardRows);
    if (!row) return Fail("row " + Quote(words[0]) + " is not 1 to 21");
    if (words[1].size() != BoardColumns) return Fail("row needs exactly 8 cells, not " + Quote(words[1]));
    std::array<Tile, BoardColumns> cells{};
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const char ch = words[1][c];
        if (ch >= '0' && ch <= '7') cells[c] = static_cast<Tile>(ch - '0');
        else if (ch == '.') cells[c] = EmptyTile;
        else if (ch == '-') cells[c] = NoTile;
        else return Fail("cell " + Quote(words[1].substr(c, 1)) + " is not 0 to 7, '.' or '-'");
    }
    std::copy(cells.begin(), cells.end(), game_.board.begin() + CellIndex(1, *row));
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Piece(const Command& command) {
    const auto& words = command.words;
    if (words.size() != 4) return Fail("piece needs a type, a rotation, a column and a row");
    const auto type = ParseInt<int>(words[0], 1, 8);
    const auto rotation = ParseInt<int>(words[1], INT16_MIN, INT16_MAX);
    const auto column = ParseInt<int>(words[2], 1, BoardColumns);
    const auto row = ParseInt<int>(words[3], 1, BoardRows);
    if (!type) return Fail("piece type " + Quote(words[0]) + " is not 1 to 8");
    if (!rotation) return Fail("rotation " + Quote(words[1]) + " is not a 16-bit number");
    if (!column) return Fail("column " + Quote(words[2]) + " is not 1 to 8");
    if (!row) return Fail("row " + Quote(words[3]) + " is not 1 to 21");
    if (!Engine(game_, window_).SetPiece(*type, *rotation, *column, *row))
        return Fail("piece type " + std::string(words[0]) + " has no rotation state " + std::string(words[1]) +
                    " that fits the board there");
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Set(const Command& command) {
    const auto& words = command.words;
    if (words.size() != 2) return Fail("set needs a name and a value");
    const auto value = ParseInt<int>(words[1], INT16_MIN, INT16_MAX);
    if (!value) return Fail("value " + Quote(words[1]) + " is not a 16-bit number");
    const auto v = static_cast<std::int16_t>(*value);
    if (words[0] == "Score") game_.score = v;
    else if (words[0] == "LinesCleared") game_.state.linesCleared = v;
    else if (words[0] == "DropInterval") game_.state.dropInterval = v;
    else if (words[0] == "FastDrop" && (v == -1 || v == 0)) game_.state.fastDrop = v == -1;
    else if (words[0] == "FastDrop") return Fail("FastDrop takes -1 or 0");
    else return Fail("cannot set " + Quote(words[0]) + ": Score, LinesCleared, DropInterval or FastDrop");
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Print(const Command& command) {
    if (!command.words.empty()) return Fail("print takes no argument");
    out_ << StateText();
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Log(const Command& command) {
    if (command.words.size() != 1 || (command.words[0] != "on" && command.words[0] != "off"))
        return Fail("log needs 'on' or 'off'");
    window_.SetLogging(command.words[0] == "on");
    return Outcome::Next;
}

std::string ScriptRunner::StateText() const {
    std::string text = "board\n";
    for (int row = BoardRows; row >= 1; --row) {
        text += RowNumber(row) + ' ';
        for (int column = 1; column <= BoardColumns; ++column)
            text += CellChar(game_.board[static_cast<std::size_t>(CellIndex(column, row))]);
        text += '\n';
    }
    text += "preview\n";
    for (int row = 2; row >= 0; --row) {
        text += RowNumber(row) + ' ';
        for (int column = 0; column < PreviewColumns; ++column)
            text += CellChar(game_.preview[static_cast<std::size_t>(row * PreviewColumns + column)]);
        text += '\n';
    }
    const Readouts& labels = window_.Labels();
    text += "labels";
    for (Label label : {Label::Score, Label::Rows, Label::Level})
        text += ' ' + std::string(script::NameOf(label)) + "=\"" + labels.Text(label) + '"';
    for (Label label : {Label::GameOver, Label::Paused})
        text += ' ' + std::string(script::NameOf(label)) + '=' + (labels.Shown(label) ? "shown" : "hidden");
    text += std::string("\ntimer ") + (window_.TimerEnabled() ? "on " : "off ") + std::to_string(window_.TimerInterval()) +
            "\noptions";
    for (Option option : {Option::Sound, Option::AllLevels, Option::DifferentColours})
        text += ' ' + std::string(script::NameOf(option)) + '=' + Flag(window_.IsChecked(option));
    const GameState& s = game_.state;
    text += "\nstate BlockX=" + Joined(s.blockX) + " BlockY=" + Joined(s.blockY) +
            " PieceType=" + std::to_string(s.pieceType) + " NextType=" + std::to_string(s.nextType) +
            " Rotation=" + std::to_string(s.rotation) + " Landed=" + Flag(s.landed) +
            " LinesCleared=" + std::to_string(s.linesCleared) + " GameIdle=" + Flag(s.gameIdle) +
            " FastDrop=" + Flag(s.fastDrop) + " RepeatUsed=" + Flag(s.repeatUsed) +
            " LastType=" + std::to_string(s.lastType) + " DropInterval=" + std::to_string(s.dropInterval) +
            " Score=" + std::to_string(game_.score) + '\n';
    return text + TableText();
}

std::string ScriptRunner::TableText() const {
    const std::string window(script::kHighScoreWindow);
    if (!table_.Shown()) return window + " closed\n";
    std::string text = window + " open EntryPending=" + Flag(table_.EntryPending()) +
                       " EntryRank=" + std::to_string(table_.EntryRank()) + '\n';
    for (int r = 1; r <= kPlaces; ++r) {
        const std::string name = table_.NameShown(r) ? '"' + table_.NameText(r) + '"' : "(hidden)";
        text += RowNumber(r) + ' ' + name + " \"" + table_.ScoreText(r) + "\"\n";
    }
    text += std::string(script::kNameBox);
    if (table_.NameBoxShown()) {
        text += " row " + std::to_string(table_.NameBoxRow()) + " \"" + table_.NameBoxText() + "\"\n";
    } else {
        text += " hidden\n";
    }
    return text;
}

}  // namespace vorlek
