// The game area in words, for a screen reader: what lies in the well and how
// high it stands, the falling piece and where it is, the next piece and the score.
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
    // shownScore: the score as the window shows it, which at a game's end is
    // the final score, the game's own having started again from nothing.
    static QString Of(const Game& game, const QString& shownScore);
    // A piece type 1..8 by its name ("T piece"); empty for none.
    static QString PieceName(int type);
};

}  // namespace vorlek::ui
