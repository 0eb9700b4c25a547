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
    const std::string_view command = trimmed.substr(0, split);
    const std::string_view args = split == std::string_view::npos ? std::string_view{} : Trim(trimmed.substr(split));
    const std::vector<std::string_view> words = Words(args);
    auto oneWord = [&](std::string_view usage) -> std::optional<std::string_view> {
        if (words.size() != 1) return std::nullopt;
        (void)usage;
        return words[0];
    };

    if (command == "menu") {
        if (auto item = oneWord("")) return Menu(*item);
        return Fail("menu needs one item name");
    }
    if (command == "answer") {
        if (words.size() == 1 && (words[0] == "yes" || words[0] == "no")) {
            window_.SetAnswer(words[0] == "yes");
            return Outcome::Next;
        }
        return Fail("answer needs 'yes' or 'no'");
    }
    if (command == "tick") {
        if (words.empty()) return Tick("1");
        if (auto count = oneWord("")) return Tick(*count);
        return Fail("tick takes at most one count");
    }
    if (command == "key" || command == "keyup") {
        if (auto key = oneWord("")) return Key(*key, command == "key");
        return Fail(std::string(command) + " needs one key");
    }
    if (command == "type") {
        // The text is everything after the one blank behind the word, kept as it is.
        const std::string_view afterCommand = line.substr(line.find("type") + 4);
        const std::string_view text = afterCommand.empty() ? afterCommand : afterCommand.substr(1);
        form3_.SetNameBoxText(std::string(text));
        return Outcome::Next;
    }
    if (command == "ok" || command == "close") {
        if (!words.empty()) return Fail(std::string(command) + " takes no argument");
        if (command == "ok") {
            form3_.Command1_Click();
        } else {
            form3_.CloseBox();
        }
        return Outcome::Next;
    }
    if (command == "next" || command == "rnd") return Draws(args, command == "next");
    if (command == "seed") {
        if (auto value = oneWord("")) return Seed(*value);
        return Fail("seed needs one whole number");
    }
    if (command == "row") return Row(args);
    if (command == "piece") return Piece(args);
    if (command == "set") return Set(args);
    if (command == "print") {
        if (!words.empty()) return Fail("print takes no argument");
        Print();
        return Outcome::Next;
    }
    if (command == "log") {
        if (words.size() == 1 && (words[0] == "on" || words[0] == "off")) {
            window_.SetLogging(words[0] == "on");
            return Outcome::Next;
        }
        return Fail("log needs 'on' or 'off'");
    }
    return Fail("unknown command " + Quote(command));
}

ScriptRunner::Outcome ScriptRunner::Menu(std::string_view name) {
    const auto* found = std::find_if(kMenuItems.begin(), kMenuItems.end(), [&](const auto& entry) { return entry.first == name; });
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

ScriptRunner::Outcome ScriptRunner::Tick(std::string_view countText) {
    const auto count = ParseInt<long>(countText, 0, std::numeric_limits<int>::max());
    if (!count) return Fail("tick needs a whole number of firings, 0 or more");
    for (long i = 0; i < *count; ++i) {
        if (window_.TimerEnabled()) Engine(game_, window_).Timer1_Timer();
    }
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Key(std::string_view keyText, bool down) {
    std::optional<int> code;
    for (const auto& [name, value] : kKeyNames)
        if (name == keyText) code = value;
    if (!code) code = ParseInt<int>(keyText, 0, 0xFFFF);
    if (!code) return Fail("unknown key " + Quote(keyText) + ": give a key code 0 to 65535 or Left, Up, Right, Down, Q");
    Engine engine(game_, window_);
    if (down) {
        engine.Form_KeyDown(*code);
    } else {
        engine.Form_KeyUp();
    }
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Draws(std::string_view values, bool types) {
    const auto words = Words(values);
    if (words.empty()) return Fail(types ? "next needs piece types 1 to 7" : "rnd needs values from 0 up to 1");
    std::vector<double> draws;
    for (std::string_view word : words) {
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

ScriptRunner::Outcome ScriptRunner::Seed(std::string_view value) {
    const auto seed = ParseInt<long long>(value, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max());
    if (!seed) return Fail("seed needs a whole number");
    window_.Seed(static_cast<std::uint64_t>(*seed));
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Row(std::string_view args) {
    const auto words = Words(args);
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
        else return Fail("cell " + Quote(std::string_view(&words[1][c], 1)) + " is not 0 to 7, '.' or '-'");
    }
    for (std::size_t c = 0; c < cells.size(); ++c)
        game_.board[static_cast<std::size_t>(CellIndex(static_cast<int>(c) + 1, *row))] = cells[c];
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Piece(std::string_view args) {
    const auto words = Words(args);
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

ScriptRunner::Outcome ScriptRunner::Set(std::string_view args) {
    const auto words = Words(args);
    if (words.size() != 2) return Fail("set needs a name and a value");
    const auto value = ParseInt<int>(words[1], INT16_MIN, INT16_MAX);
    if (!value) return Fail("value " + Quote(words[1]) + " is not a 16-bit number");
    const auto v = static_cast<std::int16_t>(*value);
    if (words[0] == "Score") game_.Score = v;
    else if (words[0] == "LinesCleared") game_.state.LinesCleared = v;
    else if (words[0] == "DropInterval") game_.state.DropInterval = v;
    else if (words[0] == "FastDrop") {
        if (v != True && v != False) return Fail("FastDrop takes -1 or 0");
        game_.state.FastDrop = v;
    } else {
        return Fail("cannot set " + Quote(words[0]) + ": Score, LinesCleared, DropInterval or FastDrop");
    }
    return Outcome::Next;
}

void ScriptRunner::Print() {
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
    text += Form3Text();
    out_ << text;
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
