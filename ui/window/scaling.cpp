#include "scaling.h"

#include <algorithm>

#include <cmath>

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

namespace vorlek::ui {
namespace {

// What the user asked for, before it was made whole: told if it is not what is drawn.
QString askedScale;
QString askedScreenScales;

// A factor as the nearest whole number, at least 1 (a half goes up); text
// that is no number is left alone.
QString Rounded(const QString& factor) {
    bool ok = false;
    const double value = factor.toDouble(&ok);
    if (!ok || value <= 0) return factor;
    return QString::number(std::max(1, static_cast<int>(std::floor(value + 0.5 + 1e-9))));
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
    askedScale = qEnvironmentVariable("QT_SCALE_FACTOR");
    askedScreenScales = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    RoundVariable("QT_SCALE_FACTOR", ";");
    RoundVariable("QT_SCREEN_SCALE_FACTORS", ";");
}

}  // namespace vorlek::ui

namespace vorlek::ui {

QString ScaleNote() {
    QStringList notes;
    const auto differs = [](const QString& asked, const QString& drawn) {
        if (asked.isEmpty() || asked == drawn) return false;
        bool askedOk = false;
        bool drawnOk = false;
        const double a = asked.toDouble(&askedOk);
        const double d = drawn.toDouble(&drawnOk);
        return !askedOk || !drawnOk || a != d;
    };
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
    if (differs(askedScale, scale))
        notes << QString("QT_SCALE_FACTOR=%1 is drawn at %2").arg(askedScale, scale);
    const QString screens = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS");
    if (!askedScreenScales.isEmpty() && askedScreenScales != screens)
        notes << QString("QT_SCREEN_SCALE_FACTORS=%1 is drawn at %2").arg(askedScreenScales, screens);
    if (notes.isEmpty()) return {};
    return notes.join("; ") + ", the nearest whole scale that fits the screen: tiles stay sharp only at whole scales";
}

}  // namespace vorlek::ui
