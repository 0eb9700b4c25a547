// The background pictures, built into the program as plain pixels.
#pragma once

#include <QImage>
#include <QString>

namespace vorlek::ui {

// The picture of that name (background-main, background-about,
// background-scores), read in place from the program; a null image when it
// has no such picture.
QImage Picture(const QString& name);

}  // namespace vorlek::ui
