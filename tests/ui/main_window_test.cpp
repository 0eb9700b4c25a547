// What the main window shows: the well, the preview, the frames, the tiles
// and the labels, read back from the screen's copy of the client area.
#include <QFontInfo>
#include <QMenuBar>
#include <QTest>

#include "engine_figures.h"
#include "pictures.h"
#include "tile_pictures.h"
#include "window_fixture.h"

namespace vorlek::ui::test {
namespace {

// Opaque black, with the alpha byte set so it compares directly with QImage::pixel. It is the body
// of an empty tile and the outline of a coloured one.
constexpr QRgb kBlack = 0xFF000000;
// The dark grey of the frame lines, and of the right column and bottom row of an empty tile.
constexpr QRgb kGrid = 0xFF404040;

// The main window's backdrop as built into the program. It is the reference for every pixel that
// no tile or frame covers; the Pictures test below checks that it exists at 290 x 400.
QImage Background() { return *Picture("background-main"); }

// The top-left pixel of a board cell. That pixel lies on the frame line: the top-row test finds
// Cell(2, 19).y() and Cell(1, 10).x() both at 19, the well frame's first line.
QPoint Cell(int column, int row) { return BoardCellOrigin(CellIndex(column, row)); }

// An empty tile, or the part of it that no frame line covers.
void ExpectEmptyTile(const QImage& screen, QPoint origin, const std::string& where) {
    // Failures name the cell, since the caller loops over many of them.
    SCOPED_TRACE(where);
    // Pixels (8, 8) and (17, 17) lie inside the black body; 17 is the last pixel before the grey
    // edge at 18.
    EXPECT_EQ(CellPixel(screen, origin, 8, 8), kBlack);
    EXPECT_EQ(CellPixel(screen, origin, 17, 17), kBlack);
    EXPECT_EQ(CellPixel(screen, origin, 18, 5), kGrid);  // right column
    EXPECT_EQ(CellPixel(screen, origin, 5, 18), kGrid);  // bottom row
    EXPECT_EQ(CellPixel(screen, origin, 18, 18), kGrid);
}

using WindowTest = WindowFixture;

// Nothing has started yet, so every board and preview cell must be an empty tile, with the
// readouts at their start texts.
TEST_F(WindowTest, AtStartTheWellAndPreviewAreEmptyTilesAndTheLabelsReadZero) {
    const QImage screen = Screen();
    ASSERT_EQ(screen.size(), kMainClientSize);
    // kVisibleCells covers only the rows that show, so rows 20 and 21 are not checked here.
    for (int cell = 0; cell < kVisibleCells; ++cell)
        ExpectEmptyTile(screen, BoardCellOrigin(cell), "board cell " + std::to_string(cell));
    for (int cell = 0; cell < PreviewCells; ++cell)
        ExpectEmptyTile(screen, PreviewCellOrigin(cell), "preview cell " + std::to_string(cell));

    EXPECT_EQ(Readout(Label::Score).text(), "0");
    EXPECT_EQ(Readout(Label::Rows).text(), "0");
    EXPECT_EQ(Readout(Label::Level).text(), "No level");
    EXPECT_FALSE(Readout(Label::GameOver).isVisible());
    EXPECT_FALSE(Readout(Label::Paused).isVisible());
    // The gravity timer stays off until a game starts, so no step can fall on an idle board.
    EXPECT_FALSE(window_->GravityTimer().isActive());
}

TEST_F(WindowTest, TheBackgroundShowsAroundTheWellAndInPlaceOfRowsTwentyAndTwentyOne) {
    // The engine paints row 20 at start and pieces paint row 21: neither may show.
    for (int column = 1; column <= BoardColumns; ++column) {
        // Tile 1 is put in every column of both hidden rows; if either row were drawn, its red
        // would replace the background at the points below.
        GameValue().board[static_cast<std::size_t>(CellIndex(column, 20))] = 1;
        GameValue().board[static_cast<std::size_t>(CellIndex(column, 21))] = 1;
    }
    // Show repaints the view from the changed game value; Screen then reads the result.
    window_->View().Show(GameValue());
    const QImage screen = Screen();
    const QImage background = Background();
    // The points lie around the well and the preview, from the corner (0, 0) to (289, 399), the
    // last pixel of the 290 x 400 picture.
    for (QPoint p : {QPoint(0, 0), QPoint(25, 5), QPoint(100, 18), QPoint(170, 10), QPoint(10, 200), QPoint(180, 200),
                     QPoint(200, 390), QPoint(289, 399), QPoint(230, 113)}) {
        // OR-ing in 0xFF000000 forces the alpha byte to opaque, so only the colour of the screen
        // pixel counts.
        EXPECT_EQ(screen.pixel(p) | 0xFF000000, background.pixel(p)) << p.x() << "," << p.y();
    }
}

TEST_F(WindowTest, FramesLieOnTheirLinesInDarkGrey) {
    const QImage screen = Screen();
    const QImage background = Background();
    // The well frame is the QRect (19, 19, 153, 362), so its far lines are at x = 19 + 153 - 1 =
    // 171 and y = 19 + 362 - 1 = 380. The preview frame (190, 111, 77, 61) ends at x = 266 and y =
    // 171. These points are corners and midpoints of those lines.
    const std::vector<QPoint> onFrames{{19, 19},   {171, 19},  {19, 380},  {171, 380}, {95, 19},   {95, 380},
                                       {19, 200},  {171, 200}, {190, 111}, {190, 112}, {266, 112}, {190, 171},
                                       {266, 171}, {228, 112}, {228, 171}, {266, 140}};
    for (QPoint p : onFrames) EXPECT_EQ(screen.pixel(p) | 0xFF000000, kGrid) << p.x() << "," << p.y();
    // Each point here sits one pixel outside a frame line: 18 beside 19, 172 beside 171, 381 below
    // 380, and 189 and 267 around the preview. Each must show plain background, which proves the
    // lines are one pixel wide.
    const std::vector<QPoint> besideFrames{{18, 200},  {172, 200}, {95, 381},  {189, 140},
                                           {267, 140}, {228, 172}, {228, 111}, {191, 110}};
    for (QPoint p : besideFrames) EXPECT_EQ(screen.pixel(p) | 0xFF000000, background.pixel(p)) << p.x() << "," << p.y();
}

TEST_F(WindowTest, AMovedPieceShowsItsTileAtItsNewCellsAndLeavesEmptyTilesBehind) {
    StartGame(3, 2);  // a T-shaped piece, a bar in the preview
    Step(2);          // block 0 in row 17
    // Right moves the whole T one column, from (2..4, 17) and (3, 18) to (3..5, 17) and (4, 18).
    QTest::keyClick(window_.get(), Qt::Key_Right);
    const QImage screen = Screen();

    // Tile 2: face #B200B2, light edge #FF00FF, shaded edge #900090, black outline.
    const QPoint moved = Cell(5, 17);
    EXPECT_EQ(CellPixel(screen, moved, 8, 8), 0xFFB200B2);
    EXPECT_EQ(CellPixel(screen, moved, 1, 1), 0xFFB200B2);
    EXPECT_EQ(CellPixel(screen, moved, 16, 16), 0xFFB200B2);
    // The light edge runs along column 0 and row 0. At (0, 17) the shade wins, because row 17 is
    // tested before column 0, as in the tile test below.
    EXPECT_EQ(CellPixel(screen, moved, 0, 8), 0xFFFF00FF);
    EXPECT_EQ(CellPixel(screen, moved, 8, 0), 0xFFFF00FF);
    EXPECT_EQ(CellPixel(screen, moved, 0, 16), 0xFFFF00FF);
    EXPECT_EQ(CellPixel(screen, moved, 17, 0), 0xFF900090);
    EXPECT_EQ(CellPixel(screen, moved, 17, 8), 0xFF900090);
    EXPECT_EQ(CellPixel(screen, moved, 8, 17), 0xFF900090);
    EXPECT_EQ(CellPixel(screen, moved, 0, 17), 0xFF900090);
    // Column 18 and row 18 are the black outline, which beats both edges.
    EXPECT_EQ(CellPixel(screen, moved, 18, 8), kBlack);
    EXPECT_EQ(CellPixel(screen, moved, 8, 18), kBlack);
    for (QPoint cell : {Cell(3, 17), Cell(4, 17), Cell(4, 18)}) EXPECT_EQ(CellPixel(screen, cell, 8, 8), 0xFFB200B2);
    ExpectEmptyTile(screen, Cell(2, 17), "the cell the piece left");
    ExpectEmptyTile(screen, Cell(3, 18), "the cell the piece left above");

    // The preview: the lying bar in tile 1 on cells 4 to 7.
    for (int cell = 0; cell < PreviewCells; ++cell) {
        // Preview cells 0 to 3 and 8 onwards stay black; only 4 to 7 hold the bar's red face.
        const bool bar = cell >= 4 && cell <= 7;
        EXPECT_EQ(CellPixel(screen, PreviewCellOrigin(cell), 8, 8), bar ? 0xFFB20000 : kBlack) << "preview " << cell;
    }
    // ScoreAfter(1) is the score once one piece is in play, so moving the piece sideways adds
    // nothing to it.
    EXPECT_EQ(Readout(Label::Score).text(), QString::number(vorlek::testing::ScoreAfter(1)));
}

TEST_F(WindowTest, ATileInTheTopRowMeetsTheFrameWithoutCoveringIt) {
    // The cells are the top row and the leftmost column, the ones bordering the frame on top and
    // on the left.
    GameValue().board[static_cast<std::size_t>(CellIndex(2, 19))] = 1;
    GameValue().board[static_cast<std::size_t>(CellIndex(1, 10))] = 1;
    window_->View().Show(GameValue());
    const QImage screen = Screen();
    const QPoint top = Cell(2, 19);
    EXPECT_EQ(top.y(), 19);
    // Pixel row 0 of the top cell keeps the frame's grey, and row 1 already shows tile 1's face.
    // The tile is drawn beside the frame line and never over it.
    EXPECT_EQ(CellPixel(screen, top, 8, 0), kGrid);
    EXPECT_EQ(CellPixel(screen, top, 8, 1), 0xFFB20000);
    const QPoint left = Cell(1, 10);
    EXPECT_EQ(left.x(), 19);
    EXPECT_EQ(CellPixel(screen, left, 0, 8), kGrid);
    EXPECT_EQ(CellPixel(screen, left, 1, 8), 0xFFB20000);
}

// Each case gives a tile's three colours, as a test parameter.
struct TileColours {
    Tile tile;
    QRgb face;
    QRgb light;
    QRgb shade;
};

// Lets gtest print a case as "tile N" instead of a dump of its bytes.
void PrintTo(const TileColours& colours, std::ostream* out) { *out << "tile " << int(colours.tile); }

class TilePictureTest : public ::testing::TestWithParam<TileColours> {};

TEST_P(TilePictureTest, BevelFaceEdgesAndOutlineCoverTheirPixels) {
    const TileColours colours = GetParam();
    const QImage image = TileImage(colours.tile);
    ASSERT_EQ(image.size(), QSize(19, 19));
    for (int y = 0; y < 19; ++y) {
        for (int x = 0; x < 19; ++x) {
            QRgb expected = colours.face;
            // Order decides the overlaps: the outline beats the shade, and the shade beats the
            // light. So (0, 18) is black, (17, 0) is shade and (0, 0) is light.
            if (x == 18 || y == 18) {
                expected = kBlack;
            } else if (x == 17 || y == 17) {
                expected = colours.shade;
            } else if (x == 0 || y == 0) {
                expected = colours.light;
            }
            // ASSERT stops at the first wrong pixel, instead of reporting up to 361 of them.
            ASSERT_EQ(image.pixel(x, y), expected) << "tile " << int(colours.tile) << " at " << x << "," << y;
        }
    }
}

std::string TileName(const ::testing::TestParamInfo<TileColours>& info) {
    // The cases are named Tile0 to Tile6 in gtest's output.
    return "Tile" + std::to_string(info.param.tile);
}

INSTANTIATE_TEST_SUITE_P(Tiles, TilePictureTest,
                         ::testing::Values(TileColours{0, 0xFF595959, 0xFF808080, 0xFF404040},
                                           TileColours{1, 0xFFB20000, 0xFFFF0000, 0xFF900000},
                                           TileColours{2, 0xFFB200B2, 0xFFFF00FF, 0xFF900090},
                                           TileColours{3, 0xFF00B200, 0xFF00FF00, 0xFF009000},
                                           TileColours{4, 0xFF0000B2, 0xFF0000FF, 0xFF000090},
                                           TileColours{5, 0xFF00B2B2, 0xFF00FFFF, 0xFF009090},
                                           TileColours{6, 0xFFB2B200, 0xFFFFFF00, 0xFF909000}),
                         TileName);

TEST(EmptyTilePicture, IsBlackButForItsGreyRightColumnAndBottomRow) {
    const QImage image = TileImage(EmptyTile);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 19; ++x) ASSERT_EQ(image.pixel(x, y), x == 18 || y == 18 ? kGrid : kBlack) << x << "," << y;
    // Converting the image to a pixmap must give an opaque pixmap.
    EXPECT_FALSE(QPixmap::fromImage(image).hasAlphaChannel());
}

TEST(Pictures, AreBuiltIntoTheProgramPixelForPixelAsDrawn) {
    struct Expected {
        const char* name;
        QSize size;
    };
    for (const Expected& e : {Expected{"background-main", {290, 400}}, Expected{"background-about", {300, 160}},
                              Expected{"background-scores", {400, 400}}}) {
        SCOPED_TRACE(e.name);
        const Result<QImage> picture = Picture(e.name);
        ASSERT_TRUE(picture) << picture.Reason();
        const QImage built = *picture;
        ASSERT_EQ(built.size(), e.size);
        // The file in assets/ is converted to RGB32 so that its format matches the built-in copy
        // before the two are compared.
        const QImage drawn =
            QImage(QString(VORLEK_ASSETS_DIR "/") + e.name + ".png").convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(built == drawn) << "the built-in pixels differ from the picture in assets/";
    }
    // An unknown name gives a failed Result whose reason names the picture.
    const Result<QImage> missing = Picture("no-such-picture");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Reason(), "the picture no-such-picture is not built into the program");
    // The icon comes from Qt's resource system, at 64 x 64.
    EXPECT_EQ(QImage(":/icon.png").size(), QSize(64, 64));
}

TEST_F(WindowTest, LabelsUseCourierNewBoldOrItsMetricTwin) {
    struct Expected {
        const char* name;
        const char* text;
        int pixelSize;
    };
    for (const Expected& e :
         {Expected{"title", "VORLEK Classic", 19}, Expected{"nextCaption", "Next:", 16},
          Expected{"scoreCaption", "Score:", 16}, Expected{"rowsCaption", "Lines:", 16},
          Expected{"levelCaption", "Level:", 16}, Expected{"gameOver", "You loose", 19}, Expected{"paused", "Paused", 19}}) {
        SCOPED_TRACE(e.name);
        auto* found = window_->View().findChild<QLabel*>(e.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text(), e.text);
        const QFontInfo info(found->font());
        // Liberation Mono is accepted as the metric twin of Courier New wherever Courier New is
        // not installed.
        EXPECT_TRUE(info.family() == "Courier New" || info.family() == "Liberation Mono")
            << info.family().toStdString();
        EXPECT_TRUE(info.bold());
        EXPECT_EQ(info.pixelSize(), e.pixelSize);
    }
    // The title wraps onto two lines, both of which stand whole above their
    // baselines within its 81 x 41 pixels.
    auto* title = window_->View().findChild<QLabel*>("title");
    const QFontMetrics metrics(title->font());
    // The height at 81 pixels wide is exactly two line spacings, so the title wraps once and no
    // more.
    EXPECT_EQ(title->heightForWidth(81), 2 * metrics.lineSpacing());
    // The second line starts one line spacing down, and its glyphs need the ascent above their
    // baseline; together they must fit within the label's 41 pixels.
    EXPECT_LE(metrics.lineSpacing() + metrics.ascent(), 41);
}

TEST_F(WindowTest, LabelTextIsLightOnTheBackground) {
    // Some pixel inside "Score:" is near white, and the label paints no box of its own.
    const QImage screen = Screen();
    const QImage background = Background();
    // The box spans x 190 to 246 and y 181 to 197, around the "Score:" caption.
    const QRect area(190, 181, 57, 17);
    int light = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // qGray above 200 counts a pixel as near white.
            if (qGray(screen.pixel(x, y)) > 200) ++light;
        }
    }
    EXPECT_GT(light, 20);
    // The bottom-right corner still matches the backdrop, so the label paints no background box.
    EXPECT_EQ(screen.pixel(area.bottomRight()) | 0xFF000000, background.pixel(area.bottomRight()));
}

TEST_F(WindowTest, TheWindowOpensAtThePicturesSizeShowingEveryControlWholeAndMayGrow) {
    EXPECT_EQ(window_->windowTitle(), "VORLEK Classic 2.0");
    // The smallest size the window allows is the size it opens at.
    EXPECT_EQ(window_->minimumSizeHint(), window_->size()) << "never smaller than the picture";
    EXPECT_TRUE(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window_->windowType(), Qt::Window);  // listed in the task bar like any window
    const QRect client = window_->View().rect();
    // The view starts right below the menu bar, so the 400-pixel picture is never covered.
    EXPECT_EQ(window_->View().mapTo(window_.get(), QPoint(0, 0)).y(), window_->menuBar()->height());
    EXPECT_EQ(window_->size(), QSize(290, 400 + window_->menuBar()->height()));
    // Every label must lie whole within the client rectangle, none of it cut off.
    for (QLabel* control : window_->View().findChildren<QLabel*>())
        EXPECT_TRUE(client.contains(control->geometry())) << control->objectName().toStdString();
    EXPECT_TRUE(client.contains(QRect(19, 19, 153, 362)));  // the well's frame
    EXPECT_TRUE(client.contains(QRect(190, 111, 77, 61)));  // the preview's frame
}

}  // namespace
}  // namespace vorlek::ui::test
