#include "picture_stage.h"

#include <algorithm>
#include <utility>

#include <QPaintEvent>
#include <QPainter>

namespace vorlek::ui {

namespace {
constexpr QColor kGround{0x10, 0x10, 0x18};

// Integer division that rounds towards minus infinity, for pixels left of or
// above the picture.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

PictureStage::PictureStage(QWidget* picture, QWidget* parent) : QWidget(parent), picture_(picture) {
    setObjectName("pictureStage");
    setAttribute(Qt::WA_OpaquePaintEvent);
    picture_->setParent(this);
    picture_->move(0, 0);
}

QSize PictureStage::sizeHint() const { return picture_->size(); }
QSize PictureStage::minimumSizeHint() const { return picture_->size(); }

int PictureStage::Multiple() const {
    const QSize size = picture_->size();
    if (size.isEmpty()) return 1;
    return std::max(1, std::min(width() / size.width(), height() / size.height()));
}

QRect PictureStage::PictureRect() const {
    const QSize size = picture_->size() * Multiple();
    return {QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

void PictureStage::Changed(const QRegion& inPicture) {
    // At the multiple 1 the picture repaints itself.
    const int n = Multiple();
    if (n == 1 || inPicture.isEmpty()) return;
    const QPoint origin = PictureRect().topLeft();
    for (const QRect& part : inPicture) update(QRect(origin + part.topLeft() * n, part.size() * n));
}

void PictureStage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Place();
}

void PictureStage::Place() {
    const QRect area = PictureRect();
    if (Multiple() == 1) {
        picture_->move(area.topLeft());
        picture_->show();
    } else {
        // Hidden, the picture still draws itself when asked to; nothing of it
        // reaches the screen but through the stage.
        picture_->hide();
    }
    update();
}

void PictureStage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = PictureRect();
    for (const QRect& part : event->region() - QRegion(area)) painter.fillRect(part, kGround);
    const int n = Multiple();
    if (n > 1) {
        // Only the picture's pixels under the parts to repaint are drawn, each
        // as a square of n by n; no smoothing blurs their edges.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        for (const QRect& part : event->region() & area) {
            const QPoint from = part.topLeft() - area.topLeft();
            const QPoint to = part.bottomRight() - area.topLeft();
            const QRect source(QPoint(FloorDiv(from.x(), n), FloorDiv(from.y(), n)),
                               QPoint(FloorDiv(to.x(), n), FloorDiv(to.y(), n)));
            painter.drawPixmap(QRect(area.topLeft() + source.topLeft() * n, source.size() * n), picture_->grab(source));
        }
    }
    // At the multiple 1 the picture tells of its own first frame.
    if (onFirstFrame_ && n > 1) std::exchange(onFirstFrame_, nullptr)();
}

}  // namespace vorlek::ui
