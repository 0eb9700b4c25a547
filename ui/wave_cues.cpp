#include "wave_cues.h"

#include <memory>

#include "sound_player.h"

namespace vorlek::ui {

CueSink WaveCues(const QString& programFolder) {
    auto player = std::make_shared<SoundPlayer>();
    const std::string folder = programFolder.toStdString();
    return [player, folder](Cue cue) {
        switch (cue) {
            case Cue::Step: player->PlayAsync(folder + "/sound/Down.wav"); break;
            case Cue::Landing: player->PlayAsync(folder + "/sound/Stop.wav"); break;
            case Cue::Row: player->PlaySync(folder + "/sound/One.wav"); break;
        }
    };
}

}  // namespace vorlek::ui
