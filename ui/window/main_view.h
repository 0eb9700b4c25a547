// The client area of the main window: background, board and preview cells,
// the two frames and the labels. It shows the engine's grids and repaints
// only the cells whose tiles changed since they were last painted.
#pragma once

#include <array>
#include <functional>

#include <QCoreApplication>
#include <QLabel>
#include <QRegion>

#include "textured_widget.h"
#include "tile_pictures.h"
#include "vorlek/game.h"
#include "vorlek/rules.h"
#include "vorlek/window_model.h"

namespace vorlek::ui {

inline constexpr int kVisibleRows = kTopVisibleRow;
inline constexpr int kVisibleCells = kVisibleRows * BoardColumns;  // rows 1..19
inline constexpr QSize kMainClientSize{290, 400};                  // the background; every control lies inside
// The window is drawn for a well of eight columns: the well's frame, the panel
// beside it, the background's 290 pixels (assets/generate.py) and the labels'
// places all follow from that width.
static_assert(BoardColumns == 8, "the main window is laid out for a well 8 cells wide: lay out ui/window/main_view.cpp and "
                                 "the background in assets/generate.py for the new BoardColumns");

// Top-left corners of a board cell (0..151) and a preview cell (0..11).
QPoint BoardCellOrigin(int cell);
QPoint PreviewCellOrigin(int cell);

class MainView final : public TexturedWidget {
    Q_DECLARE_TR_FUNCTIONS(vorlek::ui::MainView)

  public:
    explicit MainView(QWidget* parent = nullptr);

    // Takes the tiles of the board's rows 1..19 and of the preview, and asks for
    // a repaint of every cell whose tile differs from the one painted there.
    void Show(const Game& game);
    // What has changed in the picture since the last call: cells, read-outs
    // and the replay's state, for a stage that draws the picture enlarged.
    QRegion TakeChanged();
    // The state of a recorded game being shown; empty when none is.
    void ShowReplayState(const QString& state);
    QLabel& ReplayStateLabel() const { return *replayState_; }
    QLabel& ReadoutLabel(Label which) const { return *labels_[static_cast<std::size_t>(which)]; }
    // Whether label is the read-out which; false while the read-outs are being made.
    bool IsReadout(const QLabel& label, Label which) const { return labels_[static_cast<std::size_t>(which)] == &label; }
    // The caption a read-out is labelled by ("Score:"); none for the messages.
    QLabel* CaptionOf(Label which) const { return captions_[static_cast<std::size_t>(which)]; }
    // A read-out's text as the engine gives it, shown in the player's language.
    void SetReadout(Label which, std::string_view text);
    // The read-outs as the engine gave them, whatever language they are shown
    // in, and which are shown: what the window's state print holds.
    Readouts Model() const;
    // One read-out's text as the engine gave it.
    const std::string& ModelText(Label which) const { return model_.Text(which); }
    void OnFirstFrame(std::function<void()> callback) { onFirstFrame_ = std::move(callback); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void PaintCells(QPainter& painter, const QRect& area) const;
    static void PaintFrames(QPainter& painter);

    TilePictures tiles_;
    std::array<Tile, kVisibleCells> board_;
    Preview preview_;
    std::array<QLabel*, kLabelCount> labels_{};  // by Label
    std::array<QLabel*, kLabelCount> captions_{};  // by Label; null for the messages
    Readouts model_;
    QLabel* replayState_;
    struct Seen {
        QString text;
        bool shown = false;
    };
    std::array<Seen, kLabelCount> seen_{};  // the labels as last taken by TakeChanged
    QRegion changed_;
    std::function<void()> onFirstFrame_;
};

}  // namespace vorlek::ui
