#include "main_view.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>

#include <utility>

#include "fonts.h"
#include "texts.h"
#include "vorlek/window_model.h"

namespace vorlek::ui {

namespace {

// Frames as filled one-pixel rectangles, ends included: the well's from
// (19,19) to (171,380), the preview's from (190,112) to (266,171) with its
// left line reaching up to y 111.
constexpr std::array<QRect, 8> kFrameLines{{
    {19, 19, 153, 1},   // top
    {19, 380, 153, 1},  // bottom
    {19, 19, 1, 362},   // left
    {171, 19, 1, 362},  // right
    {190, 112, 77, 1},  // preview top
    {190, 171, 77, 1},  // preview bottom
    {190, 111, 1, 61},  // preview left
    {266, 112, 1, 60},  // preview right
}};

QRect TileRect(QPoint origin) { return {origin, QSize(kTileSize, kTileSize)}; }

// A caption or read-out that a translation makes longer grows to the
// picture's right edge, a message over the well to the well's frame.
constexpr int kPanelRight = kMainClientSize.width() - 2;
constexpr int kWellRight = 171;

struct Place {
    const char* name;
    QRect geometry;
    int pixelSize;
};
// By Label: the read-outs, then the two messages over the well.
constexpr std::array<Place, kLabelCount> kPlaces{{
    {"score", {188, 205, 73, 17}, kSmallText},
    {"rows", {188, 253, 65, 17}, kSmallText},
    {"level", {190, 301, 81, 17}, kSmallText},
    {"gameOver", {38, 195, 105, 25}, kTitleText},
    {"paused", {54, 190, 73, 25}, kTitleText},
}};

}  // namespace

QPoint BoardCellOrigin(int cell) {
    const int column = cell % BoardColumns + 1;
    const int row = cell / BoardColumns + 1;
    return {19 + 19 * (column - 1), 361 - 19 * (row - 1)};
}

QPoint PreviewCellOrigin(int cell) {
    const int column = cell % PreviewColumns;
    const int row = cell / PreviewColumns;
    return {190 + 19 * column, 152 - 19 * row};
}

MainView::MainView(QWidget* parent) : TexturedWidget("background-main", parent) {
    board_.fill(NoTile);
    preview_.fill(NoTile);
    setFixedSize(kMainClientSize);

    QLabel* title = AddLabel("title", "VORLEK Classic", {184, 24, 81, 41}, kTitleText);
    title->setWordWrap(true);
    auto caption = [&](const char* name, const QString& text, QRect geometry) {
        QLabel* label = AddLabel(name, QString(), geometry, kSmallText);
        FitText(*label, text, geometry.width(), kPanelRight);
        return label;
    };
    caption("nextCaption", tr("Next:"), {184, 80, 57, 17});
    captions_[static_cast<std::size_t>(Label::Score)] = caption("scoreCaption", tr("Score:"), {190, 181, 57, 17});
    captions_[static_cast<std::size_t>(Label::Rows)] = caption("rowsCaption", tr("Lines:"), {188, 229, 65, 17});
    captions_[static_cast<std::size_t>(Label::Level)] = caption("levelCaption", tr("Level:"), {188, 277, 57, 17});
    // By Label: the read-outs, then the two messages over the well.
    for (const ReadoutEntry& entry : ReadoutEntries()) {
        const Place& place = kPlaces[static_cast<std::size_t>(entry.label)];
        QLabel* label = AddLabel(place.name, QString(), place.geometry, place.pixelSize);
        label->setVisible(entry.shownAtStart);
        labels_[static_cast<std::size_t>(entry.label)] = label;
        SetReadout(entry.label, entry.startText);
        seen_[static_cast<std::size_t>(entry.label)] = {label->text(), entry.shownAtStart};
        // A screen reader names each read-out by its caption.
        if (QLabel* by = CaptionOf(entry.label)) by->setBuddy(label);
    }
    // Below the level, where nothing else is: shown only while a recorded game is.
    replayState_ = AddLabel("replayState", QString(), {184, 336, 104, 40}, kSmallText);
    replayState_->setWordWrap(true);
    replayState_->hide();
}

namespace {

// Copies the cells of now that differ from painted and asks for their repaint.
template <std::size_t N, typename Grid, typename Origin>
void RepaintChanged(QWidget& view, QRegion& changed, std::array<Tile, N>& painted, const Grid& now, Origin origin) {
    for (std::size_t cell = 0; cell < N; ++cell) {
        if (painted[cell] == now[cell]) continue;
        painted[cell] = now[cell];
        const QRect rect = TileRect(origin(static_cast<int>(cell)));
        view.update(rect);
        changed += rect;
    }
}

}  // namespace

void MainView::Show(const Game& game) {
    RepaintChanged(*this, changed_, board_, game.board, BoardCellOrigin);
    RepaintChanged(*this, changed_, preview_, game.preview, PreviewCellOrigin);
}

QRegion MainView::TakeChanged() {
    // The labels repaint themselves when shown; this is for the picture drawn elsewhere.
    for (std::size_t i = 0; i < kLabelCount; ++i) {
        const QLabel& label = *labels_[i];
        const Seen now{label.text(), !label.isHidden()};
        if (now.text == seen_[i].text && now.shown == seen_[i].shown) continue;
        seen_[i] = now;
        changed_ += label.geometry();
    }
    return std::exchange(changed_, QRegion());
}

void MainView::SetReadout(Label which, std::string_view text) {
    model_.SetText(which, text);
    const auto index = static_cast<std::size_t>(which);
    const bool overWell = ReadoutEntries()[index].kind == ReadoutKind::Message;
    QLabel& label = *labels_[index];
    const QString before = label.text();
    FitText(label, Shown(kReadoutTexts, text), kPlaces[index].geometry.width(), overWell ? kWellRight : kPanelRight);
    // The score and the row count are values to a screen reader, which hears
    // of a new one by a value event; the text's own event says only its name.
    if ((which == Label::Score || which == Label::Rows) && label.text() != before && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(&label, label.text().toInt());
        QAccessible::updateAccessibility(&event);
    }
}

Readouts MainView::Model() const {
    Readouts readouts = model_;
    for (std::size_t i = 0; i < kLabelCount; ++i) readouts.SetShown(static_cast<Label>(i), !labels_[i]->isHidden());
    return readouts;
}

void MainView::ShowReplayState(const QString& state) {
    if (replayState_->text() == state && replayState_->isHidden() == state.isEmpty()) return;
    replayState_->setText(state);
    replayState_->setVisible(!state.isEmpty());
    changed_ += replayState_->geometry();
}

void MainView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    PaintBackground(painter);
    PaintCells(painter, event->rect());
    PaintFrames(painter);
    if (onFirstFrame_) std::exchange(onFirstFrame_, nullptr)();
}

void MainView::PaintCells(QPainter& painter, const QRect& area) const {
    auto paint = [&](QPoint origin, Tile tile) {
        // A cell never painted by the engine lets the background show.
        if (tile == NoTile || !area.intersects(TileRect(origin))) return;
        painter.drawPixmap(origin, tiles_[tile]);
    };
    for (int cell = 0; cell < kVisibleCells; ++cell)
        paint(BoardCellOrigin(cell), board_[static_cast<std::size_t>(cell)]);
    for (int cell = 0; cell < PreviewCells; ++cell)
        paint(PreviewCellOrigin(cell), preview_[static_cast<std::size_t>(cell)]);
}

void MainView::PaintFrames(QPainter& painter) {
    // The frames lie over the first column and the top row of the well, so
    // they stay whole whatever the cells under them hold.
    for (const QRect& line : kFrameLines) painter.fillRect(line, QColor::fromRgb(kGridColour));
}

}  // namespace vorlek::ui
