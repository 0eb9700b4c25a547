// vorlek-script [--scores FILE] [SCRIPT]: plays a script of window events
// without a window and prints what the window would show.
#include <cstring>
#include <fstream>
#include <iostream>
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
    std::string scoresPath;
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
    (void)scoresPath;

    std::ios::sync_with_stdio(false);
    vorlek::ScriptRunner runner(std::cout, std::cerr);
    if (scriptPath == "-") return runner.Run(std::cin);
    std::ifstream script(scriptPath, std::ios::binary);
    if (!script) {
        std::cerr << "vorlek-script: cannot read " << scriptPath << ": " << std::strerror(errno) << '\n';
        return vorlek::ScriptRunner::Failed;
    }
    return runner.Run(script);
}
