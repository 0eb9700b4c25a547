// The program's one typeface, "Courier New" bold, at the pixel sizes the
// window layout was made for.
#pragma once

#include <QFont>

namespace vorlek::ui {

// Point sizes of the layout at 96 dots per inch, as pixels, so that text
// widths do not follow the screen's resolution.
inline constexpr int kSmallText = 16;   // 12 pt
inline constexpr int kTitleText = 19;   // 14.25 pt
inline constexpr int kBannerText = 21;  // 15.75 pt

// Courier New bold where it is installed, else its metric twin Liberation
// Mono, else another fixed-width face: the layout needs every character as
// wide as Courier's, which a proportional fallback is not.
QFont CourierBold(int pixelSize);

}  // namespace vorlek::ui
