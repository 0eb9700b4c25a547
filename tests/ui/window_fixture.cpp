#include "window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QTest>

namespace vorlek::ui::test {

ProgramRun RunProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

void WindowFixture::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    if (openInSetUp_) Open();
}

void WindowFixture::TearDown() {
    window_.reset();
    // Windows closed by the test are deleted later; let that happen here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Surroundings WindowFixture::Hooks() {
    QDir(dir_.path()).mkpath("input");
    return Surroundings{
        .playCue = [this](Cue cue) { cues_.push_back(cue); },
        .cuesPlayed = [this] { handledAfter_.push_back(cues_.size()); },
        .soundChosen = [this](bool on) { soundChoices_.push_back(on); },
        .confirm =
            [this](QWidget*, const QString& text, const QString& title) {
                questions_.push_back(text + "|" + title);
                return answer_;
            },
        .random =
            [this] {
                if (draws_.empty()) return 0.0;
                const double u = draws_.front();
                draws_.pop_front();
                return u;
            },
        .reseed = [] {},
        .scores = ScoreFiles{ScoresFile(), {}, false},
        .quit = [this] { ++quits_; },
        .settings = SettingsStore(SettingsFile()),
        .kept = {},
        // A file put there stands for a device the kernel made for a pad.
        .pads = PadDevices{PadFolder(), [](const QString& folder) { return !QDir(folder).isEmpty(); }},
    };
}

bool WaitUntilActive(QWidget* widget, int milliseconds) {
    return QTest::qWaitFor([widget] { return QApplication::activeWindow() == widget->window(); }, milliseconds);
}

void WindowFixture::Open() {
    window_ = std::make_unique<MainWindow>(Hooks());
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // Active before the test goes on: on a busy machine the window's own
    // activation may otherwise come after a window the test opens over it,
    // and take the keyboard back from that one.
    window_->activateWindow();
    ASSERT_TRUE(WaitUntilActive(window_.get()));
}

void WindowFixture::StepUntilOver() {
    for (int i = 0; i < 2000 && !Readout(Label::GameOver).isVisible(); ++i) Step();
}

void WindowFixture::RecordInto(const std::filesystem::path& file) {
    auto recording = Recording::Start(file, {ScoresFile()}, StartingBytes(ScoreFiles{ScoresFile(), {}, false}));
    ASSERT_TRUE(recording) << recording.Reason();
    window_->Record(std::move(*recording));
}

void WindowFixture::QueueTypes(std::initializer_list<int> types) {
    for (int type : types) draws_.push_back((type - 0.5) / 7.0);
}

void WindowFixture::StartGame(int first, int next) {
    QueueTypes({first, next});
    Trigger(MenuItem::NewGame);
    ASSERT_TRUE(window_->GravityTimer().isActive());
    window_->GravityTimer().stop();
}

void WindowFixture::Step(int steps) {
    for (int i = 0; i < steps; ++i) window_->OnGravityTick();
}

QImage WindowFixture::Screen() {
    const QPoint origin = window_->View().mapTo(window_.get(), QPoint(0, 0));
    const QSize size = window_->View().size();
    auto grab = [&] {
        return window_->screen()
            ->grabWindow(window_->winId(), origin.x(), origin.y(), size.width(), size.height())
            .toImage();
    };
    // Repaints run at the window's next update request, some milliseconds on
    // and more on a busy machine. The view drawn afresh shows what they will
    // bring: wait until the screen shows it too. Where it never does (a change
    // whose repaint was never asked for), the screen is taken as it stands at
    // the ceiling, for the test's own checks to find the fault.
    const QImage drawn = window_->View().grab().toImage().convertToFormat(QImage::Format_RGB32);
    static_cast<void>(QTest::qWaitFor([&] { return grab().convertToFormat(QImage::Format_RGB32) == drawn; }, 10000));
    return grab();
}

void WindowFixture::HandOnHeldRelease() { QTest::keyPress(window_.get(), Qt::Key_F12); }

std::filesystem::path WindowFixture::ScoresFile() const {
    return std::filesystem::path(dir_.path().toStdString()) / "Scores.sys";
}

}  // namespace vorlek::ui::test
