// The window at any size: its picture at the largest whole multiple that fits,
// centred on a dark ground, in a window that grows, is maximised or fills the
// screen (F11 or the menu item, Escape or F11 to leave), and opens next time
// at the size and place it was left at where they still fit.
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include "bands.h"
#include "picture_stage.h"
#include "window_fixture.h"

namespace vorlek::ui::test {
namespace {

class StageTest : public WindowFixture {
  protected:
    // What the screen shows of the stage, once it shows what the stage draws now.
    QImage StageOnScreen() {
        PictureStage& stage = window_->Stage();
        const QPoint origin = stage.mapTo(window_.get(), QPoint(0, 0));
        auto onScreen = [&] {
            return window_->screen()
                ->grabWindow(window_->winId(), origin.x(), origin.y(), stage.width(), stage.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const QImage drawn = stage.grab().toImage().convertToFormat(QImage::Format_RGB32);
        static_cast<void>(QTest::qWaitFor([&] { return onScreen() == drawn; }, 10000));
        return onScreen();
    }
    // The picture at 1x, every pixel made a square of n.
    QImage Enlarged(int n) {
        const QImage view = window_->View().grab().toImage().convertToFormat(QImage::Format_RGB32);
        return view.scaled(view.size() * n);
    }
    void Resize(QSize client) {
        window_->resize(client + QSize(0, window_->menuBar()->height()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->Stage().size() == client; }, 10000));
    }
};

TEST_F(StageTest, AGrownWindowShowsThePictureAtTheLargestWholeMultipleCentredAndKeepsItUpToDate) {
    StartGame(3, 2);
    Step(2);
    struct Case {
        QSize client;
        int multiple;
    };
    // Just below twice the picture, twice in both ways, twice with room to spare in one.
    for (const Case& c : {Case{{579, 799}, 1}, Case{{580, 800}, 2}, Case{{900, 820}, 2}, Case{{1200, 1250}, 3}}) {
        SCOPED_TRACE(testing::Message() << c.client.width() << "x" << c.client.height());
        Resize(c.client);
        PictureStage& stage = window_->Stage();
        EXPECT_EQ(stage.Multiple(), c.multiple);
        const QSize picture = kMainClientSize * c.multiple;
        EXPECT_EQ(stage.PictureRect(), QRect(QPoint((c.client.width() - picture.width()) / 2,
                                                    (c.client.height() - picture.height()) / 2),
                                             picture));
        // Steps after the resize reach the enlarged picture: only what changed is drawn anew.
        Step(3);
        QTest::keyClick(window_.get(), Qt::Key_Left);
        const QImage shown = StageOnScreen();
        EXPECT_EQ(shown.copy(stage.PictureRect()), Enlarged(c.multiple));
        EXPECT_LT(QColor(shown.pixel(0, 0)).lightness(), 40) << "a dark ground around the picture";
    }
    // The read-outs too: a row removed changes the score and rows labels.
    GameValue().board.fill(0);
    Step(30);
    const QImage shown = StageOnScreen();
    EXPECT_EQ(shown.copy(window_->Stage().PictureRect()), Enlarged(3));
}

TEST_F(StageTest, TheWindowNeverGetsSmallerThanThePictureAndAtItsSizeShowsItAsBefore) {
    window_->resize(100, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->Stage().size() == kMainClientSize; }, 10000));
    EXPECT_EQ(window_->Stage().Multiple(), 1);
    EXPECT_EQ(window_->View().geometry(), QRect(QPoint(0, 0), kMainClientSize));
    EXPECT_TRUE(window_->View().isVisible());
}

TEST_F(StageTest, F11AndEscapeEnterAndLeaveGivingBackTheSizeAndPlaceAndTheChoiceIsKept) {
    window_->setGeometry(QRect(60, 50, 400, 500));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->geometry() == QRect(60, 50, 400, 500); }, 10000));
    window_->activateWindow();
    ASSERT_TRUE(WaitUntilActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_F11);
    EXPECT_TRUE(window_->isFullScreen());
    EXPECT_TRUE(window_->FullScreenItem().isChecked());
    EXPECT_TRUE(window_->menuBar()->isVisible()) << "the menus stay reachable";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->geometry() == window_->screen()->geometry(); }, 10000));

    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_FALSE(window_->isFullScreen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->geometry() == QRect(60, 50, 400, 500); }, 10000))
        << "back at " << window_->geometry().x() << "," << window_->geometry().y() << " "
        << window_->geometry().width() << "x" << window_->geometry().height();
    EXPECT_TRUE(window_->View().isVisible());

    window_->FullScreenItem().trigger();
    EXPECT_TRUE(window_->isFullScreen());
    window_->close();
    window_.reset();
    openInSetUp_ = false;
    window_ = std::make_unique<MainWindow>(Hooks());
    window_->ShowAsKept();
    EXPECT_TRUE(window_->isFullScreen()) << "full screen is kept for the next start";
    window_->activateWindow();
    ASSERT_TRUE(WaitUntilActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_F11);
    EXPECT_FALSE(window_->isFullScreen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->geometry() == QRect(60, 50, 400, 500); }, 10000))
        << "the place it had before, as it was left at the last start";
}

TEST_F(StageTest, AMaximisedWindowIsMaximisedAgainAfterFullScreenAndAtTheNextStart) {
    window_->showMaximized();
    ASSERT_TRUE(window_->isMaximized());
    window_->activateWindow();
    ASSERT_TRUE(WaitUntilActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_F11);
    ASSERT_TRUE(window_->isFullScreen());
    QTest::keyClick(window_.get(), Qt::Key_F11);
    EXPECT_TRUE(window_->isMaximized()) << "left full screen as it entered it";
    window_->close();
    EXPECT_TRUE(SettingsStore(SettingsFile()).Load().maximised);
    window_.reset();
    window_ = std::make_unique<MainWindow>(Hooks());
    window_->ShowAsKept();
    EXPECT_TRUE(window_->isMaximized());
}

TEST_F(StageTest, TheSizeAndPlaceAreKeptWhereTheyStillFitTheScreen) {
    const QRect screen = window_->screen()->availableGeometry();
    struct Case {
        const char* name;
        QRect left;      // where the window was closed
        QRect expected;  // where it opens next
    };
    const QRect fresh = window_->geometry();
    const Case cases[] = {
        {"fits", QRect(30, 40, 350, 450), QRect(30, 40, 350, 450)},
        // A screen grown smaller since: the window manager places it, at the picture's size.
        {"larger than the screen", QRect(0, 0, screen.width() + 50, screen.height() + 50),
         QRect(QPoint(), fresh.size())},
        // The size fits; the place does not: the size alone.
        {"off the screen", QRect(screen.right() - 100, 40, 350, 450), QRect(QPoint(), QSize(350, 450))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences kept;
        kept.windowSize = c.left.size();
        kept.windowPlace = c.left.topLeft();
        ASSERT_TRUE(SettingsStore(SettingsFile()).Save(kept));
        window_.reset();
        window_ = std::make_unique<MainWindow>(Hooks());
        window_->ShowAsKept();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        EXPECT_EQ(window_->size(), c.expected.size());
        if (!c.expected.topLeft().isNull()) {
            EXPECT_EQ(window_->geometry().topLeft(), c.expected.topLeft());
        }
    }

    // Closing keeps where the window is now.
    window_->setGeometry(QRect(70, 80, 420, 520));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->geometry() == QRect(70, 80, 420, 520); }, 10000));
    window_->close();
    const Preferences kept = SettingsStore(SettingsFile()).Load();
    EXPECT_EQ(kept.windowSize, QSize(420, 520));
    EXPECT_EQ(kept.windowPlace, QPoint(70, 80));
    EXPECT_FALSE(kept.maximised);
}

TEST_F(StageTest, AfterAMenuClosesTheGamesKeysReachTheGame) {
    StartGame(3, 2);
    Step(2);
    window_->activateWindow();
    ASSERT_TRUE(WaitUntilActive(window_.get()));
    QMenuBar& bar = *window_->menuBar();
    QAction* options = nullptr;
    for (QAction* action : bar.actions())
        if (action->text() == "&Options") options = action;
    ASSERT_NE(options, nullptr);

    struct Case {
        const char* name;
        std::function<void(QMenu&)> close;
    };
    const Case cases[] = {
        {"Escape", [](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_Escape); }},
        {"a click elsewhere", [](QMenu& menu) { QTest::mouseClick(&menu, Qt::LeftButton, {}, QPoint(-40, -40)); }},
        {"an item", [](QMenu& menu) {
             for (QAction* item : menu.actions())
                 if (item->text() == "&Sound") menu.setActiveAction(item);
             QTest::keyClick(&menu, Qt::Key_Return);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened as a click on its title opens it.
        const QPoint title = bar.actionGeometry(options).center();
        QTest::mouseClick(&bar, Qt::LeftButton, {}, title);
        ASSERT_TRUE(QTest::qWaitFor([&] { return options->menu()->isVisible(); }, 10000));
        c.close(*options->menu());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, 10000));
        // The keys come as the window system hands them: to the window, then
        // to whichever widget holds its keyboard.
        const int column = GameValue().state.blockX[0];
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->focusWidget() == &window_->Stage(); }, 10000));
        QTest::keyClick(window_->windowHandle(), Qt::Key_Left);
        HandOnHeldRelease();
        EXPECT_EQ(GameValue().state.blockX[0], column - 1) << "Left moved the piece";
        QTest::keyClick(window_->windowHandle(), Qt::Key_Right);
        HandOnHeldRelease();
        EXPECT_EQ(GameValue().state.blockX[0], column);
        EXPECT_EQ(bar.activeAction(), nullptr) << "no menu title is left highlighted";
    }
    // Escape still leaves full screen.
    QTest::keyClick(window_->windowHandle(), Qt::Key_F11);
    ASSERT_TRUE(window_->isFullScreen());
    QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(window_->isFullScreen());
}

// Every pixel of the picture becomes a whole square, as large as fits.
TEST(PictureStage, DrawsThePictureAtTheLargestWholeMultipleCentred) {
    auto* picture = new QWidget;
    picture->resize(29, 40);
    picture->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::red);
    picture->setPalette(palette);
    auto* dot = new QWidget(picture);  // one blue pixel at (5, 7)
    dot->setGeometry(5, 7, 1, 1);
    dot->setAutoFillBackground(true);
    palette.setColor(QPalette::Window, Qt::blue);
    dot->setPalette(palette);

    PictureStage stage(picture);
    stage.resize(200, 130);  // 6 widths, 3 heights: 3 it is
    EXPECT_EQ(stage.Multiple(), 3);
    EXPECT_EQ(stage.PictureRect(), QRect(QPoint((200 - 87) / 2, (130 - 120) / 2), QSize(87, 120)));
    const QImage shown = stage.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = stage.PictureRect().topLeft();
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx)
            EXPECT_EQ(QColor(shown.pixel(origin + QPoint(15 + dx, 21 + dy))), QColor(Qt::blue)) << dx << "," << dy;
    EXPECT_EQ(QColor(shown.pixel(origin + QPoint(14, 21))), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(origin + QPoint(18, 21))), QColor(Qt::red));
    EXPECT_NE(QColor(shown.pixel(origin - QPoint(1, 1))), QColor(Qt::red)) << "the ground, not the picture";
}

// The bands of an area cover it once, each of whole squares, within the
// pixels and rows that Qt's raster engine keeps on the painting thread.
TEST(Bands, CoverTheAreaOnceInWholeSquaresWithinTheLimits) {
    struct Case {
        QRect area;
        int unit;
        int scale;
    };
    const Case cases[] = {
        {{0, 0, 290, 400}, 1, 1},        // the background at 1x
        {{0, 0, 290, 400}, 1, 2},        // ... on a screen of twice the pixels
        {{-3, 7, 3840, 135}, 1, 1},      // the ground above the picture in full screen at 4K
        {{1195, 80, 1450, 2000}, 5, 1},  // the picture at 5x
        {{40, 60, 95, 95}, 5, 1},        // one cell at 5x
        {{0, 0, 1160, 1600}, 4, 2},      // the picture at 4x on a screen of twice the pixels
        {{0, 0, 4060, 5600}, 14, 1},     // so large a multiple that a band is one square wide
        {{0, 0, 300, 300}, 150, 1},      // squares larger than a band's pixels: one square each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area.width() << "x" << c.area.height() << " in squares of " << c.unit
                                        << " at scale " << c.scale);
        QRegion covered;
        qint64 pixels = 0;
        ForEachBand(c.area, c.unit, c.scale, [&](const QRect& band) {
            EXPECT_TRUE(c.area.contains(band));
            EXPECT_FALSE(covered.intersects(band)) << "bands overlap at " << band.x() << "," << band.y();
            EXPECT_EQ((band.x() - c.area.x()) % c.unit, 0);
            EXPECT_EQ((band.y() - c.area.y()) % c.unit, 0);
            EXPECT_EQ(band.width() % c.unit, 0);
            EXPECT_EQ(band.height() % c.unit, 0);
            const int square = c.unit * c.scale;
            const bool oneSquare = band.width() == c.unit && band.height() == c.unit;
            if (!oneSquare) {
                EXPECT_LE(band.width() * band.height() * c.scale * c.scale, kBandPixels);
                EXPECT_LE(band.height() * c.scale, std::max(kBandRows, square));
            }
            covered += band;
            pixels += qint64(band.width()) * band.height();
        });
        EXPECT_EQ(covered, QRegion(c.area));
        EXPECT_EQ(pixels, qint64(c.area.width()) * c.area.height());
    }
}

// The threads of this process that Qt's pool started (Qt names them so).
int PooledThreads() {
    int pooled = 0;
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name("/proc/self/task/" + task + "/comm");
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Thread (pooled)") ++pooled;
    }
    return pooled;
}

// Drawn whole at 2x and at 5x (full screen at 1920 x 1080 and 3840 x 2160),
// the game's picture is each of its pixels as a square of n by n, and takes
// no thread of Qt's pool, which would then wake at every step.
TEST(PictureStage, DrawsTheEnlargedPictureExactlyOnThePaintingThreadAlone) {
    ASSERT_TRUE(QDir("/proc/self/task").exists()) << "no /proc here to count threads in";
    struct Case {
        QSize stage;
        int multiple;
    };
    for (const Case& c : {Case{{1920, 1055}, 2}, Case{{3840, 2135}, 5}}) {
        SCOPED_TRACE(testing::Message() << c.multiple << "x");
        auto* view = new MainView;
        PictureStage stage(view);
        stage.resize(c.stage);
        ASSERT_EQ(stage.Multiple(), c.multiple);
        ASSERT_EQ(PooledThreads(), 0) << "a pooled thread before the stage drew anything";
        // Into the format of a window's backing store, as the screen takes it:
        // first two places apart, as a step repaints them (the painter then
        // clipped to a region of several rectangles), then all of it.
        QImage shown(stage.size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::green);
        const QRect whole = stage.PictureRect();
        const QRegion apart = QRegion(whole.adjusted(0, 0, -whole.width() / 2 - 1, 0)) +
                              QRegion(whole.adjusted(whole.width() / 2 + 1, 0, 0, 0));
        stage.render(&shown, apart.boundingRect().topLeft(), apart);
        EXPECT_EQ(PooledThreads(), 0) << "after drawing two parts";
        stage.render(&shown);
        EXPECT_EQ(PooledThreads(), 0) << "after drawing all of it";

        QImage picture(view->size(), QImage::Format_ARGB32_Premultiplied);
        view->render(&picture);
        const QPoint origin = stage.PictureRect().topLeft();
        int wrong = 0;
        QString first;
        for (int y = 0; y < stage.PictureRect().height(); ++y)
            for (int x = 0; x < stage.PictureRect().width(); ++x)
                if (shown.pixel(origin + QPoint(x, y)) != picture.pixel(x / c.multiple, y / c.multiple) && wrong++ == 0)
                    first = QString("%1,%2").arg(x).arg(y);
        EXPECT_EQ(wrong, 0) << "pixels unlike the picture's, the first at " << first.toStdString();
        // The ground is drawn around it, the same everywhere.
        EXPECT_NE(QColor(shown.pixel(0, 0)), QColor(Qt::green));
        EXPECT_EQ(shown.pixel(origin - QPoint(1, 1)), shown.pixel(0, 0));
        EXPECT_EQ(shown.pixel(stage.PictureRect().bottomRight() + QPoint(1, 1)), shown.pixel(0, 0));
    }
}

}  // namespace
}  // namespace vorlek::ui::test
