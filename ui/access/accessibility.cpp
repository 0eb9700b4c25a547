#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <utility>

#include "about_window.h"
#include "high_score_window.h"
#include "main_view.h"
#include "picture_stage.h"
#include "texts.h"

namespace vorlek::ui {

// The words a screen reader says of the windows' parts.
class AccessibleTexts {
    Q_DECLARE_TR_FUNCTIONS(vorlek::ui::AccessibleTexts)

  public:
    static QString GameArea() { return tr("Game"); }
    //: A cell of the Top 10 as a screen reader reads it: its column's header, then its text ("Name Anna").
    static QString Cell(const QString& header, const QString& text) { return tr("%1 %2").arg(header, text); }
};

namespace {

constexpr const char* kItemKindProperty = "vorlekItemKind";

// A label's text; where the label is too narrow and cuts it, the whole text,
// which it keeps as its accessible name.
QString WholeText(const QLabel& label) { return label.accessibleName().isEmpty() ? label.text() : label.accessibleName(); }

QAccessibleInterface* Of(QObject* object) { return object != nullptr ? QAccessible::queryAccessibleInterface(object) : nullptr; }

// Where a part of the game's picture is on the screen: the stage draws the
// picture at a whole multiple, and hides the widget itself when it does, so
// that the widget's own place says nothing.
QRect OnScreen(const PictureStage& stage, const QRect& inPicture) {
    if (!stage.isVisible()) return {};
    const int n = stage.Multiple();
    const QRect area = stage.PictureRect();
    return {stage.mapToGlobal(area.topLeft() + inPicture.topLeft() * n), inPicture.size() * n};
}

// The client area: the game by name, and in words as its description,
// which is made whenever it is read rather than sent at every step.
class StageAccessible final : public QAccessibleWidget {
  public:
    explicit StageAccessible(PictureStage* stage) : QAccessibleWidget(stage, QAccessible::Canvas) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return AccessibleTexts::GameArea();
        if (t == QAccessible::Description) return static_cast<PictureStage*>(widget())->Description();
        return QAccessibleWidget::text(t);
    }
};

// The stage that shows the picture, looked up when asked: Qt keeps the
// interface a widget first got, and the picture and its labels ask for theirs
// while they are made, before the stage holds them.
PictureStage* StageOf(const QWidget* view) {
    return view != nullptr ? dynamic_cast<PictureStage*>(view->parentWidget()) : nullptr;
}

// The picture, and its labels, are where the stage shows them, and showing
// while the stage is, at any multiple.
class PictureAccessible final : public QAccessibleWidget {
  public:
    explicit PictureAccessible(MainView* view) : QAccessibleWidget(view, QAccessible::Pane) {}
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (const PictureStage* stage = StageOf(widget())) state.invisible = !stage->isVisible();
        return state;
    }
    QRect rect() const override {
        const PictureStage* stage = StageOf(widget());
        return stage != nullptr ? OnScreen(*stage, widget()->rect()) : QAccessibleWidget::rect();
    }
};

// A caption, read-out or message of the picture. A read-out is labelled by its
// caption (the caption is its buddy); the score and the row count are values.
class PictureLabelAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit PictureLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        // An elided label has its whole text as its accessible name.
        if (t == QAccessible::Name) return WholeText(Label());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const PictureStage* stage = Stage();
        state.invisible = Label().isHidden() || (stage != nullptr && !stage->isVisible());
        state.readOnly = true;
        return state;
    }
    QRect rect() const override {
        if (Label().isHidden()) return {};
        const PictureStage* stage = Stage();
        return stage != nullptr ? OnScreen(*stage, Label().geometry()) : QAccessibleWidget::rect();
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match = QAccessible::AllRelations) const override {
        auto relations = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && Label().buddy() != nullptr)
            relations.append({Of(Label().buddy()), QAccessible::Labelled});
        return relations;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface && IsValue()) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return Label().text().toInt(); }
    void setCurrentValue(const QVariant&) override {}  // the game's, not the reader's
    QVariant maximumValue() const override { return 32767; }
    QVariant minimumValue() const override { return -32768; }
    QVariant minimumStepSize() const override { return 1; }

  private:
    QLabel& Label() const { return *static_cast<QLabel*>(widget()); }
    const MainView* View() const { return dynamic_cast<const MainView*>(Label().parentWidget()); }
    PictureStage* Stage() const { return StageOf(View()); }
    bool IsValue() const {
        const MainView* view = View();
        return view != nullptr && (view->IsReadout(Label(), Label::Score) || view->IsReadout(Label(), Label::Rows));
    }
};

// The places of the Top 10: ten rows of place, name and score under a header row.
class TableAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    TableAccessible(QWidget* table, HighScoreWindow* window) : QAccessibleWidget(table, QAccessible::Table), window_(window) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return window_->windowTitle();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return Of(window_->findChild<QLabel*>("title")); }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
        return Of(&window_->Cell(row + 1, column));
    }
    int rowCount() const override { return kPlaces; }
    int columnCount() const override { return HighScoreWindow::kColumns; }
    QString columnDescription(int column) const override {
        return column >= 0 && column < columnCount() ? window_->Cell(0, column).text() : QString();
    }
    QString rowDescription(int) const override { return {}; }
    // Nothing in the table is chosen: it is read, not edited.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    HighScoreWindow* window_;
};

// A cell of the Top 10, or (row 0) a column's header. Its place is looked up
// when asked, as the cells ask for their interfaces while they are made.
class CellAccessible final : public QAccessibleWidget, public QAccessibleTableCellInterface {
  public:
    CellAccessible(QLabel* label, HighScoreWindow* window) : QAccessibleWidget(label, QAccessible::Cell), window_(window) {}

    QAccessible::Role role() const override { return Place().row == 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    // A place's cell says its column's header before its text, so that a row
    // read out whole says what each of its numbers is. It says what the
    // window shows, a name cut as the window cuts it: its tooltip, the whole
    // of a long one, is no description of it.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) return widget()->accessibleDescription();
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const HighScoreWindow::CellPlace place = Place();
        const QString text = WholeText(*static_cast<QLabel*>(widget()));
        if (place.row <= 0) return text;
        return AccessibleTexts::Cell(WholeText(window_->Cell(0, place.column)), text);
    }
    // A place's cells take the keyboard in turn while the table has it; the
    // header's do not.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const HighScoreWindow::CellPlace place = Place();
        state.focusable = place.row > 0;
        state.focused = place.row > 0 && window_->Table().hasFocus() && window_->IsCurrent(place);
        state.readOnly = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface && Place().row >= 0)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        const HighScoreWindow::CellPlace place = Place();
        if (place.row <= 0) return {};
        return {Of(&window_->Cell(0, place.column))};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // The header row stands above the table's rows: -1.
    int rowIndex() const override { return Place().row - 1; }
    int columnIndex() const override { return Place().column; }
    int rowExtent() const override { return 1; }
    int columnExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return Of(&window_->Table()); }

  private:
    HighScoreWindow::CellPlace Place() const { return window_->PlaceOf(*static_cast<QLabel*>(widget())); }
    HighScoreWindow* window_;
};

// The menus and their items, each as Qt's own reads but that check and radio
// items have their roles (Qt 6.4 gives them the role of any item, and tells
// a screen reader only a mark that is set) and that a menu knows them as its
// items: Qt's menu counts only plain items and separators as its own, so a
// reader passes over the others as gone.

// The menu or menu bar an item sits in.
QWidget* HolderOf(const QAction& action) {
    for (QObject* holder : action.associatedObjects()) {
        if (qobject_cast<QMenu*>(holder) != nullptr || qobject_cast<QMenuBar*>(holder) != nullptr)
            return static_cast<QWidget*>(holder);
    }
    return nullptr;
}

QAction* ActiveAction(const QWidget& holder) {
    if (const auto* menu = qobject_cast<const QMenu*>(&holder)) return menu->activeAction();
    if (const auto* bar = qobject_cast<const QMenuBar*>(&holder)) return bar->activeAction();
    return nullptr;
}

QRect ActionGeometry(const QWidget& holder, QAction* action) {
    if (const auto* menu = qobject_cast<const QMenu*>(&holder)) return menu->actionGeometry(action);
    if (const auto* bar = qobject_cast<const QMenuBar*>(&holder)) return bar->actionGeometry(action);
    return {};
}

class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    explicit MenuItemAccessible(QAction* action) : action_(action) {}

    bool isValid() const override { return !action_.isNull() && Holder() != nullptr; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return Holder() != nullptr ? Holder()->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return Of(Holder()); }
    // A submenu's item holds the submenu.
    QAccessibleInterface* child(int index) const override {
        return index == 0 && isValid() ? Of(action_->menu()) : nullptr;
    }
    int childCount() const override { return isValid() && action_->menu() != nullptr ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && isValid() && action_->menu() != nullptr && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        switch (t) {
            case QAccessible::Name: return WithoutAccessKey(action_->text());
            case QAccessible::Accelerator: return action_->shortcut().toString(QKeySequence::NativeText);
            default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        QWidget* holder = Holder();
        if (holder == nullptr || !holder->isVisible()) return {};
        const QRect inHolder = ActionGeometry(*holder, action_);
        return {holder->mapToGlobal(inHolder.topLeft()), inHolder.size()};
    }
    QAccessible::Role role() const override {
        if (!isValid()) return QAccessible::MenuItem;
        if (action_->isSeparator()) return QAccessible::Separator;
        if (!action_->isCheckable()) return QAccessible::MenuItem;
        return action_->property(kItemKindProperty).toInt() == static_cast<int>(ItemKind::Radio) ? QAccessible::RadioButton
                                                                                                : QAccessible::CheckBox;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) return state;
        QWidget* holder = Holder();
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        state.focusable = !action_->isSeparator();
        state.disabled = !action_->isEnabled() || action_->isSeparator();
        state.invisible = !action_->isVisible() || !holder->isVisible();
        state.focused = state.hotTracked = ActiveAction(*holder) == action_;
        state.hasPopup = action_->menu() != nullptr;
        state.expanded = action_->menu() != nullptr && action_->menu()->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        if (!isValid() || !action_->isEnabled() || action_->isSeparator()) return {};
        if (action_->menu() != nullptr) return {showMenuAction()};
        if (action_->isCheckable()) return {toggleAction(), pressAction()};
        return {pressAction()};
    }
    void doAction(const QString& name) override {
        if (!actionNames().contains(name)) return;
        if (name != showMenuAction()) return action_->trigger();
        if (action_->menu()->isVisible()) return action_->menu()->hide();
        if (auto* menu = qobject_cast<QMenu*>(Holder())) menu->setActiveAction(action_);
        if (auto* bar = qobject_cast<QMenuBar*>(Holder())) bar->setActiveAction(action_);
    }
    // The shortcut, or where there is none the access key: Alt and the letter.
    QStringList keyBindingsForAction(const QString&) const override {
        if (!isValid()) return {};
        QKeySequence key = action_->shortcut();
        if (key.isEmpty()) key = QKeySequence::mnemonic(action_->text());
        if (key.isEmpty()) return {};
        return {key.toString(QKeySequence::NativeText)};
    }

  private:
    QWidget* Holder() const { return action_.isNull() ? nullptr : HolderOf(*action_); }
    QPointer<QAction> action_;
};

class MenuAccessible final : public QAccessibleWidget {
  public:
    explicit MenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    int childCount() const override { return static_cast<int>(Menu().actions().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> actions = Menu().actions();
        return index >= 0 && index < actions.size() ? Of(actions[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) return -1;
        return static_cast<int>(Menu().actions().indexOf(qobject_cast<QAction*>(child->object())));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        return Of(Menu().actionAt(Menu().mapFromGlobal(QPoint(x, y))));
    }
    QString text(QAccessible::Text t) const override {
        const QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty()) return WithoutAccessKey(Menu().title());
        return text;
    }
    // A submenu, or a menu of the menu bar, is the child of its item there.
    QAccessibleInterface* parent() const override {
        if (QAction* item = Menu().menuAction(); item != nullptr && HolderOf(*item) != nullptr) return Of(item);
        return QAccessibleWidget::parent();
    }

  private:
    QMenu& Menu() const { return *static_cast<QMenu*>(widget()); }
};

QAccessibleInterface* LabelInterface(QLabel* label) {
    // An empty icon of a message box (a box with no icon, as New Game's
    // question) says nothing, so it is left out.
    if (label->objectName() == "qt_msgboxex_icon_label" && label->pixmap().isNull()) {
        class Nothing final : public QAccessibleWidget {
          public:
            explicit Nothing(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
            QAccessible::State state() const override {
                QAccessible::State state = QAccessibleWidget::state();
                state.invisible = true;
                return state;
            }
        };
        return new Nothing(label);
    }
    QWidget* holder = label->parentWidget();
    if (dynamic_cast<MainView*>(holder) != nullptr) return new PictureLabelAccessible(label);
    if (holder != nullptr) {
        if (auto* window = dynamic_cast<HighScoreWindow*>(holder->parentWidget()); window && holder == &window->Table())
            return new CellAccessible(label, window);
    }
    return nullptr;
}

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* action = qobject_cast<QAction*>(object)) {
        return HolderOf(*action) != nullptr ? new MenuItemAccessible(action) : nullptr;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    if (auto* label = qobject_cast<QLabel*>(widget)) return LabelInterface(label);
    if (auto* menu = qobject_cast<QMenu*>(widget)) return new MenuAccessible(menu);
    if (auto* stage = dynamic_cast<PictureStage*>(widget)) return new StageAccessible(stage);
    if (auto* view = dynamic_cast<MainView*>(widget)) return new PictureAccessible(view);
    if (dynamic_cast<AboutWindow*>(widget) != nullptr || dynamic_cast<HighScoreWindow*>(widget) != nullptr)
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    // A notification, not an alert: readers speak an alert inside a window
    // only when it takes the keyboard, and count one that stays as a dialog
    // left open.
    if (dynamic_cast<Announcer*>(widget) != nullptr) return new QAccessibleWidget(widget, QAccessible::Notification);
    if (QWidget* parent = widget->parentWidget()) {
        if (auto* window = dynamic_cast<HighScoreWindow*>(parent); window && widget == &window->Table())
            return new TableAccessible(widget, window);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
    static bool installed = false;
    if (std::exchange(installed, true)) return;
    QAccessible::installFactory(Factory);
}

void SetItemKind(QAction& action, ItemKind kind) { action.setProperty(kItemKindProperty, static_cast<int>(kind)); }

void TellMarkChanged(QAction& action) {
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(&action, changed);
    QAccessible::updateAccessibility(&event);
}

void TellFocusMoved(QObject& object) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(&object, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setObjectName("announcer");
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    // Nothing to say yet: a notification shown with the window would be read out empty.
    hide();
    if (parent != nullptr) parent->window()->installEventFilter(this);
}

void Announcer::Say(const QString& words) {
    waiting_.clear();
    setAccessibleName(words);
    // Shown afresh: a reader speaks a notification as it appears.
    if (parentWidget() != nullptr && parentWidget()->isVisible()) {
        hide();
        show();
    }
}

void Announcer::SayOnceActive(const QString& words) {
    if (window()->isActiveWindow()) return Say(words);
    waiting_ = words;
}

bool Announcer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !waiting_.isEmpty()) {
        // After the reader has heard of the activation, which comes first.
        QTimer::singleShot(0, this, [this] {
            if (!waiting_.isEmpty()) Say(std::exchange(waiting_, {}));
        });
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vorlek::ui
