// Feeds any bytes to vorlek-script's runner as a script. The runner must end
// with status 0 and nothing on standard error, or with status 2 and one line
// "vorlek-script: line N: <what is wrong>" for a line N of the input; anything
// else, a crash or a sanitizer report is a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

#include "fuzz_folder.h"
#include "vorlek/script_runner.h"

namespace {

// Ticks run one gravity step each; past this many in one input the run would
// take long without reaching anything new, so such inputs are passed over.
constexpr long kMaxTicks = 100000;

class Discard final : public std::streambuf {
  protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The argument of a line that starts with the word command, or nothing.
std::optional<std::string_view> Argument(std::string_view line, std::string_view command) {
    if (line.substr(0, command.size()) != command) return std::nullopt;
    if (line.size() > command.size() && line[command.size()] != ' ' && line[command.size()] != '\t') return std::nullopt;
    return Trim(line.substr(command.size()));
}

bool AllDigits(std::string_view text) { return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos; }

// Whether the script is one to run: it asks for at most kMaxTicks gravity
// steps, as far as its tick lines are well formed. Counts its lines.
bool Runnable(std::string_view script, long& lines) {
    long ticks = 0;
    lines = 0;
    while (!script.empty()) {
        const auto end = script.find('\n');
        std::string_view line = script.substr(0, end);
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // as the runner reads it
        line = Trim(line);
        ++lines;
        const auto tick = Argument(line, "tick");
        if (!tick) continue;
        const std::string_view count = *tick;
        if (count.empty()) {
            ++ticks;
            continue;
        }
        if (count.size() > 12 || !AllDigits(count)) continue;
        ticks += std::stol(std::string(count));
        if (ticks > kMaxTicks) return false;
    }
    return true;
}

void Fault(const std::string& what, const std::string& err) {
    std::fprintf(stderr, "script fuzzer: %s\nstandard error was: [%s]\n", what.c_str(), err.c_str());
    std::abort();
}

// Whether err is exactly one "vorlek-script: line N: message" line with N in 1..lines.
bool ClearError(const std::string& err, long lines) {
    constexpr std::string_view kStart = "vorlek-script: line ";
    if (err.rfind(kStart, 0) != 0 || err.back() != '\n' || err.find('\n') != err.size() - 1) return false;
    std::size_t i = kStart.size();
    long number = 0;
    while (i < err.size() && err[i] >= '0' && err[i] <= '9' && number <= lines) number = number * 10 + (err[i++] - '0');
    return number >= 1 && number <= lines && err.compare(i, 2, ": ") == 0 && err.size() > i + 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const vorlek::fuzz::FuzzFolder folder;
    const std::string script(reinterpret_cast<const char*>(data), size);
    long lines = 0;
    if (!Runnable(script, lines)) return -1;

    const std::filesystem::path scores = folder.path() / "Scores.sys";
    std::filesystem::remove(scores);
    Discard discard;
    std::ostream out(&discard);
    std::ostringstream err;
    vorlek::ScriptRunner runner(out, err, scores);
    std::istringstream in(script);
    const auto status = runner.Run(in);
    if (status == vorlek::ScriptRunner::Ok) {
        if (!err.str().empty()) Fault("status 0 with something on standard error", err.str());
    } else if (status == vorlek::ScriptRunner::Failed) {
        if (!ClearError(err.str(), lines)) Fault("status 2 without one clear error line", err.str());
    } else {
        Fault("status " + std::to_string(status), err.str());
    }
    return 0;
}
