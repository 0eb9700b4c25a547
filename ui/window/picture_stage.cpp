#include "picture_stage.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <QPaintEvent>
#include <QPainter>

#include "bands.h"

namespace vorlek::ui {

namespace {
constexpr QColor kGround{0x10, 0x10, 0x18};

// Integer division that rounds towards minus infinity, for pixels left of or
// above the picture.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

void Enlarge(const QImage& picture, const QRect& from, int n, QImage& to) {
    const int width = from.width() * n;
    for (int y = 0; y < from.height(); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(picture.constScanLine(from.y() + y)) + from.x();
        auto* first = reinterpret_cast<quint32*>(to.scanLine(y * n));
        for (int x = 0; x < from.width(); ++x) std::fill_n(first + x * n, n, in[x]);
        // The row's other n - 1 copies are the first one's.
        for (int copy = 1; copy < n; ++copy)
            std::memcpy(to.scanLine(y * n + copy), first, static_cast<std::size_t>(width) * sizeof(quint32));
    }
}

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
        // as a square of n by n. They are taken from the picture once, then
        // enlarged here a band at a time and copied to the screen as they are:
        // Qt neither scales them (no smoothing blurs their edges) nor hands a
        // large copy to its pool of threads, and no more than the picture and
        // one band are kept, whatever the multiple.
        const int scale = std::max(1, qRound(devicePixelRatioF()));  // device pixels to one of ours
        // Each part to repaint, and the picture's pixels under it, in the picture's coordinates.
        std::vector<std::pair<QRect, QRect>> parts;
        QRegion sources;
        for (const QRect& part : event->region() & area) {
            const QPoint from = part.topLeft() - area.topLeft();
            const QPoint to = part.bottomRight() - area.topLeft();
            const QRect source(QPoint(FloorDiv(from.x(), n), FloorDiv(from.y(), n)),
                               QPoint(FloorDiv(to.x(), n), FloorDiv(to.y(), n)));
            parts.emplace_back(part, source);
            sources += source;
        }
        // The picture draws them all at once: each drawing of it has a cost of its own.
        const QImage& pixels = PicturePixels(sources, scale);
        for (const auto& [part, source] : parts) {
            const QRect target(area.topLeft() + source.topLeft() * n, source.size() * n);
            ForEachBand(target, n, scale, [&](const QRect& band) {
                const QPoint inPicture = band.topLeft() - area.topLeft();
                const QRect cut(QPoint(inPicture.x() / n, inPicture.y() / n) * scale,
                                QSize(band.width() / n, band.height() / n) * scale);
                QImage& enlarged = Band(band.size() * scale, pixels.format(), scale);
                Enlarge(pixels, cut, n, enlarged);
                painter.drawImage(band.topLeft(), enlarged);
            });
        }
    }
    // At the multiple 1 the picture tells of its own first frame.
    if (onFirstFrame_ && n > 1) std::exchange(onFirstFrame_, nullptr)();
}

const QImage& PictureStage::PicturePixels(const QRegion& sources, int scale) {
    const QSize size = picture_->size() * scale;
    if (pixels_.size() != size) {
        // Opaque, as the picture is: copied to the window's pixels as they
        // are, where a picture with alpha would be blended pixel by pixel.
        pixels_ = QImage(size, QImage::Format_RGB32);
        pixels_.setDevicePixelRatio(scale);
    }
    // Where the region starts in the picture is where it is drawn in the copy.
    if (!sources.isEmpty()) picture_->render(&pixels_, sources.boundingRect().topLeft(), sources);
    return pixels_;
}

QImage& PictureStage::Band(QSize size, QImage::Format format, int scale) {
    const auto needed = static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height());
    if (bandPixels_.size() < needed) bandPixels_.resize(needed);
    if (band_.size() != size || band_.format() != format || band_.constBits() != reinterpret_cast<const uchar*>(bandPixels_.data())) {
        band_ = QImage(reinterpret_cast<uchar*>(bandPixels_.data()), size.width(), size.height(),
                       size.width() * static_cast<int>(sizeof(quint32)), format);
    }
    band_.setDevicePixelRatio(scale);
    return band_;
}

}  // namespace vorlek::ui
