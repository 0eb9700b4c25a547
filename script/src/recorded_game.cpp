/*
 * Writes and reads recorded games. ScriptRecorder writes a header as its first piece, ending in a
 * "#scores" line of the score file's bytes as hex. Each event goes out as one piece: an "at" line,
 * the draws and answer gathered since the last event, then the command. End closes the recording
 * with a print whose state lines are marked "#= ". RecordedGameReader needs ReadTop before Next:
 * ReadTop checks the first line, takes the score bytes and keeps the first command, and each later
 * Next runs one command line through an interpreter. CheckRecordedGameFile reads a whole recording
 * this way against a target that ignores each command.
 */
#include "vorlek/recorded_game.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "vorlek/score_file.h"
#include "vorlek/script_interpreter.h"
#include "vorlek/script_names.h"

namespace vorlek {
namespace {

constexpr std::string_view kScoresMark = "#scores";
constexpr std::string_view kStateMark = "#= ";
constexpr std::string_view kHexDigits = "0123456789abcdef";

// Each byte becomes two lowercase digits, high half first: the byte 0xA3 gives "a3".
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

// An odd length or any non-hex character gives nullopt; upper case is accepted too, so "A3" gives
// the byte 163.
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
    const auto [end, ec] = std::to_chars(text, text + sizeof text, u, std::chars_format::general, 17);
    // A failed conversion gives an empty text rather than part of a number.
    return std::string(text, ec == std::errc{} ? end : text);
}

// Spaces and tabs go from the front; spaces, tabs and a carriage return go from the end: "  at
// 5\r" gives "at 5". An all-blank line gives an empty view.
std::string_view WithoutBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The mark must stand alone or be followed by a blank, so "#scoresX" is not a scores line.
bool IsScoresLine(std::string_view line) {
    return line.starts_with(kScoresMark) &&
           (line.size() == kScoresMark.size() || line[kScoresMark.size()] == ' ' || line[kScoresMark.size()] == '\t');
}

}  // namespace

ScriptRecorder::ScriptRecorder(Sink sink, std::string_view version, std::string_view date, std::string_view scoreBytes)
    : sink_(std::move(sink)) {
    Write(std::string(kRecordingMark) + ' ' + std::string(version) + ", a game of VORLEK Classic 2.0\n" + "# on " +
              std::string(date) + '\n' +
              "# replay it with: vorlek --replay FILE; check it with: vorlek-script --check FILE\n" +
              std::string(kScoresMark) + ' ' + Hex(scoreBytes) + '\n',
          false);
}

// After the sink returns false once, written_ stays false and no later piece reaches the sink.
void ScriptRecorder::Write(std::string_view piece, bool event) {
    if (written_) written_ = sink_(piece, event);
}

void ScriptRecorder::Event(long at, std::string_view line) {
    // Events written one after another never go back in time, even when a
    // clock would say so.
    lastAt_ = std::max(lastAt_, at);
    // One write for the whole event: a program killed meanwhile leaves the
    // event out or in, not half of it.
    std::string text = "at " + std::to_string(lastAt_) + '\n';
    // Draws are cleared once written, so each event carries only the draws taken since the one
    // before.
    if (!draws_.empty()) {
        text += "rnd";
        for (const double u : draws_) text += ' ' + Exact(u);
        text += '\n';
        draws_.clear();
    }
    // The answer is likewise written once, before the event it was given for, and then forgotten.
    if (answer_) text += std::string("answer ") + (*answer_ ? "yes" : "no") + '\n';
    answer_.reset();
    text += line;
    text += '\n';
    Write(text, true);
}

// Each state line gets the "#= " mark, including a last line with no newline: "a\nb" gives "#= a"
// and "#= b", each ending in a newline.
void ScriptRecorder::End(std::string_view stateText) {
    std::string text = "print\n";
    while (!stateText.empty()) {
        const auto end = stateText.find('\n');
        text += kStateMark;
        text += stateText.substr(0, end);
        text += '\n';
        if (end == std::string_view::npos) break;
        stateText.remove_prefix(end + 1);
    }
    Write(text, false);
}

namespace script {

std::string MenuLine(MenuItem item) { return "menu " + std::string(NameOf(item)); }

std::string KeyLine(bool down, Key key) {
    // A key the game knows by its name; any other as the code 0, which the
    // language has no name for.
    const std::string_view name = NameOf(key);
    return (down ? "key " : "keyup ") + (name.empty() ? std::string("0") : std::string(name));
}

std::string TypeLine(std::string_view text) { return "type " + vorlek::ControlsAsBlanks(text); }

}  // namespace script

std::string EndMissingNote(long line) {
    return "line " + std::to_string(line) + " is cut short: the recording's end is missing";
}

// Blank lines and "#" lines are skipped. A cut line or the end of the file ends the top with no
// command waiting.
Result<void> RecordedGameReader::ReadTop() {
    std::string line;
    for (bool first = true;; first = false) {
        VORLEK_TRY_ASSIGN(const RecordingSource::Next next, source_.Read(line));
        if (first && (next != RecordingSource::Next::Line || !line.starts_with(kRecordingMark)))
            return Failure{"line 1: not a game recorded by vorlek: the first line does not begin with '" +
                           std::string(kRecordingMark) + "'"};
        if (next == RecordingSource::Next::Cut) endMissing_ = true;
        if (next != RecordingSource::Next::Line) return {};
        const std::string_view trimmed = WithoutBlanks(line);
        // The command is kept in line_ with pending_ set, so the next call to Next runs it before
        // reading more.
        if (!trimmed.empty() && trimmed.front() != '#') {
            // The first command: the top ends above it.
            line_ = std::move(line);
            pending_ = true;
            return {};
        }
        // Only the first scores line counts; any later one is skipped like any other comment.
        if (IsScoresLine(trimmed) && !scores_) {
            scores_ = Bytes(WithoutBlanks(trimmed.substr(kScoresMark.size())));
            if (!scores_)
                return Failure{"line " + std::to_string(source_.LineNumber()) +
                               ": the score file's bytes are not pairs of hex digits"};
        }
    }
}

Result<RecordedGameReader::Step> RecordedGameReader::Next(ScriptInterpreter& interpreter) {
    // A command left by ReadTop runs first without a read, and pending_ is cleared for the
    // following call.
    if (!std::exchange(pending_, false)) {
        // Once the end is missing, no more is read; a cut line is never run.
        if (endMissing_) return Step::Finished;
        VORLEK_TRY_ASSIGN(const RecordingSource::Next next, source_.Read(line_));
        switch (next) {
            case RecordingSource::Next::Line: break;
            case RecordingSource::Next::End: return Step::Finished;
            case RecordingSource::Next::Cut: endMissing_ = true; return Step::Finished;
        }
    }
    const Result<ScriptInterpreter::Outcome> outcome = interpreter.Execute(line_);
    if (!outcome) return Failure{"line " + std::to_string(source_.LineNumber()) + ": " + outcome.Reason()};
    // Ended, which comes from the interpreter's End outcome, differs from Finished, which means
    // the lines ran out.
    return *outcome == ScriptInterpreter::Outcome::End ? Step::Ended : Step::Ran;
}

namespace {

// Takes every line as it is, to find where a recording breaks the language.
class Checker final : public IgnoringTarget {
    bool Menu(MenuItem item) override { return item != MenuItem::Exit; }
};

}  // namespace

// Stops at the first step that is not Ran: Ended, Finished, or a failure, which is returned with
// its line number.
Result<RecordedTop> CheckRecordedGameFile(RecordingSource& source) {
    RecordedGameReader reader(source);
    VORLEK_TRY(reader.ReadTop());
    Checker checker;
    ScriptInterpreter interpreter(checker, true);
    for (;;) {
        VORLEK_TRY_ASSIGN(const RecordedGameReader::Step step, reader.Next(interpreter));
        if (step != RecordedGameReader::Step::Ran) break;
    }
    return RecordedTop{reader.ScoreBytes(), reader.EndMissing()};
}

}  // namespace vorlek
