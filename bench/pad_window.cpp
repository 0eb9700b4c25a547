// The game's window in a program that measures itself, for bench/pad_cost.sh:
// its threads, its wakings (voluntary context switches of every thread that
// ran, ended ones too) and its CPU over a stretch of idle, pause or play, with
// its device folder watched (a scratch folder) and no pad, or with one of
// SDL's virtual pads plugged in.
//   vorlek-bench-pad-window [--pad] [--play | --pause] [SECONDS]
// The stretch starts 3 s after start-up; New Game (and Pause) come at 1 s.
#include <SDL.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "main_window.h"

namespace {

struct Sample {
    long voluntary = 0;
    long involuntary = 0;
    double cpuMs = 0;
    int threads = 0;
};

Sample Take() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    Sample sample;
    sample.voluntary = usage.ru_nvcsw;
    sample.involuntary = usage.ru_nivcsw;
    sample.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                   (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    sample.threads = static_cast<int>(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    return sample;
}

}  // namespace

int main(int argc, char** argv) {
    bool pad = false;
    bool play = false;
    bool pause = false;
    int seconds = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--pad") {
            pad = true;
        } else if (arg == "--play") {
            play = true;
        } else if (arg == "--pause") {
            pause = true;
        } else {
            seconds = std::atoi(argv[i]);
        }
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir(dir.path()).mkpath("input")) return 1;
    const QString folder = dir.filePath("input");

    vorlek::ui::Surroundings surroundings;
    surroundings.scores = vorlek::ScoreFiles{(dir.path() + "/Scores.sys").toStdString(), {}, false};
    surroundings.settings = vorlek::ui::SettingsStore(dir.filePath("settings.ini"));
    // A file in the folder stands for a pad's device; the window watches it as it watches /dev/input.
    surroundings.pads = vorlek::ui::PadDevices{folder, [](const QString& f) { return !QDir(f).isEmpty(); }};
    vorlek::ui::MainWindow window(std::move(surroundings));
    window.show();

    if (pad) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return 1;
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        description.naxes = SDL_CONTROLLER_AXIS_MAX;
        description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        description.name = "virtual pad";
        if (SDL_JoystickAttachVirtualEx(&description) < 0) return 1;
        QFile device(folder + "/event0");
        if (!device.open(QIODevice::WriteOnly)) return 1;
    }
    QTimer::singleShot(1000, [&] {
        if (play || pause) window.Item(vorlek::MenuItem::NewGame).trigger();
        if (pause) window.Item(vorlek::MenuItem::Pause).trigger();
    });
    Sample start;
    QTimer::singleShot(3000, [&] {
        start = Take();
        QTimer::singleShot(seconds * 1000, [&] {
            const Sample end = Take();
            std::printf("pads %d, threads %d then %d, wakings %ld, involuntary %ld, CPU ms %.1f\n",
                        window.Pads().Connected(), start.threads, end.threads, end.voluntary - start.voluntary,
                        end.involuntary - start.involuntary, end.cpuMs - start.cpuMs);
            QCoreApplication::exit(0);
        });
    });
    return app.exec();
}
