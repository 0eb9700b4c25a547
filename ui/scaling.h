// The screen scale the window is drawn at.
#pragma once

namespace vorlek::ui {

// Rounds the scale to a whole number, so that each tile pixel becomes one
// pixel or a square of them and bevels and grid lines stay even. Qt's rounding
// policy covers the screen's own factor; the factors asked for in
// QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS, which Qt applies as they
// stand, are rounded here. A rounding policy the user sets wins over all of
// it. Call before the application object is made.
void RoundScaleToWholePixels();

}  // namespace vorlek::ui
