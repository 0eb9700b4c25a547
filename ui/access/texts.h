// The window's texts, which the model keeps as UTF-8 in English, as Qt
// strings in the player's language.
#pragma once

#include <string>
#include <string_view>

#include <QCoreApplication>
#include <QString>

#include "vorlek/shown_text.h"

namespace vorlek::ui {

inline QString FromModel(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text that the model marks as shown (vorlek/shown_text.h), as the window
// shows it: translated where the player's language has it, else as it is.
inline QString Shown(std::string_view where, std::string_view text) {
    return QCoreApplication::translate(std::string(where).c_str(), std::string(text).c_str());
}

// A caption without the & that marks its access key ("&&" is a plain &).
inline QString WithoutAccessKey(const QString& caption) {
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        plain += caption[i];
    }
    return plain;
}

// The program's name, as its windows and boxes are titled.
inline QString Title() { return QStringLiteral("VORLEK Classic 2.0"); }

}  // namespace vorlek::ui
