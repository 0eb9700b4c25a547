// vorlek-script [--scores FILE] [SCRIPT]: plays a script of window events
// without a window and prints what the window would show.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "script_runner.h"

namespace {

int CannotRead(const std::string& path) {
    std::cerr << "vorlek-script: cannot read " << vorlek::ClippedForMessage(path) << ": " << std::strerror(errno) << '\n';
    return vorlek::ScriptRunner::Failed;
}

int Usage() {
    std::cerr << "usage: vorlek-script [--scores FILE] [SCRIPT]\n";
    return vorlek::ScriptRunner::Failed;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scriptPath = "-";
    std::optional<std::filesystem::path> scoresPath;
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--scores") {
            if (++i >= argc) return Usage();
            scoresPath = argv[i];
        } else if (arg.size() > 1 && arg[0] == '-' ) {
            return Usage();
        } else if (!haveScript) {
            scriptPath = arg;
            haveScript = true;
        } else {
            return Usage();
        }
    }
    std::ios::sync_with_stdio(false);
    vorlek::ScriptRunner runner(std::cout, std::cerr, scoresPath ? *scoresPath : vorlek::DefaultScoresPath());
    if (scriptPath == "-") return runner.Run(std::cin);
    // A folder opens as a stream too, and only its first read would fail.
    std::error_code ignored;
    if (std::filesystem::is_directory(scriptPath, ignored)) {
        errno = EISDIR;
        return CannotRead(scriptPath);
    }
    std::ifstream script(scriptPath, std::ios::binary);
    if (!script) return CannotRead(scriptPath);
    const int status = runner.Run(script);
    if (status == vorlek::ScriptRunner::Ok && script.bad()) return CannotRead(scriptPath);
    return status;
}
