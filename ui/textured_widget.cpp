#include "textured_widget.h"

#include <QPainter>

#include "fonts.h"

namespace vorlek::ui {

TexturedWidget::TexturedWidget(const QString& picture, QWidget* parent) : QWidget(parent), background_(picture) {
    // Every pixel comes from the paint handlers; nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TexturedWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintBackground(painter);
}

void TexturedWidget::PaintBackground(QPainter& painter) const {
    // The painter is clipped to the region being repainted.
    painter.drawTiledPixmap(rect(), background_);
}

QLabel* TexturedWidget::AddLabel(const QString& name, const QString& text, QRect geometry, int pixelSize) {
    auto* label = new QLabel(text, this);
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
