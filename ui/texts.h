// The window's texts, which the model keeps as UTF-8, as Qt strings.
#pragma once

#include <string_view>

#include <QString>

#include "vorlek/window_model.h"

namespace vorlek::ui {

inline QString FromModel(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The program's name, as its windows and boxes are titled.
inline QString Title() { return FromModel(kProgramTitle); }

}  // namespace vorlek::ui
