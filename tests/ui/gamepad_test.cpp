// Gamepads, through SDL's virtual pads, which live in the test's own process:
// a pad's controls reach the game as the keys they stand for, so that a game
// played with one records and replays as a keyboard's. A pad is "plugged in"
// by attaching a virtual pad and putting a file in the window's device folder,
// which is how the window hears that the kernel made a device.
#include <SDL.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "confirm_box.h"
#include "device_watch.h"
#include "window_fixture.h"

namespace vorlek::ui::test {
namespace {

constexpr int kWait = 10000;

// Whether a process forked from this one, with its signal handlers, ends when
// the signal reaches it. SDL's handlers, where SDL installs them, only note a
// quit for the program's event loop, which the child does not run.
bool EndsOn(int signal) {
    const pid_t child = fork();
    if (child == 0) {
        raise(signal);
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

class PadTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (HasFatalFailure()) return;
        window_->activateWindow();
        ASSERT_TRUE(WaitUntilActive(window_.get(), kWait));
    }

    void TearDown() override {
        for (SDL_Joystick* pad : plugged_) Unplug(pad);
        WindowFixture::TearDown();
        if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // A window whose New Game question is the real box.
    void ReopenAskingForReal() {
        window_.reset();
        Surroundings hooks = Hooks();
        hooks.confirm = AskConfirmation;
        window_ = std::make_unique<MainWindow>(std::move(hooks));
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        ASSERT_TRUE(WaitUntilActive(window_.get(), kWait));
    }

    // SDL, in this process: the window starts it first, at the first device
    // file, with no pad yet; the test then holds it too, to attach its pads.
    void StartSdl() {
        AddDeviceFile();
        ASSERT_TRUE(QTest::qWaitFor([] { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; }, kWait))
            << "the window did not start SDL's game controllers for a device";
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        sdlStarted_ = true;
    }

    SDL_Joystick* PlugIn() {
        if (!sdlStarted_) StartSdl();
        if (HasFatalFailure()) return nullptr;
        SDL_VirtualJoystickDesc pad{};
        pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        pad.naxes = SDL_CONTROLLER_AXIS_MAX;
        pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;  // in the order of SDL's buttons
        pad.name = "virtual pad";
        const int index = SDL_JoystickAttachVirtualEx(&pad);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        if (joystick == nullptr) return nullptr;
        plugged_.push_back(joystick);
        const int before = window_->Pads().Connected();
        AddDeviceFile();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window_->Pads().Connected() == before + 1; }, kWait))
            << "the window did not take the pad";
        return joystick;
    }

    void Unplug(SDL_Joystick* pad) {
        plugged_.erase(std::remove(plugged_.begin(), plugged_.end(), pad), plugged_.end());
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
        SDL_JoystickClose(pad);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        QFile::remove(QDir(PadFolder()).filePath("event" + QString::number(--files_)));
    }
    void PullOut(SDL_Joystick* pad) {
        const int before = window_->Pads().Connected();
        Unplug(pad);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window_->Pads().Connected() == before - 1; }, kWait))
            << "the window kept a pad that is gone";
    }

    // SDL's own state of a pad follows the virtual one only when the window
    // reads the pad: the wait ends once the window has read the change, and
    // the keys it stands for are on their way.
    void Hold(SDL_Joystick* pad, SDL_GameControllerButton button, bool down = true) {
        SDL_JoystickSetVirtualButton(pad, button, down ? 1 : 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return SDL_JoystickGetButton(pad, button) == (down ? 1 : 0); }, kWait))
            << "the window did not read button " << button;
    }
    void Let(SDL_Joystick* pad, SDL_GameControllerButton button) { Hold(pad, button, false); }
    void Click(SDL_Joystick* pad, SDL_GameControllerButton button) {
        Hold(pad, button);
        Let(pad, button);
    }
    void Push(SDL_Joystick* pad, SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(pad, axis, value);
        ASSERT_TRUE(QTest::qWaitFor([&] { return SDL_JoystickGetAxis(pad, axis) == value; }, kWait))
            << "the window did not read axis " << axis;
    }

    // The keys and calls the window has posted, handed on now.
    static void HandOn() { QCoreApplication::sendPostedEvents(); }

    void AddDeviceFile() {
        QFile file(QDir(PadFolder()).filePath("event" + QString::number(files_++)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    void Record() {
        RecordInto(RecordingFile());
    }
    std::filesystem::path RecordingFile() const { return std::filesystem::path(dir_.path().toStdString()) / "pad.vorlek"; }
    std::vector<std::string> Recorded() const {
        std::ifstream in(RecordingFile());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("at ", 0) != 0 && line.rfind("#", 0) != 0) lines.push_back(line);
        return lines;
    }
    long Count(const std::string& line) const {
        const std::vector<std::string> lines = Recorded();
        return std::count(lines.begin(), lines.end(), line);
    }

    bool Paused() { return GameValue().paused && window_->Item(MenuItem::Pause).isChecked() && !GameValue().timerEnabled; }
    bool Running() { return !GameValue().paused && GameValue().timerEnabled; }

    std::vector<SDL_Joystick*> plugged_;
    bool sdlStarted_ = false;
    int files_ = 0;
};

// What each control does to a T-shaped piece with block 0 in column 3, row 17.
struct ControlCase {
    std::string name;
    std::function<void(PadTest&, SDL_Joystick*)> use;
    std::function<bool(const Game&)> done;
};

void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

class PadControlTest : public PadTest, public ::testing::WithParamInterface<ControlCase> {
  public:
    using PadTest::Click;
    using PadTest::Push;
};

std::vector<ControlCase> ControlCases() {
    const auto click = [](SDL_GameControllerButton button) {
        return [button](PadTest& t, SDL_Joystick* pad) { static_cast<PadControlTest&>(t).Click(pad, button); };
    };
    const auto flick = [](SDL_GameControllerAxis axis, Sint16 value) {
        return [axis, value](PadTest& t, SDL_Joystick* pad) {
            static_cast<PadControlTest&>(t).Push(pad, axis, value);
            static_cast<PadControlTest&>(t).Push(pad, axis, 0);
        };
    };
    const auto column = [](int x) { return [x](const Game& g) { return g.state.blockX[0] == x; }; };
    const auto turned = [](const Game& g) { return g.state.rotation == 1 && g.state.blockX[0] == 3; };
    const auto oneBlock = [](const Game& g) { return g.state.pieceType == 8; };
    return {
        {"DpadLeftSteps", click(SDL_CONTROLLER_BUTTON_DPAD_LEFT), column(2)},
        {"DpadRightSteps", click(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), column(4)},
        {"StickLeftSteps", flick(SDL_CONTROLLER_AXIS_LEFTX, -30000), column(2)},
        {"StickRightSteps", flick(SDL_CONTROLLER_AXIS_LEFTX, 30000), column(4)},
        {"ATurns", click(SDL_CONTROLLER_BUTTON_A), turned},
        {"DpadUpTurns", click(SDL_CONTROLLER_BUTTON_DPAD_UP), turned},
        {"StickUpTurns", flick(SDL_CONTROLLER_AXIS_LEFTY, -30000), turned},
        {"XMakesOneBlock", click(SDL_CONTROLLER_BUTTON_X), oneBlock},
        {"BMakesOneBlock", click(SDL_CONTROLLER_BUTTON_B), oneBlock},
    };
}

TEST_P(PadControlTest, MovesThePieceAsItsKeyDoes) {
    StartGame(3, 2);
    Step(2);
    SDL_Joystick* pad = PlugIn();
    ASSERT_NE(pad, nullptr);
    GetParam().use(*this, pad);
    EXPECT_TRUE(QTest::qWaitFor([&] { return GetParam().done(GameValue()); }, kWait))
        << "column " << GameValue().state.blockX[0] << ", rotation " << GameValue().state.rotation << ", type "
        << GameValue().state.pieceType;
}

INSTANTIATE_TEST_SUITE_P(Controls, PadControlTest, ::testing::ValuesIn(ControlCases()),
                         [](const ::testing::TestParamInfo<ControlCase>& info) { return info.param.name; });

TEST_F(PadTest, AStickInsideTheDeadZoneMovesNothing) {
    StartGame(3, 2);
    Step(2);
    SDL_Joystick* pad = PlugIn();
    ASSERT_NE(pad, nullptr);
    Push(pad, SDL_CONTROLLER_AXIS_LEFTX, -12000);
    Push(pad, SDL_CONTROLLER_AXIS_LEFTY, 12000);
    Push(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    Click(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // what was read before this has been handed on
    EXPECT_TRUE(QTest::qWaitFor([&] { return GameValue().state.blockX[0] == 4; }, kWait));
    EXPECT_FALSE(GameValue().state.fastDrop);
    EXPECT_EQ(GameValue().state.rotation, 0);
}

// The pad keeps its buttons when the player's keys are others: it presses
// the player's keys, never the arrows those no longer are.
TEST_F(PadTest, KeepsItsButtonsWhateverKeysThePlayerChose) {
    PlayerKeys keys;
    keys.Set(KeyAction::Left, Qt::Key_A);
    keys.Set(KeyAction::Right, Qt::Key_Left);
    keys.Set(KeyAction::Up, Qt::Key_W);
    window_->SetKeys(keys);
    StartGame(3, 2);
    Step(2);
    SDL_Joystick* pad = PlugIn();
    ASSERT_NE(pad, nullptr);
    Click(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_TRUE(QTest::qWaitFor([&] { return GameValue().state.blockX[0] == 2; }, kWait));
    Click(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    Click(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_TRUE(QTest::qWaitFor([&] { return GameValue().state.blockX[0] == 4; }, kWait));
    Click(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(QTest::qWaitFor([&] { return GameValue().state.rotation == 1; }, kWait));
}

// A held direction is a held key: repeated key-downs, one key-up at the end.
struct HeldCase {
    std::string name;
    SDL_GameControllerButton button;
    std::string key;
};

void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.name; }

class HeldDirectionTest : public PadTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldDirectionTest, RepeatsAsAHeldKey) {
    Record();
    StartGame(3, 2);
    Step(2);
    SDL_Joystick* pad = PlugIn();
    ASSERT_NE(pad, nullptr);
    const std::string down = "key " + GetParam().key;
    const std::string up = "keyup " + GetParam().key;
    Hold(pad, GetParam().button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count(down) >= 3; }, kWait)) << "the key did not repeat";
    EXPECT_EQ(Count(up), 0) << "a key-up came while the direction was held";
    if (GetParam().key == "Down") {
        EXPECT_TRUE(GameValue().state.fastDrop);
        EXPECT_EQ(window_->GravityTimer().interval(), 1) << "the piece does not drop fast";
    } else {
        EXPECT_GT(GameValue().state.blockX[0], 4) << "the repeats did not step";
    }
    Let(pad, GetParam().button);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Count(up) == 1; }, kWait)) << "no key-up at the release";
    EXPECT_FALSE(GameValue().state.fastDrop);
    const long repeats = Count(down);
    Click(pad, SDL_CONTROLLER_BUTTON_X);  // anything later has been handed on by now
    EXPECT_EQ(Count(down), repeats) << "the key repeated after the release";
}

INSTANTIATE_TEST_SUITE_P(Directions, HeldDirectionTest,
                         ::testing::Values(HeldCase{"Right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
                                           HeldCase{"DownDropsFast", SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down"}),
                         [](const ::testing::TestParamInfo<HeldCase>& info) { return info.param.name; });

TEST_F(PadTest, StartPausesAndResumes) {
    StartGame(3, 2);
    SDL_Joystick* pad = PlugIn();
    ASSERT_NE(pad, nullptr);
    Click(pad, SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Paused(); }, kWait));
    // A paused game reads no pad often; Start is still seen.
    Click(pad, SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Running(); }, kWait));
}

TEST_F(PadTest, BackAsksBeforeANewGameAndAAnswersWithTheDefault) {
    ReopenAskingForReal();
    StartGame(3, 2);
    Step(2);
    SDL_Joystick* pad = PlugIn();
    ASSERT_NE(pad, nullptr);
    QueueTypes({5, 6});
    // The box runs a loop of its own until it is answered: the answer is
    // given from inside it, once it is there.
    bool asked = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isActiveWindow()) return;
        asked = true;
        answer.stop();
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, 0);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    });
    answer.start(10);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked && GameValue().state.pieceType == 5; }, kWait))
        << (asked ? "A did not say Yes" : "Back did not ask");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Let(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(GameValue().state.rotation, 0) << "A turned the new piece too";
}

TEST_F(PadTest, AInTheHighScoreWindowPressesOk) {
    SDL_Joystick* pad = PlugIn();
    ASSERT_NE(pad, nullptr);
    StartGame(1, 1);
    StepUntilOver();
    HighScoreWindow* scores = window_->Scores().Window();
    ASSERT_NE(scores, nullptr);
    ASSERT_TRUE(WaitUntilActive(scores, kWait));
    Click(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->Scores().Window() == nullptr || !scores->isVisible(); }, kWait));
}

TEST_F(PadTest, InAnotherWindowTheDirectionsDoNothingAndAPressesOk) {
    StartGame(3, 2);
    Step(2);
    window_->PauseWhenAwayItem().trigger();  // the game goes on behind About
    SDL_Joystick* pad = PlugIn();
    ASSERT_NE(pad, nullptr);
    Trigger(MenuItem::About);
    ASSERT_TRUE(WaitUntilActive(window_->About(), kWait));
    Click(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Click(pad, SDL_CONTROLLER_BUTTON_X);
    Click(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->About() == nullptr; }, kWait)) << "A did not press OK";
    EXPECT_EQ(GameValue().state.blockX[0], 3);
    EXPECT_EQ(GameValue().state.pieceType, 3);
    EXPECT_EQ(GameValue().state.rotation, 0);
}

// Pulled out during a game: the game waits when it was the pad in use (the
// last one a player touched), after the keys it held have been let go.
struct PullCase {
    std::string name;
    bool used;
    bool paused;
};

void PrintTo(const PullCase& c, std::ostream* out) { *out << c.name; }

class PullOutTest : public PadTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(PullOutTest, PausesTheGameOnlyForThePadInUse) {
    Record();
    StartGame(3, 2);
    SDL_Joystick* pad = PlugIn();
    ASSERT_NE(pad, nullptr);
    if (GetParam().used) Hold(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    PullOut(pad);
    HandOn();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !GameValue().state.fastDrop; }, kWait)) << "the held key was not let go";
    if (GetParam().paused) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return Paused(); }, kWait));
        EXPECT_EQ(Count("menu mnuPause"), 1);
        const std::vector<std::string> lines = Recorded();
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), "keyup Down") < std::find(lines.begin(), lines.end(), "menu mnuPause"))
            << "the pause came before the key-up";
    } else {
        EXPECT_TRUE(Running());
    }
}

INSTANTIATE_TEST_SUITE_P(Pads, PullOutTest,
                         ::testing::Values(PullCase{"InUse", true, true}, PullCase{"NeverUsed", false, false}),
                         [](const ::testing::TestParamInfo<PullCase>& info) { return info.param.name; });

TEST_F(PadTest, PullingOutThePadInUseWithNoGameChangesNothing) {
    SDL_Joystick* pad = PlugIn();
    ASSERT_NE(pad, nullptr);
    Click(pad, SDL_CONTROLLER_BUTTON_A);
    PullOut(pad);
    HandOn();
    EXPECT_TRUE(GameValue().state.gameIdle);
    EXPECT_FALSE(GameValue().paused);
}

TEST_F(PadTest, ASecondPadPluggedInLaterPlaysAndBecomesThePadInUse) {
    StartGame(3, 2);
    Step(2);
    SDL_Joystick* first = PlugIn();
    ASSERT_NE(first, nullptr);
    Click(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    ASSERT_TRUE(QTest::qWaitFor([&] { return GameValue().state.blockX[0] == 2; }, kWait));
    SDL_Joystick* second = PlugIn();
    ASSERT_NE(second, nullptr);
    Click(second, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_TRUE(QTest::qWaitFor([&] { return GameValue().state.blockX[0] == 3; }, kWait));
    PullOut(first);
    HandOn();
    EXPECT_TRUE(Running()) << "the pad no longer in use paused the game";
    Click(second, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_TRUE(QTest::qWaitFor([&] { return GameValue().state.blockX[0] == 4; }, kWait));
    PullOut(second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Paused(); }, kWait));
}

TEST_F(PadTest, AGamePlayedWithAPadRecordsAsKeysAndReplays) {
    Record();
    QueueTypes({3, 2, 4, 5, 6, 7});
    SDL_Joystick* pad = PlugIn();
    ASSERT_NE(pad, nullptr);
    Click(pad, SDL_CONTROLLER_BUTTON_BACK);  // New Game, asked nothing while no game runs
    ASSERT_TRUE(QTest::qWaitFor([&] { return Running(); }, kWait));
    Click(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Click(pad, SDL_CONTROLLER_BUTTON_A);
    Push(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Push(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    Click(pad, SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Paused(); }, kWait));
    Click(pad, SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Running(); }, kWait));
    Click(pad, SDL_CONTROLLER_BUTTON_X);
    Click(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count("keyup Down") == 1; }, kWait));
    Trigger(MenuItem::Exit);
    for (const std::string line : {"menu mnuNew", "key Left", "key Up", "key Right", "menu mnuPause", "key Q", "key Down", "keyup Down"})
        EXPECT_GE(Count(line), 1) << "no '" << line << "' recorded";
    EXPECT_EQ(Count("menu mnuPause"), 2);
    const ProgramRun check = RunProgram(VORLEK_SCRIPT_PROGRAM, {"--check", QString::fromStdString(RecordingFile().string())});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "replay matches\n");
}

// SDL takes SIGINT and SIGTERM over when its events start, unless told not
// to; the window must tell it before it starts them.
TEST_F(PadTest, SigtermAndSigintStillEndTheProgramOnceAPadIsSeen) {
    SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);  // whatever an earlier test in this process set
    ASSERT_EQ(SDL_WasInit(SDL_INIT_EVENTS), 0u) << "SDL's events are running already: the check would prove nothing";
    ASSERT_TRUE(EndsOn(SIGTERM));
    SDL_Joystick* pad = PlugIn();
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(EndsOn(SIGTERM));
    EXPECT_TRUE(EndsOn(SIGINT));
}

// What the window looks at before it loads SDL for a pad.
TEST(HoldsReadablePad, FindsNoPadWhereThereIsNoInputDevice) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(HoldsReadablePad(dir.filePath("missing")));
    EXPECT_FALSE(HoldsReadablePad(dir.path()));
    QFile file(dir.filePath("event0"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a device");
    file.close();
    EXPECT_FALSE(HoldsReadablePad(dir.path())) << "a readable file that is no input device";
    ASSERT_TRUE(QFile::link("/dev/null", dir.filePath("event1")));
    EXPECT_FALSE(HoldsReadablePad(dir.path())) << "a device that is no input device";
}

}  // namespace
}  // namespace vorlek::ui::test
