// What a screen reader finds in the windows, through Qt's accessibility
// interfaces: the game area by name with the game told in words, the
// read-outs labelled by their captions and telling their values, About and
// Top 10 as dialogs, the Top 10 as a table, check and radio items in the
// menus, and one announcer that speaks up when a game ends, a level begins,
// and the game pauses and goes on. None of it changes a pixel.
#pragma once

#include <QAction>
#include <QString>
#include <QWidget>

namespace vorlek::ui {

// Hands Qt the program's own accessible interfaces; once is enough. It must
// come after the application object's own (QApplication's constructor) and
// before the first widget: Qt keeps the interface an object first got.
void InstallAccessibleInterfaces();

// How a checkable menu item reads: a check box, or one of a radio pair.
enum class ItemKind { Check, Radio };
void SetItemKind(QAction& action, ItemKind kind);
// Tells a screen reader that the item's mark has changed; Qt does not.
void TellMarkChanged(QAction& action);

// An object of no size that a screen reader hears as an alert: each Say
// gives it the words and shows it afresh, so that the reader speaks them
// whichever control has the focus.
class Announcer final : public QWidget {
  public:
    explicit Announcer(QWidget* parent);
    void Say(const QString& words);
    QString Said() const { return accessibleName(); }
};

}  // namespace vorlek::ui
