#include "script_runner.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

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

std::string Quote(std::string_view text) { return "'" + std::string(text) + "'"; }

constexpr std::array<std::pair<std::string_view, MenuItem>, 11> kMenuItems{{
    {"mnuNew", MenuItem::mnuNew}, {"mnuPause", MenuItem::mnuPause}, {"mnuEnd", MenuItem::mnuEnd},
    {"mnuSoun", MenuItem::mnuSoun}, {"mnuNSoun", MenuItem::mnuNSoun}, {"mnuWL", MenuItem::mnuWL},
    {"mnuNoL", MenuItem::mnuNoL}, {"mnuFdif", MenuItem::mnuFdif}, {"mnuFon", MenuItem::mnuFon},
    {"mnuHT", MenuItem::mnuHT}, {"mnuA", MenuItem::mnuA},
}};

constexpr std::array<std::pair<std::string_view, int>, 5> kKeyNames{{
    {"Left", KeyLeft}, {"Up", KeyUp}, {"Right", KeyRight}, {"Down", KeyDown}, {"Q", KeyQ},
}};

char CellChar(Tile tile) {
    if (tile == EmptyTile) return '.';
    if (tile >= 0 && tile < EmptyTile) return static_cast<char>('0' + tile);
    return '-';
}

std::string RowNumber(int row) {
    std::string text = std::to_string(row);
    return text.size() < 2 ? " " + text : text;
}

std::string Flag(bool on) { return on ? "-1" : "0"; }

template <std::size_t N>
std::string Joined(const std::array<std::int16_t, N>& values) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) text += (i ? "," : "") + std::to_string(values[i]);
    return text;
}

}  // namespace

ScriptRunner::ScriptRunner(std::ostream& out, std::ostream& err, std::filesystem::path scoresFile)
    : out_(out), err_(err), window_(out), form3Log_(window_, err), form3_(std::move(scoresFile), form3Log_) {
    window_.OnOffer([this](std::int16_t score) { form3_.OfferHighScore(score); });
    Engine(game_, window_).Form_Load();
}

void ScriptRunner::Form3Log::OnSaveFailed(std::string_view reason) {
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
    const auto* found = std::find_if(kMenuItems.begin(), kMenuItems.end(), [&](const auto& item) { return item.first == name; });
    if (found == kMenuItems.end()) return Fail("unknown menu item " + Quote(name));
    switch (found->second) {
        case MenuItem::mnuNew: Engine(game_, window_).mnuNew_Click(); break;
        case MenuItem::mnuPause: break;
        case MenuItem::mnuEnd: window_.Log("end"); return Outcome::End;
        case MenuItem::mnuHT: form3_.mnuHT_Click(); break;
        case MenuItem::mnuA: window_.Log("Form2 show"); break;
        default: window_.ClickOption(found->second); break;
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
    for (long i = 0; i < *count && window_.TimerEnabled(); ++i) Engine(game_, window_).Timer1_Timer();
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Key(const Command& command) {
    if (command.words.size() != 1) return Fail(std::string(command.name) + " needs one key");
    const std::string_view keyText = command.words[0];
    std::optional<int> code;
    for (const auto& [name, value] : kKeyNames)
        if (name == keyText) code = value;
    if (!code) code = ParseInt<int>(keyText, 0, 0xFFFF);
    if (!code) return Fail("unknown key " + Quote(keyText) + ": give a key code 0 to 65535 or Left, Up, Right, Down, Q");
    Engine engine(game_, window_);
    if (command.name == "key") {
        engine.Form_KeyDown(*code);
    } else {
        engine.Form_KeyUp();
    }
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Type(const Command& command) {
    // The text is everything after the one blank behind the word, kept as it is.
    const std::string_view afterWord = command.line.substr(command.line.find("type") + 4);
    form3_.SetNameBoxText(std::string(afterWord.empty() ? afterWord : afterWord.substr(1)));
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Button(const Command& command) {
    if (!command.words.empty()) return Fail(std::string(command.name) + " takes no argument");
    if (command.name == "ok") {
        form3_.Command1_Click();
    } else {
        form3_.CloseBox();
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
    if (words[0] == "Score") game_.Score = v;
    else if (words[0] == "LinesCleared") game_.state.LinesCleared = v;
    else if (words[0] == "DropInterval") game_.state.DropInterval = v;
    else if (words[0] == "FastDrop" && (v == True || v == False)) game_.state.FastDrop = v;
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
    auto visibility = [&](Label label) { return window_.LabelVisible(label) ? "shown" : "hidden"; };
    text += "labels Label2=\"" + window_.LabelText(Label::Label2) + "\" Label4=\"" + window_.LabelText(Label::Label4) +
            "\" lblLevel=\"" + window_.LabelText(Label::lblLevel) + "\" Label6=" + visibility(Label::Label6) +
            " Label8=" + visibility(Label::Label8) + '\n';
    text += std::string("timer ") + (window_.TimerEnabled() ? "on " : "off ") + std::to_string(window_.TimerInterval()) + '\n';
    text += "options mnuSoun=" + Flag(window_.Checked(MenuItem::mnuSoun)) + " mnuWL=" + Flag(window_.Checked(MenuItem::mnuWL)) +
            " mnuFdif=" + Flag(window_.Checked(MenuItem::mnuFdif)) + '\n';
    const GameState& s = game_.state;
    text += "state BlockX=" + Joined(s.BlockX) + " BlockY=" + Joined(s.BlockY) +
            " PieceType=" + std::to_string(s.PieceType) + " NextType=" + std::to_string(s.NextType) +
            " Rotation=" + std::to_string(s.Rotation) + " Landed=" + std::to_string(s.Landed) +
            " LinesCleared=" + std::to_string(s.LinesCleared) + " GameIdle=" + std::to_string(s.GameIdle) +
            " FastDrop=" + std::to_string(s.FastDrop) + " RepeatUsed=" + std::to_string(s.RepeatUsed) +
            " LastType=" + std::to_string(s.LastType) + " DropInterval=" + std::to_string(s.DropInterval) +
            " Score=" + std::to_string(game_.Score) + '\n';
    return text + Form3Text();
}

std::string ScriptRunner::Form3Text() const {
    if (!form3_.Shown()) return "Form3 closed\n";
    std::string text = "Form3 open EntryPending=" + std::to_string(form3_.EntryPending()) +
                       " EntryRank=" + std::to_string(form3_.EntryRank()) + '\n';
    for (int r = 1; r <= kPlaces; ++r) {
        const std::string name = form3_.NameLabelVisible(r) ? '"' + form3_.NameText(r) + '"' : "(hidden)";
        text += RowNumber(r) + ' ' + name + " \"" + form3_.ScoreText(r) + "\"\n";
    }
    if (form3_.NameBoxShown()) {
        text += "Text1 row " + std::to_string(form3_.NameBoxRow()) + " \"" + form3_.NameBoxText() + "\"\n";
    } else {
        text += "Text1 hidden\n";
    }
    return text;
}

}  // namespace vorlek
