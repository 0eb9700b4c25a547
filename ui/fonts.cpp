#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace vorlek::ui {

namespace {
constexpr auto kFamily = "Courier New";
constexpr auto kStandIn = "Liberation Mono";
}  // namespace

void UseCourierNew() {
    // An installed family is used as it is; the substitution applies only when it is missing.
    if (QFontDatabase::families().contains(kFamily)) return;
    QFont::insertSubstitution(kFamily, kStandIn);
}

QFont CourierBold(int pixelSize) {
    QFont font(kFamily);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

}  // namespace vorlek::ui
