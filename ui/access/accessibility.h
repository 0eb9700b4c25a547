// What a screen reader finds in the windows, through Qt's accessibility
// interfaces: the game area by name with the game told in words, the
// read-outs labelled by their captions and telling their values, About and
// Top 10 as dialogs, the Top 10 as a table read cell by cell, check and radio
// items in the menus, and one announcer that speaks up when a game starts or
// ends, rows go, a level begins, the game pauses and goes on, and a high
// score is saved. None of it changes a pixel.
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
// Tells a screen reader that the keyboard's place has moved to object, a part
// of a widget that has the focus (a cell of a table), as Qt does for its views.
void TellFocusMoved(QObject& object);

// An object of no size that a screen reader speaks as a notification: each
// Say gives it the words and shows it afresh, so that the reader speaks them
// whichever control has the focus, and whether or not the window is active.
class Announcer final : public QWidget {
  public:
    explicit Announcer(QWidget* parent);
    void Say(const QString& words);
    // Said once the window is active again: news of what a closing dialog
    // did, which the reader would otherwise cut short as it reads the window
    // that takes the keyboard back.
    void SayOnceActive(const QString& words);
    QString Said() const { return accessibleName(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString waiting_;  // words held until the window is active
};

}  // namespace vorlek::ui
