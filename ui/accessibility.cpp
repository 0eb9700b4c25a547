#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>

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
};

namespace {

constexpr const char* kItemKindProperty = "vorlekItemKind";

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
        if (t == QAccessible::Name && Label().accessibleName().isEmpty()) return Label().text();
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
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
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

// A checkable item of a menu, as Qt's own menu item reads but for its role:
// Qt 6.4 gives check and radio items the role of any item, so a reader would
// not say that they are marked.
class CheckItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    explicit CheckItemAccessible(QAction* action) : action_(action) {}

    bool isValid() const override { return !action_.isNull() && Menu() != nullptr; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return Menu() != nullptr ? Menu()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return Of(Menu()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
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
        QMenu* menu = Menu();
        if (menu == nullptr || !menu->isVisible()) return {};
        const QRect inMenu = menu->actionGeometry(action_);
        return {menu->mapToGlobal(inMenu.topLeft()), inMenu.size()};
    }
    QAccessible::Role role() const override {
        return action_ && action_->property(kItemKindProperty).toInt() == static_cast<int>(ItemKind::Radio)
                   ? QAccessible::RadioButton
                   : QAccessible::CheckBox;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) return state;
        QMenu* menu = Menu();
        state.checkable = true;
        state.checked = action_->isChecked();
        state.focusable = true;
        state.disabled = !action_->isEnabled();
        state.invisible = !action_->isVisible() || !menu->isVisible();
        state.focused = state.hotTracked = menu->activeAction() == action_;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        if (!isValid() || !action_->isEnabled()) return {};
        return {toggleAction(), pressAction()};
    }
    void doAction(const QString& name) override {
        if (isValid() && action_->isEnabled() && (name == toggleAction() || name == pressAction())) action_->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override {
        if (!isValid() || action_->shortcut().isEmpty()) return {};
        return {action_->shortcut().toString(QKeySequence::NativeText)};
    }

  private:
    QMenu* Menu() const {
        if (action_.isNull()) return nullptr;
        for (QObject* holder : action_->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder)) return menu;
        return nullptr;
    }
    QPointer<QAction> action_;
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
        if (action->isCheckable() && action->property(kItemKindProperty).isValid()) return new CheckItemAccessible(action);
        return nullptr;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    if (auto* label = qobject_cast<QLabel*>(widget)) return LabelInterface(label);
    if (auto* stage = dynamic_cast<PictureStage*>(widget)) return new StageAccessible(stage);
    if (auto* view = dynamic_cast<MainView*>(widget)) return new PictureAccessible(view);
    if (dynamic_cast<AboutWindow*>(widget) != nullptr || dynamic_cast<HighScoreWindow*>(widget) != nullptr)
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    if (dynamic_cast<Announcer*>(widget) != nullptr) return new QAccessibleWidget(widget, QAccessible::AlertMessage);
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

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setObjectName("announcer");
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
}

void Announcer::Say(const QString& words) {
    setAccessibleName(words);
    // Shown afresh: a reader speaks an alert as it appears.
    if (parentWidget() != nullptr && parentWidget()->isVisible()) {
        hide();
        show();
    }
}

}  // namespace vorlek::ui
