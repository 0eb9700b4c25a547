// The main window's client area: the game's picture at the largest whole
// multiple that fits, centred on a plain dark ground, so that every tile stays
// its picture with each pixel a square, whatever size the window is given
// (full screen, maximised, or dragged larger).
#pragma once

#include <functional>
#include <vector>

#include <QImage>
#include <QRegion>
#include <QWidget>

namespace vorlek::ui {

// Writes the pixels of the rectangle from of picture (32 bits each) into to,
// from its top-left corner, each pixel a square of n by n.
void Enlarge(const QImage& picture, const QRect& from, int n, QImage& to);

class PictureStage final : public QWidget {
  public:
    // picture: the widget whose picture is shown, made a child of the stage.
    // At the multiple 1 it shows and paints itself; at larger ones it stays
    // hidden and the stage draws its picture enlarged.
    explicit PictureStage(QWidget* picture, QWidget* parent = nullptr);

    // The whole multiple the picture is drawn at, and where.
    int Multiple() const;
    QRect PictureRect() const;
    // Parts of the picture (in its own coordinates) whose pixels have changed.
    void Changed(const QRegion& inPicture);
    // Called once, when the picture has first been painted on the screen.
    void OnFirstFrame(std::function<void()> callback) { onFirstFrame_ = std::move(callback); }
    // What a screen reader is told the picture shows, asked each time it is read.
    void DescribeWith(std::function<QString()> describe) { describe_ = std::move(describe); }
    QString Description() const { return describe_ ? describe_() : QString(); }
    QWidget& Picture() const { return *picture_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Place();
    // The picture's own pixels (scale device pixels to each of its own), with
    // sources, in its coordinates, drawn anew.
    const QImage& PicturePixels(const QRegion& sources, int scale);
    // The scratch picture of one band, size device pixels (scale to each of
    // ours), on the pixels kept for it.
    QImage& Band(QSize size, QImage::Format format, int scale);

    QWidget* picture_;
    QImage pixels_;  // the picture's own pixels, as last drawn
    // The picture enlarged is drawn a band at a time, from here: no more than
    // a band's pixels, kept from one band to the next.
    std::vector<quint32> bandPixels_;
    QImage band_;
    std::function<void()> onFirstFrame_;
    std::function<QString()> describe_;
};

}  // namespace vorlek::ui
