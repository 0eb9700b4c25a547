/*
 * Writes a game as a script while it is played, and reads the comment lines of such a script back.
 * ScriptRecorder writes a header once, with the score file's bytes in hex. Draw and Answer then
 * buffer what the coming event asks for, and Event writes them in front of that event's line. End
 * finishes the recording with a print and the window's state as "#= " lines. ReadRecordedGame
 * reverses this: it checks for the mark, turns the hex back into bytes and keeps the state lines
 * that follow the last print.
 */
#include "recorded_game.h"

#include <algorithm>
#include <charconv>

#include "script_interpreter.h"
#include "script_names.h"

namespace vorlek {
namespace {

constexpr std::string_view kScoresMark = "#scores";
constexpr std::string_view kStateMark = "#= ";
constexpr std::string_view kHexDigits = "0123456789abcdef";

// Each byte becomes two lowercase digits, high nibble first: byte 167 gives 167>>4 = 10 → 'a' and
// 167&15 = 7 → '7', so "a7". Empty input gives an empty string.
std::string Hex(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        text += kHexDigits[b >> 4];
        text += kHexDigits[b & 0x0F];
    }
    return text;
}

int HexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

// This inverts Hex and accepts either case: "A7" gives 10*16+7 = 167. An odd length or any non-hex
// character gives nullopt. Empty input gives an empty string, not nullopt.
std::optional<std::string> Bytes(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexValue(hex[i]);
        const int low = HexValue(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

// Enough digits that the value reads back as the same double.
std::string Exact(double u) {
    char text[32];
    // This uses 17 significant digits in general format, which drops trailing zeros: 0.25 gives
    // "0.25" and 0.1 gives "0.10000000000000001". If the conversion reports an error, the result
    // is empty.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, u, std::chars_format::general, 17);
    return std::string(text, ec == std::errc{} ? end : text);
}

// Spaces and tabs are cut from both ends, and a '\r' from the right as well. An all-blank line
// gives an empty view.
std::string_view WithoutBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The mark must end the line or be followed by a space or tab, so a line beginning "#scoresX" is
// not a scores line.
bool IsScoresLine(std::string_view line) {
    return line.starts_with(kScoresMark) &&
           (line.size() == kScoresMark.size() || line[kScoresMark.size()] == ' ' || line[kScoresMark.size()] == '\t');
}

}  // namespace

ScriptRecorder::ScriptRecorder(std::ostream& out, std::string_view version, std::string_view date,
                               std::string_view scoreBytes)
    : out_(out) {
    out_ << kRecordingMark << ' ' << version << ", a game of VORLEK Classic 2.0\n"
         << "# on " << date << '\n'
         << "# replay it with: vorlek --replay FILE; check it with: vorlek-script --check FILE\n"
         << kScoresMark << ' ' << Hex(scoreBytes) << '\n';
    out_.flush();
}

void ScriptRecorder::Event(long at, std::string_view line) {
    // Events written one after another never go back in time, even when a
    // clock would say so.
    lastAt_ = std::max(lastAt_, at);
    // One write for the whole event: a program killed meanwhile leaves the
    // event out or in, not half of it.
    std::string text = "at " + std::to_string(lastAt_) + '\n';
    // The draws and the answer buffered since the previous event go in front of this event's line
    // and are then cleared, so each event carries only what it asked. For example, draws 0.25 and
    // 0.5 plus a yes give "at 1200", "rnd 0.25 0.5", "answer yes", then the line.
    if (!draws_.empty()) {
        text += "rnd";
        for (const double u : draws_) text += ' ' + Exact(u);
        text += '\n';
        draws_.clear();
    }
    if (answer_) text += std::string("answer ") + (*answer_ ? "yes" : "no") + '\n';
    answer_.reset();
    text += line;
    text += '\n';
    out_ << text;
    out_.flush();
}

void ScriptRecorder::End(std::string_view stateText) {
    out_ << "print\n";
    // Every line gets the state prefix. A trailing newline adds no empty line, because the loop
    // ends once the text is used up. A last line with no newline is still written. Empty text
    // writes only "print".
    while (!stateText.empty()) {
        const auto end = stateText.find('\n');
        out_ << kStateMark << stateText.substr(0, end) << '\n';
        if (end == std::string_view::npos) break;
        stateText.remove_prefix(end + 1);
    }
    out_.flush();
}

namespace script {

std::string MenuLine(MenuItem item) { return "menu " + std::string(NameOf(item)); }

std::string KeyLine(bool down, Key key) {
    int code = 0;  // any key the game does not know
    // If several entries name the same key, the last one's code is used.
    for (const KeyName& name : kKeyNames)
        if (name.key == key) code = name.code;
    return (down ? "key " : "keyup ") + std::to_string(code);
}

std::string TypeLine(std::string_view text) { return "type " + std::string(text); }

}  // namespace script

bool ReadRecordedGame(std::string_view script, RecordedGame& game, std::string& error) {
    // The previous contents of game are dropped, so a failed read leaves only what was gathered
    // before the bad line.
    game = RecordedGame{};
    long number = 0;
    for (const std::string& line : ScriptLines(script)) {
        ++number;
        // The mark is tested on the untrimmed first line, so leading blanks make it unmarked.
        if (number == 1) game.marked = line.starts_with(kRecordingMark);
        const std::string_view trimmed = WithoutBlanks(line);
        if (trimmed == "print") {
            // Each print starts a fresh state, so only the state lines after the last print are
            // kept. State lines seen before any print are ignored.
            game.state.emplace();
        } else if (trimmed.starts_with(kStateMark) && game.state) {
            game.state->emplace_back(trimmed.substr(kStateMark.size()));
        } else if (IsScoresLine(trimmed) && !game.scores) {
            game.scores = Bytes(WithoutBlanks(trimmed.substr(kScoresMark.size())));
            if (!game.scores) {
                error = "line " + std::to_string(number) + ": the score file's bytes are not pairs of hex digits";
                return false;
            }
        }
    }
    return true;
}

}  // namespace vorlek
