/*
 * Draws the full-screen stage: a dark fill, then a grab of the picture widget, scaled by a whole
 * number without smoothing and centred.
 */
#include "full_screen_stage.h"

#include <algorithm>

#include <QPainter>

namespace vorlek::ui {

namespace {
constexpr QColor kGround{0x10, 0x10, 0x18};
}  // namespace

FullScreenStage::FullScreenStage(QWidget* picture, QWidget* parent) : QWidget(parent), picture_(picture) {
    setObjectName("fullScreenStage");
    // paintEvent fills every pixel, so Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int FullScreenStage::Multiple() const {
    const QSize size = picture_->size();
    if (size.isEmpty()) return 1;
    // Smaller whole ratio, at least 1: a 320×200 picture in 1920×1080 gives min(6, 5) = 5.
    return std::max(1, std::min(width() / size.width(), height() / size.height()));
}

QRect FullScreenStage::PictureRect() const {
    const QSize size = picture_->size() * Multiple();
    // At 5 the 1600×1000 picture starts at (160, 40).
    return {QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

void FullScreenStage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kGround);
    // No smoothing: each pixel of the picture becomes a square of pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(PictureRect(), picture_->grab());
}

}  // namespace vorlek::ui
