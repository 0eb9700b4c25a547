// vorlek-script [--scores FILE] [SCRIPT]: plays a script of window events
// without a window and prints what the window would show.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "script_runner.h"

namespace {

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
    std::ifstream script(scriptPath, std::ios::binary);
    if (!script) {
        std::cerr << "vorlek-script: cannot read " << scriptPath << ": " << std::strerror(errno) << '\n';
        return vorlek::ScriptRunner::Failed;
    }
    return runner.Run(script);
}
