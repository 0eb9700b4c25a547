#include "scaling.h"

#include <algorithm>

#include <QGuiApplication>
#include <QStringList>

namespace vorlek::ui {
namespace {

// A factor as a whole number, at least 1; text that is no number is left alone.
QString Rounded(const QString& factor) {
    bool ok = false;
    const double value = factor.toDouble(&ok);
    if (!ok || value <= 0) return factor;
    return QString::number(std::max(1, qRound(value)));
}

void RoundVariable(const char* name, const QString& separator) {
    if (!qEnvironmentVariableIsSet(name)) return;
    QStringList parts = qEnvironmentVariable(name).split(separator);
    for (QString& part : parts) {
        // An entry of QT_SCREEN_SCALE_FACTORS may name its screen: NAME=FACTOR.
        const qsizetype equals = part.lastIndexOf('=');
        part = part.left(equals + 1) + Rounded(part.mid(equals + 1));
    }
    qputenv(name, parts.join(separator).toUtf8());
}

}  // namespace

void RoundScaleToWholePixels() {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR_ROUNDING_POLICY")) return;
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    RoundVariable("QT_SCALE_FACTOR", ";");
    RoundVariable("QT_SCREEN_SCALE_FACTORS", ";");
}

}  // namespace vorlek::ui
