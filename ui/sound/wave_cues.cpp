#include "wave_cues.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QTimer>

#include "sound_player.h"

namespace vorlek::ui {

namespace {

// The waves are read and the sound server or device looked for this long
// after the program starts: out of the way of the first frame, and before
// the first cue of a game, whose first step comes half a second after New Game.
constexpr int kPrepareAfterMilliseconds = 250;
// Cues that pause this long (the game paused or over) give back the stream
// or device; at play the slowest steps come every half second.
constexpr int kRestAfterMilliseconds = 5000;

// The cues of one event, of which only the last one that does not wait sounds:
// in a landing step the step cue replaces the landing cue at once. It is
// started once the event has been handled, so that it sounds from its first
// sample instead of waiting for the device's next buffer. The window says
// when, so that a cue costs no call posted to its event loop.
struct CueQueue {
    SoundPlayer player;
    std::string folder;
    std::string waiting;  // the wave to start when the event is done; empty for none
    bool on = true;
    QTimer rest;

    void Play(Cue cue) {
        rest.start();
        const std::string wave = folder + "/" + std::string(WaveFile(cue));
        if (!HoldsTheGame(cue)) {
            waiting = wave;
            return;
        }
        waiting.clear();
        player.PlaySync(wave);
    }

    void EventHandled() {
        if (!waiting.empty()) player.PlayAsync(std::exchange(waiting, {}));
    }

    // Sound off holds nothing open; turned on again, the next cue looks for
    // the server or device anew.
    void Choose(bool chosen) {
        if (chosen == on) return;
        on = chosen;
        if (on) return;
        waiting.clear();
        rest.stop();
        player.Release();
    }
};

}  // namespace

WaveCues WaveCuesIn(const QString& soundFolder) {
    auto queue = std::make_shared<CueQueue>();
    queue->folder = soundFolder.toStdString();
    queue->rest.setSingleShot(true);
    queue->rest.setInterval(kRestAfterMilliseconds);
    QObject::connect(&queue->rest, &QTimer::timeout, [self = std::weak_ptr(queue)] {
        if (const auto resting = self.lock()) resting->player.Rest();
    });
    QTimer::singleShot(kPrepareAfterMilliseconds, QCoreApplication::instance(), [self = std::weak_ptr(queue)] {
        const auto prepared = self.lock();
        if (!prepared || !prepared->on) return;
        std::vector<std::string> waves;
        for (std::size_t cue = 0; cue < kCueCount; ++cue)
            waves.push_back(prepared->folder + "/" + std::string(WaveFile(static_cast<Cue>(cue))));
        prepared->player.Prepare(waves);
    });
    return {[queue](Cue cue) { queue->Play(cue); }, [queue] { queue->EventHandled(); },
            [queue](bool on) { queue->Choose(on); }, [queue] { queue->player.Close(); }};
}

}  // namespace vorlek::ui
