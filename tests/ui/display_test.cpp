// What the windows look like whatever the machine offers: text in a
// fixed-width bold face that no label clips, and tiles drawn at a whole
// multiple of their pixels. Each is also run by ctest in a second set-up:
// without the Liberation fonts, and at a fractional QT_SCALE_FACTOR.
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

#include "tile_pictures.h"
#include "window_fixture.h"

namespace vorlek::ui::test {
namespace {

// Whether the label's text stands whole inside it: the ink of each line (or,
// where the label wraps, of each word) within the label's width, and the
// lines' glyphs above their baselines within its height.
::testing::AssertionResult Fits(const QLabel& label) {
    const QFontMetrics metrics(label.font());
    const QStringList pieces = label.wordWrap() ? label.text().split(' ') : label.text().split('\n');
    for (const QString& piece : pieces) {
        const QRect ink = metrics.tightBoundingRect(piece);
        if (ink.left() < 0 || ink.right() >= label.width())
            return ::testing::AssertionFailure() << '"' << piece.toStdString() << "\" reaches x " << ink.right()
                                                 << " in a label " << label.width() << " wide";
    }
    const int lines = label.wordWrap() ? label.heightForWidth(label.width()) / metrics.lineSpacing() : int(pieces.size());
    const int height = (lines - 1) * metrics.lineSpacing() + metrics.ascent();
    if (height > label.height())
        return ::testing::AssertionFailure() << lines << " lines are " << height << " high in " << label.height();
    return ::testing::AssertionSuccess();
}

// A label too narrow for a translation shows it cut with an ellipsis, and
// whole in its tooltip and to a screen reader.
void ExpectFixedWidthBoldAndWhole(QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString() + " \"" + label->text().toStdString() + '"');
        const QFontInfo info(label->font());
        EXPECT_TRUE(info.fixedPitch()) << info.family().toStdString();
        EXPECT_TRUE(info.bold());
        EXPECT_TRUE(Fits(*label));
        if (!label->toolTip().isEmpty()) {
            EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
            EXPECT_EQ(label->accessibleName(), label->toolTip());
        }
    }
}

using DisplayTest = WindowFixture;

TEST_F(DisplayTest, EveryLabelIsFixedWidthBoldAndShowsItsLongestTextWhole) {
    // Where the machine is set up without them, the Liberation fonts must really be missing.
    if (qEnvironmentVariableIsSet("VORLEK_TEST_WITHOUT_FONT")) {
        ASSERT_FALSE(QFontDatabase::hasFamily(qEnvironmentVariable("VORLEK_TEST_WITHOUT_FONT")));
    }
    // The widest texts the read-outs take in play, as the engine gives them.
    window_->View().SetReadout(Label::Score, "32767");
    window_->View().SetReadout(Label::Rows, "32767");
    window_->View().SetReadout(Label::Level, "No level");

    ExpectFixedWidthBoldAndWhole(window_->View());
    Trigger(MenuItem::About);
    ASSERT_NE(window_->About(), nullptr);
    ExpectFixedWidthBoldAndWhole(*window_->About());
    Trigger(MenuItem::TopTen);
    ASSERT_NE(window_->Scores().Window(), nullptr);
    ExpectFixedWidthBoldAndWhole(*window_->Scores().Window());
    // The replay's state, at its longest.
    window_->View().ShowReplayState(QCoreApplication::translate("vorlek::ui::Replay", "Replay paused"));
    ExpectFixedWidthBoldAndWhole(window_->View());
}

TEST_F(DisplayTest, TilesAreDrawnAtAWholeMultipleOfTheirPixels) {
    StartGame(3, 2);
    Step(2);  // a magenta T-shaped piece with block 0 in column 3, row 17
    // grab() paints the view now, from the cells the step handed it.
    const QPixmap grab = window_->View().grab();
    const double scale = grab.devicePixelRatio();
    ASSERT_EQ(scale, std::round(scale)) << "the window is drawn at a fractional scale";
    const int factor = static_cast<int>(scale);
    const QImage screen = grab.toImage().convertToFormat(QImage::Format_RGB32);
    const QImage tile = TileImage(2).scaled(kTileSize * factor, kTileSize * factor);  // each pixel a square
    const QPoint origin = BoardCellOrigin(CellIndex(3, 17)) * factor;
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            ASSERT_EQ(screen.pixel(origin + QPoint(x, y)) | 0xFF000000, tile.pixel(x, y)) << x << "," << y << " at scale " << factor;
}

}  // namespace
}  // namespace vorlek::ui::test
