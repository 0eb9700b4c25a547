// The game area in words, for a screen reader: what lies in the well, the
// falling piece and where it is, and the next piece.
#pragma once

#include <QCoreApplication>
#include <QString>

#include "vorlek/game.h"

namespace vorlek::ui {

class GameDescription {
    Q_DECLARE_TR_FUNCTIONS(vorlek::ui::GameDescription)

  public:
    // Rows and columns are counted as a player sees them: columns 1 to 8 from
    // the left, rows 1 to 19 from the bottom of the well.
    static QString Of(const Game& game);
    // A piece type 1..8 by its name ("T piece"); empty for none.
    static QString PieceName(int type);
};

}  // namespace vorlek::ui
