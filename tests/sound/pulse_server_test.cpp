// The player against a real PulseAudio server with a null sink, started here
// from the system's package in a folder of the test's own; the sink's monitor
// tells what reached the sink. Skipped, with the reason, where no server can
// be started.
#include "sound_player.h"

#include "sound_test_support.h"
#include "temp_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vorlek {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kSink = "vorlek_test";

using sound_test::WaitUntil;

// Counts the samples that are not silence at the sink's monitor.
class MonitorReader {
  public:
    explicit MonitorReader(const std::string& server) {
        const pa_sample_spec samples{PA_SAMPLE_S16LE, 48000, 1};
        const pa_buffer_attr attributes{static_cast<std::uint32_t>(-1), 0, 0, 0, 960};  // reads of 10 ms
        int error = 0;
        const std::string monitor = std::string(kSink) + ".monitor";
        simple_ = pa_simple_new(server.c_str(), "vorlek-test-monitor", PA_STREAM_RECORD, monitor.c_str(), "monitor",
                                &samples, nullptr, &attributes, &error);
        if (simple_ == nullptr) failure_ = pa_strerror(error);
        else thread_ = std::thread([this] { Read(); });
    }
    ~MonitorReader() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (simple_ != nullptr) pa_simple_free(simple_);
    }
    const std::string& Failure() const { return failure_; }
    std::uint64_t Sound() const { return sound_; }

  private:
    void Read() {
        std::array<std::int16_t, 480> block{};
        int error = 0;
        while (!stop_ && pa_simple_read(simple_, block.data(), sizeof block, &error) == 0)
            sound_ += static_cast<std::uint64_t>(
                std::count_if(block.begin(), block.end(), [](std::int16_t sample) { return std::abs(sample) > 64; }));
    }

    pa_simple* simple_ = nullptr;
    std::string failure_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> sound_{0};
    std::thread thread_;
};

class PulseServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        socket_ = dir_ / "pulse" / "native";
        const std::string program = "/usr/bin/pulseaudio";
        if (!fs::exists(program)) GTEST_SKIP() << "no PulseAudio server here (" << program << ")";
        const std::string sink = std::string("module-null-sink sink_name=") + kSink;
        std::vector<std::string> arguments = {program, "-n", "--daemonize=no", "--exit-idle-time=-1",
                                              "--use-pid-file=no", "--log-target=stderr", "-L", sink,
                                              "-L", "module-native-protocol-unix"};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        // The server keeps its socket, cookie and state in the test's folder.
        setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
        setenv("HOME", dir_.c_str(), 1);
        setenv("PULSE_SERVER", ("unix:" + socket_.string()).c_str(), 1);
        unsetenv("SDL_AUDIODRIVER");  // the player then looks for the server first
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 2, (dir_ / "server.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int spawned = posix_spawn(&server_, program.c_str(), &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0) {
            server_ = 0;
            GTEST_SKIP() << "PulseAudio could not be started: " << std::strerror(spawned);
        }
        if (!WaitUntil([&] { return fs::exists(socket_) || waitpid(server_, nullptr, WNOHANG) != 0; }) ||
            !fs::exists(socket_)) {
            std::ifstream log(dir_ / "server.log");
            const std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
            GTEST_SKIP() << "PulseAudio did not start:\n" << said;
        }
        monitor_ = std::make_unique<MonitorReader>("unix:" + socket_.string());
        ASSERT_TRUE(monitor_->Failure().empty()) << monitor_->Failure();
    }

    void TearDown() override {
        monitor_.reset();
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }

    std::string Tone(const std::string& name, int milliseconds) const {
        // At 22.05 kHz, as the game's own cues are.
        sound_test::WriteTone(dir_ / name, milliseconds, 22050);
        return (dir_ / name).string();
    }

    // What pactl lists of the server's sink inputs (the streams played), or
    // of its clients with their names.
    std::string Listed(const std::string& what) const {
        const std::string command =
            "pactl --server=unix:" + socket_.string() + (what == "clients" ? " list " : " list short ") + what + " 2>&1";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
        std::string out;
        std::array<char, 512> buffer{};
        for (std::size_t got; pipe && (got = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
            out.append(buffer.data(), got);
        return out;
    }

    // The numbers the server gave the player's connections, as "#N" each.
    std::string OurClients() const {
        const std::string listed = Listed("clients");
        std::string ours;
        for (std::size_t at = listed.find("Client #"); at != std::string::npos;) {
            const std::size_t next = listed.find("Client #", at + 1);
            const std::string client = listed.substr(at, next == std::string::npos ? next : next - at);
            if (client.find("VORLEK") != std::string::npos) ours += client.substr(7, client.find('\n') - 7);
            at = next;
        }
        return ours;
    }

    testing::TempFolder folder_;
    const fs::path& dir_ = folder_.Path();
    fs::path socket_;
    pid_t server_ = 0;
    std::unique_ptr<MonitorReader> monitor_;
};

TEST_F(PulseServerTest, ACueReachesTheSinkAsSound) {
    const std::string tone = Tone("tone.wav", 200);
    SoundPlayer player;
    const auto start = Clock::now();
    player.PlaySync(tone);
    // The row cue holds the game until it has sounded.
    EXPECT_GE(Clock::now() - start, 180ms);
    EXPECT_TRUE(WaitUntil([&] { return monitor_->Sound() > 48 * 150; }))
        << "the sink's monitor heard " << monitor_->Sound() << " samples of sound";
}

// A stream is held while cues come; while they pause, and with sound off,
// the game is not even a client of the server.
TEST_F(PulseServerTest, RestingAndSoundOffLeaveTheServerWithNoStreamOfOurs) {
    SoundPlayer player;
    player.Prepare();
    // A wave that is not there plays nothing; the player has dealt with it
    // only after the preparation that came first.
    player.PlaySync((dir_ / "missing.wav").string());
    EXPECT_EQ(Listed("sink-inputs"), "") << "a stream before any cue";
    EXPECT_EQ(Listed("clients").find("VORLEK"), std::string::npos) << Listed("clients");
    player.PlayAsync(Tone("long.wav", 2000));
    ASSERT_TRUE(WaitUntil([&] { return monitor_->Sound() > 0; })) << "the cue never sounded";
    EXPECT_NE(Listed("sink-inputs"), "") << "the stream the cue is played on";

    player.Rest();
    EXPECT_TRUE(WaitUntil([&] { return Listed("sink-inputs").empty() && Listed("clients").find("VORLEK") == std::string::npos; }))
        << Listed("sink-inputs") << Listed("clients");

    player.PlayAsync(Tone("again.wav", 2000));
    EXPECT_TRUE(WaitUntil([&] { return !Listed("sink-inputs").empty(); })) << "the next cue takes a stream again";
    player.Release();
    EXPECT_TRUE(WaitUntil([&] { return Listed("sink-inputs").empty() && Listed("clients").find("VORLEK") == std::string::npos; }))
        << Listed("sink-inputs") << Listed("clients");
}

// The server answers every cue, if only by saying it has played: cues apart
// by more than the time a server is given to answer keep the one connection.
TEST_F(PulseServerTest, AServerThatAnswersIsKeptBetweenCues) {
    const std::string tone = Tone("tone.wav", 50);
    SoundPlayer player;
    player.PlaySync(tone);
    ASSERT_TRUE(WaitUntil([&] { return monitor_->Sound() > 0; })) << "the first cue never sounded";
    const std::string clients = OurClients();
    ASSERT_NE(clients, "") << Listed("clients");
    for (int cue = 0; cue < 2; ++cue) {
        // Time on purpose: the gap is what is tested.
        std::this_thread::sleep_for(1500ms);
        const std::uint64_t before = monitor_->Sound();
        player.PlaySync(tone);
        EXPECT_TRUE(WaitUntil([&] { return monitor_->Sound() > before; })) << "cue " << cue << " never sounded";
    }
    EXPECT_EQ(OurClients(), clients) << "the player connected again";
}

// A server that accepts the connection and never answers, as a stalled one
// does: the player gives it up, says so once and plays nothing, and no call
// waits for it, nor does the player's end. Nothing else is tried either:
// SDL's and ALSA's ways would ask the same server.
class SilentServer {
  public:
    explicit SilentServer(const fs::path& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener_ < 0 || bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 16) != 0)
            return;
        thread_ = std::thread([this] {
            for (int connection; (connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
                held_.push_back(connection);
                ++accepted_;
            }
        });
    }
    ~SilentServer() {
        if (listener_ >= 0) shutdown(listener_, SHUT_RDWR);  // ends the accept
        if (thread_.joinable()) thread_.join();
        for (const int connection : held_) close(connection);
        if (listener_ >= 0) close(listener_);
    }
    bool Listening() const { return thread_.joinable(); }
    int Accepted() const { return accepted_; }

  private:
    int listener_ = -1;
    std::vector<int> held_;
    std::atomic<int> accepted_{0};
    std::thread thread_;
};

TEST(SilentServerTest, IsGivenUpOnceAndHoldsNothing) {
    testing::TempFolder folder;
    const fs::path socket = folder / "native";
    SilentServer server(socket);
    ASSERT_TRUE(server.Listening());
    setenv("PULSE_SERVER", ("unix:" + socket.string()).c_str(), 1);
    unsetenv("SDL_AUDIODRIVER");
    const fs::path tone = folder / "tone.wav";
    sound_test::WriteTone(tone, 200, 22050);
    const sound_test::StderrToFile said(folder / "said.txt");
    {
        SoundPlayer player;
        player.Prepare({tone.string()});
        ASSERT_TRUE(WaitUntil([&] { return server.Accepted() > 0; })) << "the player never looked for the server";
        // Its connection is held unanswered meanwhile: these return, and the
        // row cue holds the game for its wave's length at most.
        for (int cue = 0; cue < 3; ++cue) {
            player.PlayAsync(tone.string());
            player.PlaySync(tone.string());
        }
        EXPECT_TRUE(WaitUntil([&] { return said.Text().find("does not answer") != std::string::npos; })) << said.Text();
        player.Release();  // looked for again at the next cue, silently
        player.PlaySync(tone.string());
    }
    const std::string text = said.Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

}  // namespace
}  // namespace vorlek
