// The background pictures, built into the program as plain pixels.
#pragma once

#include <QImage>
#include <QString>

#include "vorlek/result.h"

namespace vorlek::ui {

// The picture of that name (background-main, background-about,
// background-scores), read in place from the program, or why the program
// holds no such picture.
Result<QImage> Picture(const QString& name);

}  // namespace vorlek::ui
