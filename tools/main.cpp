// vorlek-script [--scores FILE] [--check] [SCRIPT]: plays a script of window events
// without a window and prints what the window would show.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <string>

#include "vorlek/recording_files.h"
#include "vorlek/script_runner.h"

namespace {

int CannotRead(const std::string& path) {
    // Reports errno as it stands, so a caller must set it or call straight after the failed
    // operation.
    std::cerr << "vorlek-script: cannot read " << vorlek::ClippedForMessage(path) << ": " << std::strerror(errno) << '\n';
    return vorlek::ScriptRunner::Failed;
}

constexpr const char* kUsage = "usage: vorlek-script [--scores FILE] [--check] [SCRIPT]\n";

int Usage(const std::string& problem) {
    std::cerr << "vorlek-script: " << vorlek::ClippedForMessage(problem) << '\n' << kUsage;
    return vorlek::ScriptRunner::Failed;
}

int Help() {
    std::cout << kUsage << "\n"
              << "Plays a game of VORLEK Classic from a script of window events, without a window, and\n"
                 "prints what the window would show. SCRIPT is read from standard input when it is\n"
                 "missing or -. See vorlek-script(6) for the commands.\n\n"
                 "  --scores FILE   the high-score table's file\n"
                 "  --check         SCRIPT is a recorded game: replay it and compare its end with the\n"
                 "                  recorded one (from the recorded score file, unless --scores is given)\n"
                 "  --help          show this help and end\n"
                 "  --version       show the version and end\n";
    return vorlek::ScriptRunner::Ok;
}

}  // namespace

// Options are read in order and --help or --version end at once when reached, so "a b --help"
// already fails with "more than one script". The exit status is always one of ScriptRunner's
// codes.
int main(int argc, char** argv) {
    std::string scriptPath = "-";
    std::optional<std::filesystem::path> scoresPath;
    bool haveScript = false;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return Help();
        if (arg == "--version") {
            std::printf("vorlek-script %s\nLicence: MIT\n", VORLEK_VERSION);
            return vorlek::ScriptRunner::Ok;
        }
        if (arg == "--check") {
            if (check) return Usage("--check is given twice");
            check = true;
        } else if (arg == "--scores") {
            // The next argument is taken as the file even when it starts with '-', so "--scores
            // --check" names a file "--check".
            if (++i >= argc) return Usage("no file after --scores");
            if (scoresPath) return Usage("--scores is given twice");
            if (*argv[i] == '\0') return Usage("--scores names no file");
            scoresPath = argv[i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option '" + arg + "'");
        } else if (arg.empty()) {
            // An empty argument is refused rather than taken as a script name that could never be
            // opened.
            return Usage("the script's name is empty");
        } else if (!haveScript) {
            scriptPath = arg;
            haveScript = true;
        } else {
            return Usage("more than one script");
        }
    }
    if (check) {
        // A recorded game is read a line at a time from a regular file; the
        // scratch folders of checks that were killed go first.
        if (scriptPath == "-") {
            // A redirect with < gives a regular file and passes; a pipe or terminal fails here
            // before any scratch folder is made.
            struct stat input {};
            if (::fstat(STDIN_FILENO, &input) != 0 || !S_ISREG(input.st_mode)) {
                std::cerr << "vorlek-script: --check reads a recorded game from a file, and standard input is not "
                             "one: name the file, or give it as standard input with <\n";
                return vorlek::ScriptRunner::Failed;
            }
        }
        vorlek::RemoveScratchLeftovers("vorlek-check");
        vorlek::RemoveScratchOnSignals();
        try {
            // The checker gets a path, so "-" becomes /dev/stdin, which the check above has shown
            // to be a regular file.
            const auto status = vorlek::CheckRecordedGame(scriptPath == "-" ? "/dev/stdin" : scriptPath, scoresPath,
                                                          std::cout, std::cerr);
            std::cout.flush();
            return status;
        } catch (const std::bad_alloc&) {
            // Caught, so that the scratch folder goes as the stack unwinds.
            std::cerr << "vorlek-script: out of memory\n";
            return vorlek::ScriptRunner::Failed;
        }
    }
    // Unsynced streams read and write faster; this runs before any script input is read.
    std::ios::sync_with_stdio(false);
    std::istream* input = &std::cin;
    std::ifstream file;
    if (scriptPath != "-") {
        // A folder opens as a stream too, and only its first read would fail.
        std::error_code ignored;
        if (std::filesystem::is_directory(scriptPath, ignored)) {
            // Set so that CannotRead's message says the path is a folder, as no failed call has
            // set errno.
            errno = EISDIR;
            return CannotRead(scriptPath);
        }
        file.open(scriptPath, std::ios::binary);
        if (!file) return CannotRead(scriptPath);
        input = &file;
    }
    vorlek::ScriptRunner runner(std::cout, std::cerr,
                                scoresPath ? vorlek::ScoreFiles{*scoresPath, {}, false} : vorlek::DefaultScoreFiles());
    const int status = runner.Run(*input);
    // A read error that stopped the script early turns a run reported as Ok into a failure; any
    // other status is kept as the runner gave it.
    if (status == vorlek::ScriptRunner::Ok && input->bad()) return CannotRead(scriptPath);
    // Flushed before returning, so the printed output is complete when the status is handed back.
    std::cout.flush();
    return status;
}
