// The cues as the window plays them: only while "Sound" is checked, in the
// order of the gravity step, and never in the way of the game when the wave
// files or the sound device are missing.
#include <QTemporaryDir>

#include "wave_cues.h"
#include "window_fixture.h"

namespace vorlek::ui::test {
namespace {

class SoundTest : public WindowFixture {
  protected:
    // Fills rows 1 and 2 but for column 5 and drops a standing bar there; the
    // cues of the steps before the landing are forgotten.
    void LandABarRemovingTwoRows() {
        StartGame(2, 1);
        for (int row = 1; row <= 2; ++row)
            for (int column = 1; column <= 8; ++column)
                if (column != 5) GameValue().board[static_cast<std::size_t>(CellIndex(column, row))] = 3;
        for (Key key : {Key::Up, Key::Right, Key::Right}) window_->OnKeyDown(key);
        ASSERT_EQ(GameValue().state.blockX[0], 5);
        Step(16);
        cues_.clear();
        Step(1);
        ASSERT_EQ(GameValue().state.linesCleared, 2);
    }
};

TEST_F(SoundTest, ALandingStepPlaysRowCuesThenLandingThenStep) {
    LandABarRemovingTwoRows();
    EXPECT_EQ(cues_, (std::vector<Cue>{Cue::Row, Cue::Row, Cue::Landing, Cue::Step}));
}

// A cue that does not wait starts only once its event has been handled, when
// the window says so: in a landing step the step cue then replaces the
// landing cue before either sounds. Nothing else starts them.
TEST_F(SoundTest, TheWindowTellsOfEachEventHandledAfterItsCues) {
    LandABarRemovingTwoRows();
    ASSERT_FALSE(handledAfter_.empty());
    EXPECT_EQ(handledAfter_.back(), cues_.size()) << "the landing step's cues came after the window told of it";
    for (int step = 0; step < 3; ++step) {
        const std::size_t told = handledAfter_.size();
        Step(1);
        EXPECT_EQ(handledAfter_.size(), told + 1) << "step " << step << ": told once of each event";
        EXPECT_EQ(handledAfter_.back(), cues_.size()) << "step " << step << ": told after its cue";
    }
}

// The sound layer hears of the choice at once, so that it can let go of the
// sound server or device while sound is off, and look again when it is on.
TEST_F(SoundTest, NoCueWhileNoSoundIsChecked) {
    ASSERT_EQ(soundChoices_, (std::vector<bool>{true}));
    Trigger(MenuItem::NoSound);
    EXPECT_EQ(soundChoices_.back(), false);
    LandABarRemovingTwoRows();
    Step(3);
    EXPECT_TRUE(cues_.empty());
    Trigger(MenuItem::Sound);
    EXPECT_EQ(soundChoices_.back(), true);
    Step(1);
    EXPECT_EQ(cues_, (std::vector<Cue>{Cue::Step}));
}

// The program's own cues, with no sound folder beside it and no sound device.
TEST(SoundFolderMissing, TheGameGoesOn) {
    qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir emptyFolder;
    ASSERT_TRUE(emptyFolder.isValid());
    const WaveCues cues = WaveCuesIn(emptyFolder.path());
    for (Cue cue : {Cue::Step, Cue::Landing, Cue::Row, Cue::Step}) cues.play(cue);
    cues.eventHandled();

    int draws = 0;
    MainWindow window(Surroundings{.playCue = cues.play,
                            .cuesPlayed = cues.eventHandled,
                            .soundChosen = [](bool) {},
                            .confirm = [](QWidget*, const QString&, const QString&) { return true; },
                            .random = [&draws] { return (draws++ % 7) / 7.0 + 0.01; },
                            .reseed = [] {},
                            .scores = {std::filesystem::path(emptyFolder.path().toStdString()) / "Scores.sys", {}, false},
                            .quit = [] {},
                            .settings = SettingsStore(emptyFolder.filePath("settings.ini")),
                            .kept = {},
                            .pads = {emptyFolder.filePath("no-devices"), {}}});
    window.Perform(MenuItem::NewGame);
    for (int i = 0; i < 60; ++i) window.OnGravityTick();
    EXPECT_GT(window.GameValue().score, 20) << "pieces landed and new ones came";
    EXPECT_TRUE(window.GravityTimer().isActive());
}

}  // namespace
}  // namespace vorlek::ui::test
