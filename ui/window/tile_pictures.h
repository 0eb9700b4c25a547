// The eight 19 x 19 tile pictures of the board and the preview.
#pragma once

#include <array>

#include <QImage>
#include <QPixmap>

#include "vorlek/game.h"

namespace vorlek::ui {

inline constexpr int kTileSize = 19;
inline constexpr QRgb kGridColour = 0xFF404040;  // the empty tile's edges and the frames

// The picture of tile 0..7, pixel for pixel: tiles 0..6 bevelled blocks, 7 the
// black empty cell whose right column and bottom row make the well's grid.
QImage TileImage(Tile tile);

// The pictures as opaque pixmaps, made once.
class TilePictures {
  public:
    TilePictures();
    const QPixmap& operator[](Tile tile) const { return pictures_[static_cast<std::size_t>(tile)]; }

  private:
    std::array<QPixmap, 8> pictures_;
};

}  // namespace vorlek::ui
