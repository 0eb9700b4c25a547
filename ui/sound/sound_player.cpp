#include "sound_player.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "output.h"
#include "wave.h"

namespace vorlek {
namespace {

// A synchronous cue waits this much longer than its own length at most, so
// that an output which stops playing cannot hold the game for good.
constexpr std::chrono::milliseconds kStallAllowance{1000};

// What a failed load is remembered by: it is tried again only once this has changed.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};

    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path) {
    std::error_code error;
    FileStamp stamp;
    stamp.exists = std::filesystem::is_regular_file(path, error);
    if (!stamp.exists) return stamp;
    stamp.size = std::filesystem::file_size(path, error);
    stamp.written = std::filesystem::last_write_time(path, error);
    return stamp;
}

// One wave, in the output's format; empty when it could not be loaded.
struct Cue {
    bool loaded = false;
    Samples samples;
    FileStamp stamp;  // of the file at the last load that failed
};

// The session's sound server where one answers; SDL's drivers otherwise, and
// always where SDL_AUDIODRIVER names one of them.
std::unique_ptr<SoundOutput> OpenOutput(std::string& failure) {
    std::string serverFailure;
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) {
        if (auto server = OpenPulseOutput(serverFailure)) return server;
    }
    std::unique_ptr<SoundOutput> device = OpenSdlOutput(failure);
    if (!device && !serverFailure.empty()) failure = serverFailure + "; " + failure;
    return device;
}

}  // namespace

// The output is looked for once: where there is none, nothing is tried again
// (nor left running to watch for one) until Release, which the window calls
// when the player turns sound off, and so before it is turned on again.
struct SoundPlayer::Impl {
    PcmFormat format{};  // of the cues loaded
    std::unordered_map<std::string, Cue> cues;
    // Declared after the cues, so destroyed before them: a device's thread
    // reads the samples of the cue sounding until its output is closed.
    std::unique_ptr<SoundOutput> output;
    bool openFailed = false;
    bool failureSaid = false;

    bool Open();
    void SayNoSound(const std::string& why);
    const Cue* Find(const std::string& path);
    std::uint64_t Start(const std::string& path, const Cue*& cue);  // the cue's number; 0 when nothing was started
};

bool SoundPlayer::Impl::Open() {
    if (output && !output->Works()) output.reset();  // lost: looked for once more
    if (output) return true;
    if (openFailed) return false;
    std::string failure;
    output = OpenOutput(failure);
    if (!output) {
        openFailed = true;
        SayNoSound(failure);
        return false;
    }
    // The waves were converted for another format; this one needs them again.
    if (output->Format() != format) {
        cues.clear();
        format = output->Format();
    }
    return true;
}

void SoundPlayer::Impl::SayNoSound(const std::string& why) {
    if (failureSaid) return;
    failureSaid = true;
    std::fprintf(stderr, "vorlek: no sound: %s\n", why.c_str());
}

// The cue for path, loaded on first use; null when it cannot be played. A file
// that failed is tried again only after it has changed on disk, so a missing or
// broken file costs one status look-up per cue, and one that appears later is
// still picked up.
const Cue* SoundPlayer::Impl::Find(const std::string& path) {
    auto [entry, firstTime] = cues.try_emplace(path);
    Cue& cue = entry->second;
    if (cue.loaded) return &cue;
    const FileStamp stamp = StampOf(path);
    if (!firstTime && stamp == cue.stamp) return nullptr;
    cue.stamp = stamp;
    std::optional<Samples> samples = stamp.exists ? ReadWave(path, format) : std::nullopt;
    cue.loaded = samples.has_value();
    if (cue.loaded) cue.samples = std::move(*samples);
    return cue.loaded ? &cue : nullptr;
}

std::uint64_t SoundPlayer::Impl::Start(const std::string& path, const Cue*& cue) {
    // A file that could not be played and has not changed needs no output.
    if (const auto known = cues.find(path); known != cues.end() && !known->second.loaded &&
                                            StampOf(path) == known->second.stamp)
        return 0;
    if (!Open()) return 0;
    cue = Find(path);
    return cue == nullptr ? 0 : output->Start(cue->samples);
}

SoundPlayer::SoundPlayer() : impl_(std::make_unique<Impl>()) {}

SoundPlayer::~SoundPlayer() = default;

// Loads the libraries and finds out whether there is any sound, and says so
// once if not; what it opened costs nothing from here on.
void SoundPlayer::Prepare() {
    if (impl_->Open()) impl_->output.reset();
}

void SoundPlayer::PlayAsync(const std::string& path) {
    const Cue* cue = nullptr;
    impl_->Start(path, cue);
}

// Returns once the cue has sounded, or early when the output stops or goes.
void SoundPlayer::PlaySync(const std::string& path) {
    const Cue* cue = nullptr;
    const std::uint64_t number = impl_->Start(path, cue);
    if (number == 0) return;
    const auto length = impl_->format.Length(cue->samples.size() * sizeof(std::int16_t));
    impl_->output->Await(number, SoundClock::now() + length + kStallAllowance);
}

void SoundPlayer::Rest() { impl_->output.reset(); }

void SoundPlayer::Release() {
    impl_->output.reset();
    impl_->openFailed = false;
}

}  // namespace vorlek
