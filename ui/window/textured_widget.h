// A client area that shows a background picture from its top-left corner,
// continued by its mirror images where the area is larger than the picture,
// under labels of light text on a transparent background.
#pragma once

#include <QLabel>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace vorlek::ui {

// Shows text in label, which keeps its place and the given width for every
// text that fits it (the English ones all do); a longer one, a translation,
// widens it up to x = right, and one longer still ends in an ellipsis, with
// the whole text as its tooltip and its accessible name.
void FitText(QLabel& label, const QString& text, int width, int right);

class TexturedWidget : public QWidget {
  public:
    // picture: the name of a built-in background (pictures.h)
    explicit TexturedWidget(const QString& picture, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void PaintBackground(QPainter& painter) const;
    // A label of this widget, or of holder (one of its children) where given.
    QLabel* AddLabel(const QString& name, const QString& text, QRect geometry, int pixelSize,
                     QWidget* holder = nullptr);

  private:
    QImage picture_;
    mutable QPixmap background_;  // the picture, made at the first paint
    mutable QPixmap tiled_;       // the picture and its mirror images, made once a larger area needs them
};

}  // namespace vorlek::ui
