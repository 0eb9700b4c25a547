// The sound layer against SDL's disk audio driver, which writes what the device
// plays to a file in real time. The player asks for signed samples, whose
// silence is zero bytes, so any other byte in that file is sound.
#include "sound_player.h"

#include "sound_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vorlek {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

// Every play goes through the conversion: the tones are not at the output's rate.
constexpr std::uint32_t kToneRate = 44100;

void WriteTone(const fs::path& path, int milliseconds, double amplitude = 12000) {
    sound_test::WriteTone(path, milliseconds, kToneRate, amplitude);
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

Millis Elapsed(const std::function<void()>& call) {
    const auto start = Clock::now();
    call();
    return Clock::now() - start;
}

// Reads what the disk driver writes into a named pipe, which survives the
// device's closing and opening again, and counts the bytes.
class PipeReader {
  public:
    explicit PipeReader(const fs::path& pipe) {
        if (mkfifo(pipe.c_str(), 0600) != 0) return;
        // Open for reading and writing: the pipe never ends, and every opening of the device finds a reader.
        fd_ = open(pipe.c_str(), O_RDWR | O_CLOEXEC);
        thread_ = std::thread([this] { Read(); });
    }
    ~PipeReader() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
    }
    bool Ready() const { return fd_ >= 0; }
    std::uint64_t Total() const { return total_; }
    std::uint64_t Sound() const { return sound_; }

  private:
    void Read() {
        char buffer[1 << 16];
        while (!stop_) {
            pollfd ready{fd_, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) continue;
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            if (got <= 0) continue;
            sound_ += static_cast<std::uint64_t>(std::count_if(buffer, buffer + got, [](char b) { return b != 0; }));
            total_ += static_cast<std::uint64_t>(got);
        }
    }

    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> total_{0};
    std::atomic<std::uint64_t> sound_{0};
    std::thread thread_;
};

class SoundPlayerTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vorlek-sound-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        output_ = dir_ / "played.raw";
        reader_ = std::make_unique<PipeReader>(output_);
        ASSERT_TRUE(reader_->Ready());
        UseDriver("disk", output_);
        unsetenv("SDL_DISKAUDIODELAY");  // the driver then keeps pace with real time
    }

    void TearDown() override {
        reader_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Read when the player's device is opened.
    static void UseDriver(const std::string& driver, const fs::path& file) {
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }

    std::string Tone(const std::string& name, int milliseconds) const {
        WriteTone(dir_ / name, milliseconds);
        return (dir_ / name).string();
    }

    // Non-zero bytes the device has played so far. The driver writes through a
    // file buffer, which it empties when the device closes or when more is
    // written: a cue of silence pushes out what was played before it (and
    // replaces a cue still sounding). The reader is then let catch up.
    std::size_t SoundBytes(SoundPlayer& player) {
        if (silence_.empty()) {
            WriteTone(dir_ / "silence.wav", 150, 0);
            silence_ = (dir_ / "silence.wav").string();
        }
        player.PlaySync(silence_);
        return SettledSound();
    }

    // Non-zero bytes read once the reader has seen nothing new for a while.
    std::size_t SettledSound() const {
        std::uint64_t seen = reader_->Total();
        auto still = Clock::now();
        for (const auto giveUp = Clock::now() + 3s; Clock::now() < giveUp && Clock::now() - still < 150ms;) {
            std::this_thread::sleep_for(5ms);
            if (reader_->Total() != seen) {
                seen = reader_->Total();
                still = Clock::now();
            }
        }
        return reader_->Sound();
    }

    fs::path dir_;
    fs::path output_;
    std::string silence_;
    std::unique_ptr<PipeReader> reader_;
};

using sound_test::WaitUntil;

constexpr double kBytesPerMillisecond = 48000 * 2 * 2 / 1000.0;  // what the device plays

// How often the device's thread has gone to sleep and been woken, by its
// name; -1 while there is no such thread.
// The file of SDL's audio thread in /proc/self/task, empty where there is none.
fs::path AudioThread() {
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDLAudio", 0) == 0) return task.path();
    }
    return {};
}

long AudioThreadSwitches() {
    const fs::path thread = AudioThread();
    if (thread.empty()) return -1;
    std::ifstream status(thread / "status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    return -1;
}

// Whether SDL's audio thread is blocked waiting on a futex, as it is in the
// callback's wait for a cue (between buffers it sleeps on a timer instead).
bool AudioThreadWaitsForACue() {
    const fs::path thread = AudioThread();
    if (thread.empty()) return false;
    std::ifstream syscall(thread / "syscall");
    long number = -1;
    return static_cast<bool>(syscall >> number) && number == SYS_futex;
}

TEST_F(SoundPlayerTest, EachCueSoundsWholeAndOnce) {
    const std::string shortTone = Tone("short.wav", 50);
    const std::string longTone = Tone("long.wav", 200);
    SoundPlayer player;

    player.PlaySync(shortTone);
    const std::size_t shortSound = SoundBytes(player);
    ASSERT_GT(shortSound, 0u);

    // Four times the length gives four times the sound, whichever the call.
    player.PlaySync(longTone);
    const std::size_t afterSync = SoundBytes(player);
    EXPECT_NEAR(static_cast<double>(afterSync - shortSound) / static_cast<double>(shortSound), 4.0, 0.5);

    player.PlayAsync(longTone);
    // The next cue would replace the tone: it goes once the tone has sounded whole.
    static_cast<void>(WaitUntil([&] { return 8 * (reader_->Sound() - afterSync) >= 7 * 4 * shortSound; }));
    const std::size_t afterAsync = SoundBytes(player);
    EXPECT_NEAR(static_cast<double>(afterAsync - afterSync) / static_cast<double>(shortSound), 4.0, 0.5);
}

TEST_F(SoundPlayerTest, SyncCallReturnsOnlyWhenTheSoundHasEnded) {
    SoundPlayer player;
    for (const int length : {50, 200}) {
        const std::string tone = Tone("tone" + std::to_string(length) + ".wav", length);
        EXPECT_GE(Elapsed([&] { player.PlaySync(tone); }).count(), 0.9 * length) << length << " ms tone";
    }
}

TEST_F(SoundPlayerTest, AsyncCallReturnsWhileTheSoundGoesOn) {
    // A call that waited for the tone would take all its 2 s; the library is
    // loaded and the device opened first, so that the call's time is its own
    // and not what loading costs on a busy machine.
    const std::string tone = Tone("tone.wav", 2000);
    SoundPlayer player;
    player.Prepare();
    EXPECT_LT(Elapsed([&] { player.PlayAsync(tone); }).count(), 1000);
    EXPECT_TRUE(WaitUntil([&] { return reader_->Sound() > 0; })) << "the tone never reached the device";
    EXPECT_GT(SoundBytes(player), 0u);
}

TEST_F(SoundPlayerTest, NewCueCutsTheOneSounding) {
    const std::string longTone = Tone("long.wav", 1000);
    const std::string shortTone = Tone("short.wav", 50);
    SoundPlayer player;

    const auto start = Clock::now();
    player.PlayAsync(longTone);
    // Cut once the long tone has sounded: its first bytes have come out.
    ASSERT_TRUE(WaitUntil([&] { return reader_->Sound() > 0; })) << "the long tone never reached the device";
    player.PlaySync(shortTone);
    // Had the long tone been left in the queue, the short one would end after it.
    EXPECT_LT(Millis(Clock::now() - start).count(), 1000);

    // Time on purpose: a long tone left sounding would play on meanwhile, and
    // the longer a busy machine makes it, the more it would give.
    std::this_thread::sleep_for(300ms);
    player.Release();  // what was played is written out once the device has closed
    // A little of the long tone and 50 ms of the short one, a buffer at most
    // more: far from the 400 ms a long tone left sounding would have given.
    EXPECT_LT(static_cast<double>(SoundBytes(player)), 220 * kBytesPerMillisecond);
}

TEST_F(SoundPlayerTest, UnplayableFilePlaysNothingAndLeavesTheSoundingCue) {
    WriteText(dir_ / "broken.wav", "RIFF\x24\x00\x00\x00WAVEfmt not a wave at all");
    WriteText(dir_ / "empty.wav", "");
    const std::vector<std::string> unplayable = {
        (dir_ / "missing.wav").string(),
        (dir_ / "no-such-folder" / "Down.wav").string(),
        (dir_ / "broken.wav").string(),
        (dir_ / "empty.wav").string(),
        dir_.string(),
    };
    const std::string tone = Tone("tone.wav", 1000);
    SoundPlayer player;

    for (const std::string& path : unplayable) {
        player.PlayAsync(path);
        player.PlaySync(path);
    }
    EXPECT_EQ(SoundBytes(player), 0u);

    player.PlayAsync(tone);
    for (const std::string& path : unplayable) {
        // Well before the tone would end: no call waits on a sound it did not start.
        EXPECT_LT(Elapsed([&] { player.PlaySync(path); }).count(), 500) << path;
        player.PlayAsync(path);
    }
    // The tone goes on past 300 ms of sound, however slowly the device is fed.
    EXPECT_TRUE(WaitUntil([&] { return static_cast<double>(reader_->Sound()) > 300 * kBytesPerMillisecond; }))
        << "the tone was stopped";
    player.Release();  // what was played is written out once the device has closed
    EXPECT_GT(static_cast<double>(SoundBytes(player)), 300 * kBytesPerMillisecond) << "the tone was stopped";
}

TEST_F(SoundPlayerTest, FileThatCouldNotBeLoadedIsTakenOnceItChanges) {
    const fs::path path = dir_ / "late.wav";
    SoundPlayer player;

    player.PlaySync(path.string());
    WriteText(path, "RIFF but nothing a wave needs");
    player.PlaySync(path.string());
    EXPECT_EQ(SoundBytes(player), 0u);

    // Read again at the next cue; from then on the row cue waits for it.
    WriteTone(path, 100);
    EXPECT_TRUE(WaitUntil([&] { return Elapsed([&] { player.PlaySync(path.string()); }).count() >= 90; }));
    EXPECT_GT(SoundBytes(player), 0u);
}

struct BrokenDevice {
    const char* name;
    const char* driver;
    const char* file;  // where the disk driver is told to write, below the test's folder unless absolute
    bool opens;        // the device opens, and fails only once it plays
};

void PrintTo(const BrokenDevice& device, std::ostream* out) { *out << device.name; }

class SoundPlayerWithoutDeviceTest : public SoundPlayerTest, public testing::WithParamInterface<BrokenDevice> {};

// Where no device opens, the row cue does not wait at all; one that fails
// once it plays holds the game no longer than the wave's own length.
TEST_P(SoundPlayerWithoutDeviceTest, NoCallWaitsLongerThanTheWave) {
    const BrokenDevice& device = GetParam();
    const fs::path file = fs::path(device.file).is_absolute() ? fs::path(device.file) : dir_ / device.file;
    UseDriver(device.driver, file);
    const std::string tone = Tone("tone.wav", 2000);

    SoundPlayer player;
    player.PlayAsync(tone);
    EXPECT_LT(Elapsed([&] { player.PlaySync(tone); }).count(), device.opens ? 3000 : 1000);
    player.PlayAsync(tone);
}

INSTANTIATE_TEST_SUITE_P(Devices, SoundPlayerWithoutDeviceTest,
                         testing::Values(BrokenDevice{"UnknownDriver", "no-such-driver", "played.raw", false},
                                         BrokenDevice{"DeviceThatCannotOpen", "disk", "no-such-folder/played.raw", false},
                                         BrokenDevice{"DeviceThatFailsWhilePlaying", "disk", "/dev/full", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where ALSA finds no card it has its own say on standard error; the player
// is allowed one line. With a card the device opens and nothing is said.
TEST_F(SoundPlayerTest, SaysAtMostOneLineWhenThereIsNoSound) {
    const std::string tone = Tone("tone.wav", 50);
    const std::string missing = (dir_ / "missing.wav").string();
    for (const char* driver : {"alsa", "no-such-driver"}) {
        UseDriver(driver, output_);
        const sound_test::StderrToFile captured(dir_ / (std::string(driver) + ".txt"));
        SoundPlayer player;
        player.PlayAsync(missing);
        player.PlaySync(tone);
        player.PlaySync(missing);
        const bool failed = WaitUntil([&] { return !captured.Text().empty(); });
        player.Release();  // the next cue tries the device again, silently
        player.PlaySync(tone);
        player.PlayAsync(tone);
        player.Prepare({tone});
        player.PlaySync(tone);
        const std::string said = captured.Text();
        EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << driver << ":\n" << said;
        if (std::string(driver) == "no-such-driver") {
            EXPECT_TRUE(failed) << "nothing said of the missing driver";
        }
    }
}

// The threads of SDL's that run, by their names.
std::string SdlThreads() {
    std::string names;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDL", 0) == 0) names += name + " ";
    }
    return names;
}

// SDL's ALSA driver starts a thread that looks for new cards ten times a
// second; where no device opens, it must not stay behind, nor come back at
// later cues.
TEST_F(SoundPlayerTest, NothingKeepsRunningWhereThereIsNoDevice) {
    UseDriver("alsa", output_);
    const std::string tone = Tone("tone.wav", 50);
    SoundPlayer player;
    player.PlaySync(tone);
    if (AudioThreadSwitches() >= 0) GTEST_SKIP() << "this machine has a sound card that ALSA opens";
    player.PlayAsync(tone);
    EXPECT_TRUE(WaitUntil([&] { return SdlThreads().empty(); })) << SdlThreads();
}

TEST_F(SoundPlayerTest, TheDeviceSleepsWhileNoCueSounds) {
    const std::string tone = Tone("tone.wav", 100);
    SoundPlayer player;
    player.PlaySync(tone);
    ASSERT_GE(AudioThreadSwitches(), 0) << "the device plays on a thread of its own";
    // The device's thread finishes the cue in its own time, later on a busy machine.
    ASSERT_TRUE(WaitUntil(AudioThreadWaitsForACue)) << "the device's thread never waited for a cue";
    const long afterCue = AudioThreadSwitches();
    // What is tested is a stretch with no cue: the thread must not wake in it.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(AudioThreadSwitches(), afterCue) << "the device's thread woke with no cue to sound";
    player.PlaySync(tone);
    EXPECT_GT(AudioThreadSwitches(), afterCue) << "a cue wakes it";
    EXPECT_GT(SoundBytes(player), 0u);
}

TEST_F(SoundPlayerTest, AReleasedDeviceOpensAgainAtTheNextCue) {
    SoundPlayer player;
    player.PlaySync(Tone("first.wav", 50));
    const std::size_t afterFirst = SoundBytes(player);
    ASSERT_GT(afterFirst, 0u);
    player.Release();
    const std::string second = Tone("second.wav", 200);
    EXPECT_GE(Elapsed([&] { player.PlaySync(second); }).count(), 180);
}

// A wave file's header and data: declared says how many data bytes the
// header claims, which a cut file does not hold.
void WriteWave(const fs::path& path, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits,
               std::uint32_t dataBytes, std::uint32_t declared) {
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    sound_test::PutLittleEndian(out, 36 + declared, 4);
    out.write("WAVEfmt ", 8);
    sound_test::PutLittleEndian(out, 16, 4);
    sound_test::PutLittleEndian(out, 1, 2);
    sound_test::PutLittleEndian(out, channels, 2);
    sound_test::PutLittleEndian(out, rate, 4);
    sound_test::PutLittleEndian(out, rate * channels * bits / 8, 4);
    sound_test::PutLittleEndian(out, channels * bits / 8, 2);
    sound_test::PutLittleEndian(out, bits, 2);
    out.write("data", 4);
    sound_test::PutLittleEndian(out, declared, 4);
    const std::string data(dataBytes, static_cast<char>(bits == 8 ? 0x90 : 0x10));
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

struct RefusedWave {
    const char* name;
    std::uint32_t channels, rate, bits, dataBytes, declared;
    const char* reason;  // what the line said says of it, in part
};

void PrintTo(const RefusedWave& wave, std::ostream* out) { *out << wave.name; }

class RefusedWaveTest : public SoundPlayerTest, public testing::WithParamInterface<RefusedWave> {};

// Said once with the file's name and the reason, however often it is asked
// for, and read again when it changes; the row cue does not wait for it,
// where the lengths its header gives would hold the game for minutes.
TEST_P(RefusedWaveTest, IsNamedOnceAndHoldsNothing) {
    const RefusedWave& wave = GetParam();
    const fs::path path = dir_ / (std::string(wave.name) + ".wav");
    WriteWave(path, wave.channels, wave.rate, wave.bits, wave.dataBytes, wave.declared);
    const std::string tone = Tone("tone.wav", 50);
    const sound_test::StderrToFile said(dir_ / "said.txt");
    SoundPlayer player;
    for (int round = 0; round < 2; ++round) {
        EXPECT_LT(Elapsed([&] { player.PlaySync(path.string()); }).count(), 5000) << "round " << round;
        player.PlayAsync(path.string());
        // Written again, later: the player reads it again.
        const auto written = fs::last_write_time(path);
        WriteWave(path, wave.channels, wave.rate, wave.bits, wave.dataBytes, wave.declared);
        fs::last_write_time(path, written + 1s);
        player.Prepare({path.string()});
    }
    // The tone is played after all that came before it.
    player.PlaySync(tone);
    ASSERT_TRUE(WaitUntil([&] { return reader_->Sound() > 0; })) << "the tone after the refused wave never sounded";
    std::istringstream lines(said.Text());
    int naming = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(path.string()) == std::string::npos) continue;
        ++naming;
        EXPECT_NE(line.find(wave.reason), std::string::npos) << line;
    }
    EXPECT_EQ(naming, 1) << said.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Waves, RefusedWaveTest,
    testing::Values(RefusedWave{"OneHertz", 1, 1, 8, 600, 600, "rate of 1 Hz"},
                    RefusedWave{"OneMegahertz", 2, 1000000, 16, 40000, 40000, "rate of 1000000 Hz"},
                    RefusedWave{"NoChannels", 0, 22050, 16, 4000, 4000, "0 channels"},
                    RefusedWave{"TwentyFourBits", 1, 22050, 24, 6000, 6000, "24 bits"},
                    RefusedWave{"TenMinutes", 1, 8000, 8, 8000 * 600, 8000 * 600, "larger than"},
                    RefusedWave{"Truncated", 1, 22050, 16, 4000, 400000, "cut short"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundPlayerTest, LeavesInterruptAndTerminateToTheProgram) {
    SoundPlayer player;
    player.PlayAsync(Tone("tone.wav", 50));
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
    }
}

}  // namespace
}  // namespace vorlek
