#include "textured_widget.h"

#include <QPainter>

#include <algorithm>
#include <cstdio>

#include "bands.h"
#include "fonts.h"
#include "pictures.h"

namespace vorlek::ui {

namespace {

// The picture with mirror images of itself to its right, below and diagonally:
// repeated, it continues across its edges without a seam.
QPixmap MirroredTile(const QImage& picture) {
    QImage tile(picture.size() * 2, QImage::Format_RGB32);
    QPainter painter(&tile);
    const int w = picture.width();
    const int h = picture.height();
    painter.drawImage(0, 0, picture);
    painter.drawImage(w, 0, picture.mirrored(true, false));
    painter.drawImage(0, h, picture.mirrored(false, true));
    painter.drawImage(w, h, picture.mirrored(true, true));
    painter.end();
    return QPixmap::fromImage(tile);
}

// A picture the program lacks is a fault of its build: it is said on
// standard error, and the window is drawn on the stage's dark ground instead.
QImage PictureOrGround(const QString& name) {
    Result<QImage> picture = Picture(name);
    if (picture) return *picture;
    std::fprintf(stderr, "vorlek: %s\n", picture.Reason().c_str());
    QImage ground(1, 1, QImage::Format_RGB32);
    ground.fill(QColor(0x10, 0x10, 0x18));  // the stage's ground
    return ground;
}

}  // namespace

TexturedWidget::TexturedWidget(const QString& picture, QWidget* parent)
    : QWidget(parent), picture_(PictureOrGround(picture)) {
    // Every pixel comes from the paint handlers; nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TexturedWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintBackground(painter);
}

void TexturedWidget::PaintBackground(QPainter& painter) const {
    // The picture lies at the top-left corner; the painter is clipped to the
    // region being repainted. It is copied in bands (bands.h), counted in the
    // picture's own pixels, as they were measured, at every screen scale.
    if (width() <= picture_.width() && height() <= picture_.height()) {
        if (background_.isNull()) background_ = QPixmap::fromImage(picture_);
        ForEachBand(rect(), 1, 1, [&](const QRect& band) { painter.drawPixmap(band.topLeft(), background_, band); });
        return;
    }
    if (tiled_.isNull()) tiled_ = MirroredTile(picture_);
    painter.drawTiledPixmap(rect(), tiled_);
}

void FitText(QLabel& label, const QString& text, int width, int right) {
    const QFontMetrics metrics(label.font());
    // Whole when no ink reaches past the label's right edge, as a label is drawn.
    auto fits = [&](int room) { return text.isEmpty() || metrics.tightBoundingRect(text).right() < room; };
    const int room = std::max(width, right - label.x());
    int shownWidth = width;
    QString shown = text;
    if (!fits(width)) {
        shownWidth = std::min(room, metrics.horizontalAdvance(text) + 1);
        if (!fits(shownWidth)) {
            shownWidth = room;
            shown = metrics.elidedText(text, Qt::ElideRight, room);
        }
    }
    if (label.width() != shownWidth) label.resize(shownWidth, label.height());
    const QString whole = shown == text ? QString() : text;
    if (label.toolTip() != whole) label.setToolTip(whole);
    if (label.accessibleName() != whole) label.setAccessibleName(whole);
    if (label.text() != shown) label.setText(shown);
}

QLabel* TexturedWidget::AddLabel(const QString& name, const QString& text, QRect geometry, int pixelSize,
                                 QWidget* holder) {
    auto* label = new QLabel(text, holder != nullptr ? holder : this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    label->setFont(CourierBold(pixelSize));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

}  // namespace vorlek::ui
