// The screen scale the window is drawn at.
#pragma once

#include <QSize>
#include <QString>

namespace vorlek::ui {

// The main window with its menu bar and a window manager's title bar, at
// scale 1: what must fit on the screen.
inline constexpr QSize kWindowAtScaleOne{300, 460};

// The scale to draw at: the largest whole number, at least 1, that does not
// exceed requested and at which windowAtOne fits in available (in device pixels).
int FittingScale(double requested, QSize windowAtOne, QSize available);

// Makes the scale a whole number, the nearest to the one asked for,
// so that each tile pixel becomes one pixel or a square of them and bevels
// and grid lines stay even. Qt's rounding
// policy covers the screen's own factor; the factors asked for in
// QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS, which Qt applies as they
// stand, are rounded here. A rounding policy the user sets wins over all of
// it. Call before the application object is made.
void RoundScaleToWholePixels();

// Lowers a scale of 2 or more asked for in QT_SCALE_FACTOR until the window
// fits in the primary screen's available area, which a short-lived
// application object measures. Call after RoundScaleToWholePixels and before
// the application object is made.
void FitScaleToScreen(int argc, char** argv);

// When the scale drawn at differs from the one asked for, a line that says
// so; empty otherwise. Call after the two above.
QString ScaleNote();

}  // namespace vorlek::ui
