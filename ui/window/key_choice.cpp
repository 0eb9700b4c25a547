#include "key_choice.h"

#include <array>

#include <QCoreApplication>
#include <QKeySequence>
#include <QStringList>

#include "menu_bar.h"
#include "texts.h"
#include "vorlek/script_names.h"

namespace vorlek::ui {
namespace {

constexpr const char* kWhyContext = "vorlek::ui::KeysWindow";

//: Why a key is refused for an action: %1 the key, %2 the action that has it.
constexpr const char* kWhyAnotherAction = QT_TRANSLATE_NOOP("vorlek::ui::KeysWindow", "%1 is already the key of %2.");
//: Why a key is refused for an action: %1 the key, %2 the menu item whose shortcut it is.
constexpr const char* kWhyMenuKey = QT_TRANSLATE_NOOP("vorlek::ui::KeysWindow", "%1 is the menus' key for %2.");
//: Why a key is refused for an action: %1 the key (Escape).
constexpr const char* kWhyLeaving =
    QT_TRANSLATE_NOOP("vorlek::ui::KeysWindow", "%1 is the menus' key: it closes menus and windows and leaves full screen.");
//: Why a key is refused for an action: %1 the key (Alt and a letter), %2 the menu it opens.
constexpr const char* kWhyAccessKey = QT_TRANSLATE_NOOP("vorlek::ui::KeysWindow", "%1 opens the menu %2.");
//: Why a key is refused for an action: %1 the key (Ctrl, Alt or Meta).
constexpr const char* kWhyHeldForMenus =
    QT_TRANSLATE_NOOP("vorlek::ui::KeysWindow", "%1 is held with the menus' keys (Ctrl+Q, Alt with the access keys).");
//: Why a key is refused for an action: %1 the key with Ctrl, Alt or Meta.
constexpr const char* kWhyNotAlone =
    QT_TRANSLATE_NOOP("vorlek::ui::KeysWindow", "%1 is not a key alone: the game's keys take no Ctrl, Alt or Meta.");
//: Why a key is refused for an action: %1 the key (Tab).
constexpr const char* kWhyMovesFocus = QT_TRANSLATE_NOOP("vorlek::ui::KeysWindow", "%1 moves between a window's controls.");
//: Why a key is refused for an action.
constexpr const char* kWhyNoKey = QT_TRANSLATE_NOOP("vorlek::ui::KeysWindow", "This key has no name that the game can keep.");

QString Text(const char* context, const char* source, bool shown) {
    return shown ? QCoreApplication::translate(context, source) : QString::fromUtf8(source);
}

// The modifiers that make a key something else than a game's key.
constexpr Qt::KeyboardModifiers kMenuModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;


// The access key of a menu of the menu bar, as the player's language has it.
QChar AccessKeyOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == '&') {
            if (caption[i + 1] != '&') return caption[i + 1].toUpper();
            ++i;
        }
    return {};
}

std::optional<Refusal> MenusRefusalOf(QKeyCombination key) {
    const Qt::Key alone = key.key();
    if (alone == Qt::Key_unknown || alone == 0) return Refusal{Refusal::kNoKey, key};
    if (key == kExitKey)
        return Refusal{Refusal::kMenuKey, key, {}, kMenuTexts.data(), MenuBarEntryOf(MenuItem::Exit).caption.data()};
    if (key.keyboardModifiers() == Qt::AltModifier) {
        for (const MenuBarEntry& entry : MenuBarEntries()) {
            const QChar access = AccessKeyOf(Shown(kMenuTexts, entry.menu));
            if (!access.isNull() && QKeySequence(alone).toString(QKeySequence::PortableText) == QString(access))
                return Refusal{Refusal::kAccessKey, key, {}, kMenuTexts.data(), entry.menu.data()};
        }
    }
    if (key.keyboardModifiers() & kMenuModifiers) return Refusal{Refusal::kNotAlone, key};
    if (IsHeldForMenus(alone)) return Refusal{Refusal::kHeldForMenus, key};
    if (alone == Qt::Key_Tab || alone == Qt::Key_Backtab) return Refusal{Refusal::kMovesFocus, key};
    if (alone == kLeaveKey) return Refusal{Refusal::kLeaving, key};
    // The caption is the window's own item's; its translation is the window's too.
    if (alone == kFullScreenKey) return Refusal{Refusal::kMenuKey, key, {}, "vorlek::ui::MainWindow", "&Full Screen"};
    for (const MenuBarEntry& entry : MenuBarEntries()) {
        if (entry.shortcut.empty()) continue;
        const QKeySequence shortcut = QKeySequence::fromString(FromModel(entry.shortcut), QKeySequence::PortableText);
        if (shortcut.count() == 1 && shortcut[0] == key)
            return Refusal{Refusal::kMenuKey, key, {}, kMenuTexts.data(), entry.caption.data()};
    }
    return std::nullopt;
}

QKeyCombination GameKeyOf(QKeyCombination key) {
    return QKeyCombination(key.keyboardModifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier),
                           key.key());
}

// A refusal as a part of a line on standard error.
std::string Said(const Refusal& refusal) {
    QString why = Why(refusal, false);
    if (why.endsWith('.')) why.chop(1);
    return why.toStdString();
}

QString ActionName(KeyAction action, bool shown) {
    return shown ? QCoreApplication::translate("vorlek::ui::KeysWindow", NameOf(action)) : FromModel(WordOf(action));
}

}  // namespace

bool IsHeldForMenus(Qt::Key key) {
    switch (key) {
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R: return true;
        default: return false;
    }
}

std::string_view WordOf(KeyAction action) {
    return action == KeyAction::Pause ? std::string_view("Pause") : script::NameOf(static_cast<Key>(action));
}

std::optional<KeyAction> ActionNamed(std::string_view word) {
    for (std::size_t i = 0; i < kKeyActionCount; ++i)
        if (WordOf(static_cast<KeyAction>(i)) == word) return static_cast<KeyAction>(i);
    return std::nullopt;
}

std::optional<Refusal> RefusalOf(const PlayerKeys& keys, KeyAction action, QKeyCombination key) {
    key = GameKeyOf(key);
    if (std::optional<Refusal> menus = MenusRefusalOf(key)) return menus;
    const std::optional<KeyAction> holder = keys.ActionOf(key.key());
    if (holder && *holder != action) return Refusal{Refusal::kAnotherAction, key, holder};
    return std::nullopt;
}

QString KeyName(QKeyCombination key, bool shown) {
    return QKeySequence(key).toString(shown ? QKeySequence::NativeText : QKeySequence::PortableText);
}

QString Why(const Refusal& refusal, bool shown) {
    const QString key = KeyName(refusal.key, shown);
    const QString caption =
        refusal.caption != nullptr ? WithoutAccessKey(Text(refusal.context, refusal.caption, shown)) : QString();
    switch (refusal.kind) {
        case Refusal::kAnotherAction:
            return Text(kWhyContext, kWhyAnotherAction, shown).arg(key, ActionName(*refusal.other, shown));
        case Refusal::kMenuKey: return Text(kWhyContext, kWhyMenuKey, shown).arg(key, caption);
        case Refusal::kLeaving: return Text(kWhyContext, kWhyLeaving, shown).arg(key);
        case Refusal::kAccessKey: return Text(kWhyContext, kWhyAccessKey, shown).arg(key, caption);
        case Refusal::kHeldForMenus: return Text(kWhyContext, kWhyHeldForMenus, shown).arg(key);
        case Refusal::kNotAlone: return Text(kWhyContext, kWhyNotAlone, shown).arg(key);
        case Refusal::kMovesFocus: return Text(kWhyContext, kWhyMovesFocus, shown).arg(key);
        case Refusal::kNoKey: return Text(kWhyContext, kWhyNoKey, shown);
    }
    return {};
}

KeysRead ReadKeys(const std::vector<std::pair<QString, QString>>& lines) {
    KeysRead read;
    const auto line = [](const QString& name, const QString& value) { return (name + "=" + value).toStdString(); };
    const auto keeps = [](KeyAction action) {
        return "; " + std::string(WordOf(action)) + " keeps " + KeyName(DefaultKey(action), false).toStdString();
    };
    // Each action's line, where the file has one that may stand: which keys
    // the actions share is seen once every line is read, as a swap of two
    // keys is two lines that each hold the other's key until both are read.
    std::array<std::optional<QString>, kKeyActionCount> given;
    for (const auto& [name, value] : lines) {
        const std::optional<KeyAction> action = ActionNamed(name.toStdString());
        if (!action) {
            QStringList words;
            for (std::size_t i = 0; i < kKeyActionCount; ++i) words << FromModel(WordOf(static_cast<KeyAction>(i)));
            read.problems.push_back(line(name, value) + ": no action is called " + name.toStdString() + " (they are " +
                                    words.join(", ").toStdString() + "); the line is passed over");
            continue;
        }
        const QKeySequence sequence = QKeySequence::fromString(value, QKeySequence::PortableText);
        if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) {
            read.problems.push_back(line(name, value) + ": '" + value.toStdString() + "' is not a key" + keeps(*action));
            continue;
        }
        if (const std::optional<Refusal> refusal = MenusRefusalOf(sequence[0])) {
            read.problems.push_back(line(name, value) + ": " + Said(*refusal) + keeps(*action));
            continue;
        }
        read.keys.Set(*action, sequence[0].key());
        given[IndexOf(*action)] = value;
    }
    // A key given to two actions: the later of them in the game's order, or
    // the one that takes another's own key, keeps its own. The game's own
    // keys differ, so this ends with each action given back its own at most.
    for (bool shared = true; shared;) {
        shared = false;
        for (std::size_t i = 0; i < kKeyActionCount && !shared; ++i)
            for (std::size_t j = i + 1; j < kKeyActionCount && !shared; ++j) {
                const auto first = static_cast<KeyAction>(i);
                const auto second = static_cast<KeyAction>(j);
                if (read.keys.Of(first) != read.keys.Of(second)) continue;
                shared = true;
                const KeyAction back = given[j] ? second : first;
                const KeyAction holder = back == second ? first : second;
                const Refusal refusal{Refusal::kAnotherAction, read.keys.Of(back), holder};
                read.problems.push_back(line(FromModel(WordOf(back)), *given[IndexOf(back)]) + ": " + Said(refusal) +
                                        keeps(back));
                read.keys.Set(back, DefaultKey(back));
                given[IndexOf(back)].reset();
            }
    }
    return read;
}

std::optional<QString> KeptKey(const PlayerKeys& keys, KeyAction action) {
    if (keys.IsDefault(action)) return std::nullopt;
    return KeyName(keys.Of(action), false);
}

}  // namespace vorlek::ui
