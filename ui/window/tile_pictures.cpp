/*
 * Draws each tile picture pixel by pixel: tiles other than EmptyTile take their face, light and
 * shade colours from kBevels by tile number, and EmptyTile is a black cell whose right column and
 * bottom row are grid-coloured. TilePictures turns each picture into a pixmap once, at
 * construction, and stores it at its tile's index.
 */
#include "tile_pictures.h"

namespace vorlek::ui {

namespace {

struct Bevel {
    QRgb face;
    QRgb light;
    QRgb shade;
};

constexpr std::array<Bevel, 7> kBevels{{
    {0xFF595959, 0xFF808080, 0xFF404040},
    {0xFFB20000, 0xFFFF0000, 0xFF900000},
    {0xFFB200B2, 0xFFFF00FF, 0xFF900090},
    {0xFF00B200, 0xFF00FF00, 0xFF009000},
    {0xFF0000B2, 0xFF0000FF, 0xFF000090},
    {0xFF00B2B2, 0xFF00FFFF, 0xFF009090},
    {0xFFB2B200, 0xFFFFFF00, 0xFF909000},
}};

constexpr QRgb kBlack = 0xFF000000;
constexpr int kLast = kTileSize - 1;  // the outline's column and row

// The outer edges are checked first, so where edges meet, the darker colour wins: (0,17) is shade,
// (18,0) is black, and only (0,0) to (16,16) can be light or face.
QRgb BevelPixel(const Bevel& bevel, int x, int y) {
    if (x == kLast || y == kLast) return kBlack;
    if (x == kLast - 1 || y == kLast - 1) return bevel.shade;
    if (x == 0 || y == 0) return bevel.light;
    return bevel.face;
}

QRgb EmptyPixel(int x, int y) { return x == kLast || y == kLast ? kGridColour : kBlack; }

}  // namespace

QImage TileImage(Tile tile) {
    QImage image(kTileSize, kTileSize, QImage::Format_RGB32);
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const QRgb pixel =
                tile == EmptyTile ? EmptyPixel(x, y) : BevelPixel(kBevels[static_cast<std::size_t>(tile)], x, y);
            image.setPixel(x, y, pixel);
        }
    }
    return image;
}

TilePictures::TilePictures() {
    for (Tile tile = 0; tile <= EmptyTile; ++tile)
        pictures_[static_cast<std::size_t>(tile)] = QPixmap::fromImage(TileImage(tile));
}

}  // namespace vorlek::ui
