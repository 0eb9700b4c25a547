/*
 * Turns a Game into sentences for a screen reader. Of handles a game shown as over, or one not yet
 * in progress, first. Otherwise it builds the description in a fixed order: paused, the falling
 * piece from its four block coordinates, the landed stack from the board's tiles, the next piece
 * and the score. PieceName gives the names of both the falling and the next piece.
 */
#include "game_description.h"

#include <algorithm>
#include <set>

#include <QStringList>

#include "vorlek/engine.h"
#include "vorlek/rules.h"

namespace vorlek::ui {

QString GameDescription::PieceName(int type) {
    switch (type) {
        case 1: return tr("square");
        case 2: return tr("bar");
        case 3: return tr("T piece");
        case 4: return tr("Z piece");
        case 5: return tr("S piece");
        case 6: return tr("J piece");
        case 7: return tr("L piece");
        case 8: return tr("single block");
        // Any type outside 1..8 gives an empty string.
        default: return {};
    }
}

QString GameDescription::Of(const Game& game, const QString& shownScore) {
    const QString score = tr("Score: %1.").arg(shownScore);
    if (game.gameOverShown) return tr("The game is over. F2 starts a new one.") + ' ' + score;
    // A game neither over nor in progress is described without its score.
    if (!GameInProgress(game)) return tr("No game yet. F2 starts one.");

    QStringList parts;
    if (game.paused) parts << tr("Paused.");

    // The falling piece, where its blocks show in the well.
    std::set<int> pieceCells;
    // Each bound starts past the opposite edge, so the first block inside the well sets all four;
    // blocks at columns 4 and 5, rows 18 and 19 give "columns 4 to 5, rows 18 to 19".
    int left = BoardColumns + 1, right = 0, bottom = kTopVisibleRow + 1, top = 0;
    for (int i = 0; i < 4; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const int column = game.state.blockX[at];
        const int row = game.state.blockY[at];
        // A block outside the columns or above the visible rows is skipped; if all four are,
        // pieceCells stays empty and the piece is said to be entering the well.
        if (column < 1 || column > BoardColumns || row < 1 || row > kTopVisibleRow) continue;
        pieceCells.insert(CellIndex(column, row));
        left = std::min(left, column);
        right = std::max(right, column);
        bottom = std::min(bottom, row);
        top = std::max(top, row);
    }
    const QString piece = PieceName(game.state.pieceType);
    if (pieceCells.empty()) {
        parts << tr("Falling: %1, entering the well.").arg(piece);
    } else {
        const QString columns = left == right ? tr("column %1").arg(left) : tr("columns %1 to %2").arg(left).arg(right);
        const QString rows = bottom == top ? tr("row %1").arg(bottom) : tr("rows %1 to %2").arg(bottom).arg(top);
        parts << tr("Falling: %1, %2, %3.").arg(piece, columns, rows);
    }

    // The landed blocks, as a count for each row up to the highest that holds one.
    QStringList counts;
    int highest = 0;
    for (int row = 1; row <= kTopVisibleRow; ++row) {
        int filled = 0;
        for (int column = 1; column <= BoardColumns; ++column) {
            const int cell = CellIndex(column, row);
            const Tile tile = game.board[static_cast<std::size_t>(cell)];
            // Cells of the falling piece are left out, so its blocks are never counted among the
            // landed ones.
            if (tile != EmptyTile && tile != NoTile && !pieceCells.contains(cell)) ++filled;
        }
        counts << QString::number(filled);
        if (filled > 0) highest = row;
    }
    if (highest == 0) {
        parts << tr("The well is empty.");
    } else {
        parts << (highest == 1 ? tr("The stack is 1 row high.") : tr("The stack is %1 rows high.").arg(highest));
        // Rows above the highest are dropped, but empty rows below it stay: counts 8, 3, 0, 1, 0,
        // … give highest 4 and "8, 3, 0, 1".
        parts << tr("Blocks in each row from the bottom: %1.").arg(counts.mid(0, highest).join(", "));
    }
    parts << tr("Next: %1.").arg(PieceName(game.state.nextType)) << score;
    return parts.join(' ');
}

}  // namespace vorlek::ui
