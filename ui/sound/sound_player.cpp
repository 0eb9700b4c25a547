#include "sound_player.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

#include "output.h"
#include "wave.h"

namespace vorlek {
namespace {

using Length = std::chrono::microseconds;

// A row cue whose wave has not been read yet waits this long at most for
// the player's thread to start it; the player reads the waves it is told of
// ahead of the first cue, so that in the game this is never waited for.
constexpr std::chrono::milliseconds kUnreadWaveWait = kServerAnswersWithin;
// What an opening is given in all, libpulse's bounded waits included: SDL's
// and ALSA's own attempts have no bound of their own.
constexpr std::chrono::milliseconds kOpeningWait = 3 * kServerAnswersWithin;
constexpr const char* kThreadName = "VorlekCues";
constexpr const char* kOpenerThreadName = "VorlekSoundOpen";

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

// One wave as read, and as converted for the output.
struct Cue {
    std::optional<Wave> wave;  // none when it could not be read
    FileStamp stamp;           // of the file at the last read that failed
    bool refusalSaid = false;
    PcmFormat convertedFor{0, 0};
    Samples converted;

    const Samples& For(PcmFormat format) {
        if (convertedFor != format) {
            converted = Convert(*wave, format);
            convertedFor = format;
        }
        return converted;
    }
};

// Every output is opened and closed by one thread at a time, over all
// players: SDL is not to be started and stopped on two threads at once.
std::mutex& OutputsMutex() {
    static auto* mutex = new std::mutex;  // never destroyed: an opening may outlast the program's end
    return *mutex;
}

// The session's sound server where one answers; SDL's drivers otherwise, and
// always where SDL_AUDIODRIVER names one of them. A server that is there but
// does not answer is not asked again through SDL.
OpenedOutput OpenOutput() {
    OpenedOutput server;
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) {
        server = OpenPulseOutput();
        if (server.output || server.stalled) return server;
    }
    OpenedOutput device = OpenSdlOutput();
    if (!device.output && !server.failure.empty()) device.failure = server.failure + "; " + device.failure;
    return device;
}

// Openings are made one at a time on one thread, which lives as long as the
// program: SDL, ALSA and D-Bus keep data of their own for each thread that
// calls them, which a thread that ends would leave behind.
class Opener {
  public:
    static Opener& Instance() {
        static auto* opener = new Opener;  // never destroyed: an opening may outlast the program's end
        return *opener;
    }

    // An output, waited for kOpeningWait at most; an opening that takes
    // longer is left to finish by itself, and closes what it opens.
    OpenedOutput OpenWithin() {
        auto opening = std::make_shared<Opening>();
        std::unique_lock lock(mutex_);
        waiting_.push_back(opening);
        work_.notify_one();
        if (!done_.wait_for(lock, kOpeningWait, [&] { return opening->opened.has_value(); })) {
            opening->abandoned = true;
            OpenedOutput none;
            none.failure = "the sound system did not answer within " +
                           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kOpeningWait).count()) +
                           " s";
            return none;
        }
        return std::move(*opening->opened);
    }

  private:
    struct Opening {
        std::optional<OpenedOutput> opened;
        bool abandoned = false;
    };

    Opener() {
        std::thread([this] { Run(); }).detach();
    }

    void Run() {
        pthread_setname_np(pthread_self(), kOpenerThreadName);
        std::unique_lock lock(mutex_);
        for (;;) {
            work_.wait(lock, [&] { return !waiting_.empty(); });
            const std::shared_ptr<Opening> opening = waiting_.front();
            waiting_.pop_front();
            if (opening->abandoned) continue;
            lock.unlock();
            OpenedOutput opened;
            {
                const std::lock_guard outputs(OutputsMutex());
                opened = OpenOutput();
            }
            lock.lock();
            if (opening->abandoned) {
                lock.unlock();
                const std::lock_guard outputs(OutputsMutex());
                opened.output.reset();
                lock.lock();
                continue;
            }
            opening->opened = std::move(opened);
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::deque<std::shared_ptr<Opening>> waiting_;
};

}  // namespace

// What the callers' thread and the player's thread share. The callers only
// ever wait on it for the length of a wave.
struct SoundPlayer::Shared {
    struct Command {
        enum class Kind { Prepare, Play, Rest, Release } kind;
        std::vector<std::string> paths;
        std::uint64_t ticket = 0;  // of a PlaySync; 0 for none
    };

    std::mutex mutex;
    std::condition_variable work;      // a command came, or the player went
    std::condition_variable answered;  // a PlaySync's cue started or could not, or closing
    std::deque<Command> commands;
    bool gone = false;     // the player was destroyed: the thread lets go and ends
    bool closing = false;  // the program ends: no PlaySync waits
    bool silent = false;   // no output opened: cues are not even handed over until Release
    std::uint64_t lastTicket = 0;
    std::uint64_t answeredTicket = 0;
    std::optional<SoundClock::time_point> startedAt;  // of the cue of answeredTicket; none when it did not start
    std::unordered_map<std::string, std::optional<Length>> lengths;  // of each wave read; none when refused
    // While an output is open: it, and the cues it has played, converted
    // for it, which a caller hands it itself: its Post returns at once.
    SoundOutput* open = nullptr;
    std::unordered_map<std::string, const Samples*> ready;

    // The cue started by the caller, on the open output; false when it is
    // for the player's thread.
    bool StartHere(const std::string& path) {
        if (open == nullptr) return false;
        // A cue waiting for the player's thread would cut this one.
        if (std::any_of(commands.begin(), commands.end(),
                        [](const Command& queued) { return queued.kind == Command::Kind::Play; }))
            return false;
        const auto cue = ready.find(path);
        return cue != ready.end() && open->Post(*cue->second);
    }

    void Post(Command command) {
        // What is let go of is let go of before any later cue.
        if (command.kind == Command::Kind::Rest || command.kind == Command::Kind::Release) {
            open = nullptr;
            ready.clear();
        }
        if (command.kind == Command::Kind::Release) silent = false;
        // A cue that is known to play replaces any still waiting to start: it
        // would only have cut them. One that may not play leaves them.
        if (command.kind == Command::Kind::Play) {
            const auto known = lengths.find(command.paths.front());
            if (known != lengths.end() && known->second)
                std::erase_if(commands, [](const Command& queued) { return queued.kind == Command::Kind::Play; });
        }
        commands.push_back(std::move(command));
        work.notify_one();
    }
};

namespace {

// The player's thread: everything that touches a file, a server or a device.
class Worker {
  public:
    explicit Worker(std::shared_ptr<SoundPlayer::Shared> shared) : shared_(std::move(shared)) {}
    void Run();

  private:
    using Command = SoundPlayer::Shared::Command;

    Cue* Load(const std::string& path);
    bool Open();
    void Play(const std::string& path, std::uint64_t ticket);
    void Answer(std::uint64_t ticket, std::optional<SoundClock::time_point> started);
    void Close();
    void SayNoSound(const std::string& why);

    std::shared_ptr<SoundPlayer::Shared> shared_;
    std::unordered_map<std::string, Cue> cues_;
    std::unique_ptr<SoundOutput> output_;
    // Where there is no output, nothing is tried again (nor left running to
    // watch for one) until Release, which the window calls when the player
    // turns sound off, and so before it is turned on again.
    bool openFailed_ = false;
    bool failureSaid_ = false;
};

void Worker::Run() {
    pthread_setname_np(pthread_self(), kThreadName);
    for (;;) {
        Command command;
        {
            std::unique_lock lock(shared_->mutex);
            // Asleep while no cue comes: nothing here wakes by itself.
            shared_->work.wait(lock, [&] { return shared_->gone || !shared_->commands.empty(); });
            if (shared_->gone) break;
            command = std::move(shared_->commands.front());
            shared_->commands.pop_front();
        }
        switch (command.kind) {
            case Command::Kind::Prepare:
                for (const std::string& path : command.paths) Load(path);
                // What it opened costs nothing from here on.
                if (Open()) Close();
                break;
            case Command::Kind::Play: Play(command.paths.front(), command.ticket); break;
            case Command::Kind::Rest: Close(); break;
            case Command::Kind::Release: {
                Close();
                openFailed_ = false;
                const std::lock_guard lock(shared_->mutex);
                shared_->silent = false;  // also where an opening failed after Release was asked
                break;
            }
        }
    }
    Close();
}

void Worker::Close() {
    if (!output_) return;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->open = nullptr;
        shared_->ready.clear();
    }
    const std::lock_guard outputs(OutputsMutex());
    output_.reset();
}

void Worker::SayNoSound(const std::string& why) {
    if (failureSaid_) return;
    failureSaid_ = true;
    std::fprintf(stderr, "vorlek: no sound: %s\n", why.c_str());
}

bool Worker::Open() {
    if (output_ && !output_->Works()) Close();  // lost: looked for once more
    if (output_) return true;
    if (openFailed_) return false;
    OpenedOutput opened = Opener::Instance().OpenWithin();
    if (!opened.output) {
        openFailed_ = true;
        {
            // Nothing wakes this thread for a cue from here on.
            const std::lock_guard lock(shared_->mutex);
            shared_->silent = true;
        }
        SayNoSound(opened.failure);
        return false;
    }
    output_ = std::move(opened.output);
    return true;
}

// The cue for path, read at its first use; null when it cannot be played. A
// file that failed is read again only after it has changed on disk, so a
// missing or refused file costs one status look-up per cue, and one that
// appears later is still taken. A refused file is said once, with the reason;
// a missing one is not (the game's sound folder may be left out).
Cue* Worker::Load(const std::string& path) {
    auto [entry, firstTime] = cues_.try_emplace(path);
    Cue& cue = entry->second;
    if (cue.wave) return &cue;
    const FileStamp stamp = StampOf(path);
    if (!firstTime && stamp == cue.stamp) return nullptr;
    cue.stamp = stamp;
    std::optional<Length> length;
    if (stamp.exists) {
        Result<Wave> wave = ReadWave(path);
        if (wave) {
            length = wave->Length();
            cue.wave = std::move(*wave);
            cue.convertedFor = {0, 0};
        } else if (!cue.refusalSaid) {
            cue.refusalSaid = true;
            std::fprintf(stderr, "vorlek: %s is not played: %s\n", path.c_str(), wave.Reason().c_str());
        }
    }
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->lengths[path] = length;
    }
    return cue.wave ? &cue : nullptr;
}

void Worker::Play(const std::string& path, std::uint64_t ticket) {
    Cue* cue = Load(path);
    const Samples* samples = cue != nullptr && Open() ? &cue->For(output_->Format()) : nullptr;
    const bool started = samples != nullptr && output_->Start(*samples);
    if (started) {
        const std::lock_guard lock(shared_->mutex);
        shared_->open = output_.get();
        shared_->ready[path] = samples;
    }
    Answer(ticket, started ? std::optional(SoundClock::now()) : std::nullopt);
}

void Worker::Answer(std::uint64_t ticket, std::optional<SoundClock::time_point> started) {
    if (ticket == 0) return;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->answeredTicket = ticket;
        shared_->startedAt = started;
    }
    shared_->answered.notify_all();
}

}  // namespace

SoundPlayer::SoundPlayer() : shared_(std::make_shared<Shared>()) {
    std::thread([shared = shared_] { Worker(shared).Run(); }).detach();
}

SoundPlayer::~SoundPlayer() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->gone = true;
        shared_->closing = true;
    }
    shared_->work.notify_all();
    shared_->answered.notify_all();
}

void SoundPlayer::Prepare(const std::vector<std::string>& paths) {
    const std::lock_guard lock(shared_->mutex);
    shared_->Post({Shared::Command::Kind::Prepare, paths, 0});
}

void SoundPlayer::PlayAsync(const std::string& path) {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->silent || shared_->StartHere(path)) return;
    shared_->Post({Shared::Command::Kind::Play, {path}, 0});
}

void SoundPlayer::PlaySync(const std::string& path) {
    const SoundClock::time_point called = SoundClock::now();
    std::unique_lock lock(shared_->mutex);
    if (shared_->closing || shared_->silent) return;
    if (shared_->StartHere(path)) {
        const std::optional<Length> length = shared_->lengths[path];
        if (length) shared_->answered.wait_until(lock, called + *length, [&] { return shared_->closing; });
        return;
    }
    const std::uint64_t ticket = ++shared_->lastTicket;
    shared_->Post({Shared::Command::Kind::Play, {path}, ticket});
    const auto known = shared_->lengths.find(path);
    if (known != shared_->lengths.end() && !known->second) return;  // refused: plays nothing, holds nothing
    const SoundClock::time_point startBy =
        called + (known != shared_->lengths.end() ? std::chrono::duration_cast<SoundClock::duration>(*known->second)
                                                  : std::chrono::duration_cast<SoundClock::duration>(kUnreadWaveWait));
    const bool answered = shared_->answered.wait_until(
        lock, startBy, [&] { return shared_->closing || shared_->answeredTicket >= ticket; });
    if (!answered || shared_->closing || !shared_->startedAt) return;
    const std::optional<Length> length = shared_->lengths[path];
    if (!length) return;
    shared_->answered.wait_until(lock, *shared_->startedAt + *length, [&] { return shared_->closing; });
}

void SoundPlayer::Rest() {
    const std::lock_guard lock(shared_->mutex);
    shared_->Post({Shared::Command::Kind::Rest, {}, 0});
}

void SoundPlayer::Release() {
    const std::lock_guard lock(shared_->mutex);
    shared_->Post({Shared::Command::Kind::Release, {}, 0});
}

void SoundPlayer::Close() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->closing = true;
    }
    shared_->answered.notify_all();
}

}  // namespace vorlek
