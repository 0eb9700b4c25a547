/*
 * Builds the one font for the window's text: bold, fixed-pitch, at a pixel size, from the first of
 * the listed families installed.
 */
#include "fonts.h"

#include <QStringList>

namespace vorlek::ui {

QFont CourierBold(int pixelSize) {
    QFont font;
    font.setFamilies({"Courier New", "Liberation Mono", "DejaVu Sans Mono", "Nimbus Mono PS", "FreeMono", "monospace"});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

}  // namespace vorlek::ui
