// The main window's client area in full screen: the window's picture, drawn
// at the largest whole multiple that fits, centred on a plain dark ground, so
// that every tile stays its picture with each pixel a square.
#pragma once

#include <QWidget>

namespace vorlek::ui {

class FullScreenStage final : public QWidget {
  public:
    // picture: the widget whose picture is shown; it stays hidden behind the stage.
    FullScreenStage(QWidget* picture, QWidget* parent);

    // The whole multiple the picture is drawn at, and where.
    int Multiple() const;
    QRect PictureRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* picture_;
};

}  // namespace vorlek::ui
