#include "keys_window.h"

#include <utility>

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "key_choice.h"
#include "texts.h"

namespace vorlek::ui {
namespace {

// A key that is chosen alone only when it is let go with no other key
// pressed meanwhile, since it may be held for another.
bool IsModifier(int key) { return key == Qt::Key_Shift || IsHeldForMenus(static_cast<Qt::Key>(key)); }

// A button's caption shows a key's & as it is, not as an access key.
QString Plain(const QString& text) { return QString(text).replace('&', "&&"); }

}  // namespace

KeysWindow::KeysWindow(const PlayerKeys& keys, QWidget* owner) : QDialog(owner), keys_(keys) {
    // A dialog of its owner, as About is: kept over the game, with no
    // minimise or maximise button and no task-bar entry of its own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName("keysWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Keys"));

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("Choose an action, then press its new key."), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    for (std::size_t i = 0; i < kKeyActionCount; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString("action-") + FromModel(WordOf(static_cast<KeyAction>(i))));
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { Await(static_cast<KeyAction>(i)); });
        layout->addWidget(button);
        actions_[i] = button;
    }
    note_ = new QLabel(this);
    note_->setObjectName("note");
    note_->setWordWrap(true);
    layout->addWidget(note_);

    auto* buttons = new QDialogButtonBox(this);
    defaults_ = buttons->addButton(tr("&Defaults"), QDialogButtonBox::ResetRole);
    ok_ = buttons->addButton(QDialogButtonBox::Ok);
    cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    connect(defaults_, &QPushButton::clicked, this, [this] {
        keys_ = PlayerKeys();
        waiting_.reset();
        ShowKeys();
        Tell(tr("The game's own keys are back."));
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    announcer_ = new Announcer(this);
    ShowKeys();
    actions_[0]->setFocus();
}

void KeysWindow::ShowKeys() {
    for (std::size_t i = 0; i < kKeyActionCount; ++i) {
        const auto action = static_cast<KeyAction>(i);
        //: An action of the keyboard and its key, as a button of the Keys window: Move left: Left.
        actions_[i]->setText(Plain(tr("%1: %2").arg(tr(NameOf(action)), KeyName(keys_.Of(action), true))));
    }
}

void KeysWindow::Tell(const QString& words) {
    note_->setText(words);
    announcer_->Say(words);
}

void KeysWindow::Await(KeyAction action) {
    waiting_ = action;
    modifier_.reset();
    Tell(tr("Press the new key for %1.").arg(tr(NameOf(action))));
}

void KeysWindow::Choose(QKeyCombination key) {
    const KeyAction action = *std::exchange(waiting_, std::nullopt);
    if (const std::optional<Refusal> refusal = RefusalOf(keys_, action, key)) return Tell(Why(*refusal, true));
    keys_.Set(action, key.key());
    ShowKeys();
    Tell(actions_[IndexOf(action)]->text().replace("&&", "&"));
}

bool KeysWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!waiting_ || watched != actions_[IndexOf(*waiting_)]) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // The menus' shortcuts come as keys, to be refused, not done.
            event->accept();
            return true;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->isAutoRepeat()) return true;
            if (IsModifier(key->key())) {
                modifier_ = static_cast<Qt::Key>(key->key());
            } else {
                modifier_.reset();
                Choose(key->keyCombination());
            }
            return true;
        }
        case QEvent::KeyRelease: {
            // A modifier let go with no key pressed meanwhile is the key chosen.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat() && modifier_ == key->key()) Choose(QKeyCombination(*std::exchange(modifier_, std::nullopt)));
            return true;
        }
        case QEvent::FocusOut:
            // The player has gone on to another control: no key is waited for.
            waiting_.reset();
            modifier_.reset();
            return QDialog::eventFilter(watched, event);
        default: return QDialog::eventFilter(watched, event);
    }
}

void KeysWindow::done(int result) {
    QDialog::done(result);
    // The keyboard goes back to the game.
    if (parentWidget() != nullptr) parentWidget()->activateWindow();
}

}  // namespace vorlek::ui
