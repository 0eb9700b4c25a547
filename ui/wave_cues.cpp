#include "wave_cues.h"

#include <memory>
#include <string>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include "sound_player.h"

namespace vorlek::ui {

namespace {

// The cues of one event, of which only the last one that does not wait sounds:
// in a landing step the step cue replaces the landing cue at once. It is
// started once the event has been handled, so that it sounds from its first
// sample instead of waiting for the device's next buffer.
struct CueQueue : std::enable_shared_from_this<CueQueue> {
    SoundPlayer player;
    std::string folder;
    std::string waiting;  // the wave to start when the event is done; empty for none

    void Play(Cue cue) {
        const std::string wave = folder + "/" + std::string(WaveFile(cue));
        if (!HoldsTheGame(cue)) return Later(wave);
        waiting.clear();
        player.PlaySync(wave);
    }

    void Later(const std::string& wave) {
        const bool posted = !waiting.empty();
        waiting = wave;
        if (posted) return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self = weak_from_this()] {
                const auto queue = self.lock();  // gone with its window: nothing to play
                if (queue && !queue->waiting.empty()) queue->player.PlayAsync(std::exchange(queue->waiting, {}));
            },
            Qt::QueuedConnection);
    }
};

}  // namespace

// The sound system is loaded and its device opened this long after the
// program starts: out of the way of the first frame, and before the first cue
// of a game, whose first step comes half a second after New Game.
constexpr int kPrepareAfterMilliseconds = 250;

CueSink WaveCues(const QString& soundFolder) {
    auto queue = std::make_shared<CueQueue>();
    queue->folder = soundFolder.toStdString();
    QTimer::singleShot(kPrepareAfterMilliseconds, QCoreApplication::instance(), [self = std::weak_ptr(queue)] {
        if (const auto prepared = self.lock()) prepared->player.Prepare();
    });
    return [queue](Cue cue) { queue->Play(cue); };
}

}  // namespace vorlek::ui
