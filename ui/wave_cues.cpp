#include "wave_cues.h"

#include <memory>

#include <QTimer>

#include "sound_player.h"

namespace vorlek::ui {
namespace {

// Cues come at every gravity step while a game runs; this long after the last
// one the game is over or silent, and the sound device is let go.
constexpr int kIdleMilliseconds = 2000;

}  // namespace

CueSink WaveCues(const QString& soundFolder) {
    auto player = std::make_shared<SoundPlayer>();
    auto idle = std::make_shared<QTimer>();
    idle->setSingleShot(true);
    idle->setInterval(kIdleMilliseconds);
    QObject::connect(idle.get(), &QTimer::timeout, [player] { player->Release(); });
    const std::string folder = soundFolder.toStdString();
    return [player, idle, folder](Cue cue) {
        switch (cue) {
            case Cue::Step: player->PlayAsync(folder + "/Down.wav"); break;
            case Cue::Landing: player->PlayAsync(folder + "/Stop.wav"); break;
            case Cue::Row: player->PlaySync(folder + "/One.wav"); break;
        }
        idle->start();
    };
}

}  // namespace vorlek::ui
