#include "scaling.h"

#include <algorithm>

#include <cmath>

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

namespace vorlek::ui {
namespace {

// A factor as the largest whole number not above it, at least 1; text that
// is no number is left alone.
QString Rounded(const QString& factor) {
    bool ok = false;
    const double value = factor.toDouble(&ok);
    if (!ok || value <= 0) return factor;
    return QString::number(std::max(1, static_cast<int>(std::floor(value + 1e-9))));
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

int FittingScale(double requested, QSize windowAtOne, QSize available) {
    int scale = std::max(1, static_cast<int>(std::floor(requested + 1e-9)));
    while (scale > 1 && (windowAtOne.width() * scale > available.width() || windowAtOne.height() * scale > available.height()))
        --scale;
    return scale;
}

void FitScaleToScreen(int argc, char** argv) {
    bool ok = false;
    const double asked = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    // At scale 1 the window fits any screen; only a larger one is measured,
    // so that an ordinary start costs nothing more.
    if (!ok || asked < 2) return;
    {
        QGuiApplication probe(argc, argv);
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr) return;
        const double ratio = screen->devicePixelRatio();
        const QSize available = screen->availableGeometry().size() * ratio;
        // The screen's own factor stays; the one asked for gives way.
        const int scale = FittingScale(ratio, kWindowAtScaleOne, available);
        if (scale == qRound(ratio)) return;
        const double own = ratio / asked;
        qputenv("QT_SCALE_FACTOR", QByteArray::number(std::max(1.0, scale / own)));
    }
}

void RoundScaleToWholePixels() {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR_ROUNDING_POLICY")) return;
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    RoundVariable("QT_SCALE_FACTOR", ";");
    RoundVariable("QT_SCREEN_SCALE_FACTORS", ";");
}

}  // namespace vorlek::ui
