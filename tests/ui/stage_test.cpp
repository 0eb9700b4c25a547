// Full screen: F11 or the menu item, Escape or F11 to leave, kept for the
// next start; the window's picture drawn at a whole multiple, centred on a
// dark ground, with the menus still there.
#include <QMenuBar>
#include <QPainter>
#include <QTest>

#include "full_screen_stage.h"
#include "window_fixture.h"

namespace vorlek::ui::test {
namespace {

class FullScreenTest : public WindowFixture {};

TEST_F(FullScreenTest, F11AndEscapeEnterAndLeaveAndTheChoiceIsKept) {
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_F11);
    EXPECT_TRUE(window_->isFullScreen());
    ASSERT_NE(window_->Stage(), nullptr);
    EXPECT_TRUE(window_->FullScreenItem().isChecked());
    EXPECT_TRUE(window_->menuBar()->isVisible()) << "the menus stay reachable";

    // The game goes on under the stage: a piece shows in the picture.
    StartGame(3, 2);
    Step(2);
    FullScreenStage& stage = *window_->Stage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stage.isVisible() && stage.width() > kMainClientSize.width(); }, 10000));
    const QImage shown = stage.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect picture = stage.PictureRect();
    const int n = stage.Multiple();
    const QImage view = window_->View().grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(picture.size(), kMainClientSize * n);
    EXPECT_EQ(shown.copy(picture), view.scaled(view.size() * n));
    EXPECT_EQ(QColor(shown.pixel(0, 0)).lightness() < 40, true) << "a dark ground around the picture";

    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_FALSE(window_->isFullScreen());
    EXPECT_EQ(window_->Stage(), nullptr);
    EXPECT_EQ(window_->centralWidget(), &window_->View());
    EXPECT_TRUE(window_->View().isVisible());

    window_->FullScreenItem().trigger();
    EXPECT_TRUE(window_->isFullScreen());
    window_.reset();
    openInSetUp_ = false;
    window_ = std::make_unique<MainWindow>(Hooks());
    window_->ShowAsKept();
    EXPECT_TRUE(window_->isFullScreen()) << "full screen is kept for the next start";
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_F11);
    EXPECT_FALSE(window_->isFullScreen());
}

// Every pixel of the picture becomes a whole square, as large as fits.
TEST(FullScreenStage, DrawsThePictureAtTheLargestWholeMultipleCentred) {
    QWidget picture;
    picture.resize(29, 40);
    picture.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::red);
    picture.setPalette(palette);
    auto* dot = new QWidget(&picture);  // one blue pixel at (5, 7)
    dot->setGeometry(5, 7, 1, 1);
    dot->setAutoFillBackground(true);
    palette.setColor(QPalette::Window, Qt::blue);
    dot->setPalette(palette);

    FullScreenStage stage(&picture, nullptr);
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

}  // namespace
}  // namespace vorlek::ui::test
