// Large fills and copies drawn in bands. Qt's raster engine (6.4) hands a
// large one in parts to a pool of threads of its own, which then wake at
// every repaint that draws one (seen for the 290 x 400 background at 1x and
// for the enlarged picture at 2x and 5x); bands of a few thousand pixels stay
// on the painting thread, and cost no more.
#pragma once

#include <algorithm>

#include <QRect>

namespace vorlek::ui {

inline constexpr int kBandPixels = 16 * 1024;  // of the screen's own, device pixels
inline constexpr int kBandRows = 64;

// Calls draw with each band of area, row after row: area and the bands are
// made of whole squares of unit x unit (area's corner a corner of one), and
// each band holds at most kBandPixels pixels in kBandRows rows of the device
// that shows scale of them to each unit, but one square where that is more.
template <typename Draw>
void ForEachBand(const QRect& area, int unit, int scale, Draw draw) {
    const int square = unit * scale;  // a square's side on the device
    const int across = std::clamp(kBandPixels / (square * square), 1, std::max(1, area.width() / unit));
    const int columns = across * unit;
    const int down = std::max(1, std::min(kBandRows / square, kBandPixels / (across * square * square)));
    const int rows = down * unit;
    for (int y = area.top(); y <= area.bottom(); y += rows)
        for (int x = area.left(); x <= area.right(); x += columns)
            draw(QRect(x, y, std::min(columns, area.right() + 1 - x), std::min(rows, area.bottom() + 1 - y)));
}

}  // namespace vorlek::ui
