#include "gamepads.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>

#include "device_watch.h"
#include "game_keys.h"
#include "pad_library.h"

namespace vorlek::ui {
namespace {

using namespace std::chrono_literals;

// In play the pads are read about as often as the screen shows a frame, so
// that a press shows in the next one.
constexpr auto kPlayRead = 16ms;
// A pad that cannot wake the game (one with no device of the kernel's behind
// it, such as SDL's virtual pads) is looked at this often while no game runs,
// so that Start and Back still work.
constexpr auto kIdleLook = 250ms;
// After a change in the device folder SDL is asked again a few times, this
// long after each look: the desktop hands a new device to the user some
// moments after it appears, and SDL may hear of it only then.
constexpr std::array kSettleLooks{500ms, 1000ms, 2000ms};
// A held direction repeats after this, at the keyboard's rate.
constexpr auto kRepeatDelay = 400ms;
// The stick counts as pushed beyond half way and as let go inside a third:
// the gap keeps a stick held near the line from flickering.
constexpr int kStickPushed = 16384;
constexpr int kStickLetGo = 10923;
// SDL's controller events take this block of event numbers.
constexpr Uint32 kLastControllerEvent = SDL_CONTROLLERAXISMOTION + 0xFF;

using Control = PadControl;

bool IsDirection(Control control) { return control <= kStickDown; }

// SDL's buttons by their places: A is the lowest of the four on the right,
// B the right one, X the left one.
std::optional<Control> ControlOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kDpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kDpadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return kDpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kDpadDown;
        case SDL_CONTROLLER_BUTTON_A: return kButtonA;
        case SDL_CONTROLLER_BUTTON_B: return kButtonB;
        case SDL_CONTROLLER_BUTTON_X: return kButtonX;
        case SDL_CONTROLLER_BUTTON_START: return kStart;
        case SDL_CONTROLLER_BUTTON_BACK: return kBack;
        default: return std::nullopt;
    }
}

// Posted, not sent: a key may open a box (F2's question), whose loop must be
// free to read the pads for its answer, as the keyboard's keys come too.
void Send(QEvent::Type type, Qt::Key key, bool autoRepeat, QWidget* target) {
    QCoreApplication::postEvent(target, new QKeyEvent(type, key, Qt::NoModifier, QString(), autoRepeat));
}

// Where the keyboard's keys go now: the focus of the active window; none
// while a menu is open or another program has the keyboard.
QWidget* KeyboardTarget() {
    if (QApplication::activePopupWidget() != nullptr) return nullptr;
    QWidget* window = QApplication::activeWindow();
    if (window == nullptr) return nullptr;
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && focus->window() == window ? focus : window;
}

}  // namespace

struct Gamepads::Impl {
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        std::array<bool, kPadControlCount> down{};
        std::array<std::optional<Qt::Key>, kPadControlCount> pressed{};  // the key each control holds down
        std::unique_ptr<InputWake> wake;  // null where the pad has no device to wake the game
    };
    // A key held down by one or more controls, of one or more pads.
    struct HeldKey {
        int holders = 0;
        QPointer<QWidget> target;
    };

    Impl(QWidget* gameWindow, PadDevices padDevices, std::function<void()> lost);
    ~Impl();

    void Changed();
    void Look();
    bool BringUp();
    void Read();
    void ReadAndFollow() {
        Read();
        Follow();
    }
    void Handle(const SDL_Event& event);
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);
    void Set(SDL_JoystickID id, Control control, bool down);
    void Stick(SDL_JoystickID id, Control negative, Control positive, int value);
    void Press(Qt::Key key, QWidget* target, bool direction);
    void Release(Qt::Key key);
    void RepeatHeld();
    void Follow();
    Pad* Find(SDL_JoystickID id);
    std::vector<std::unique_ptr<Pad>>::iterator PadOf(SDL_JoystickID id) {
        return std::find_if(pads.begin(), pads.end(), [id](const auto& pad) { return pad->id == id; });
    }

    QPointer<QWidget> game;
    PadDevices devices;
    std::function<void()> lostInUse;
    std::unique_ptr<DeviceFolderWatch> watch;
    QTimer settle;
    std::size_t settleStep = 0;
    const SdlPad* sdl = nullptr;
    bool up = false;
    bool unavailable = false;  // no SDL, or its game controllers do not start: the keyboard alone
    std::vector<std::unique_ptr<Pad>> pads;
    std::optional<SDL_JoystickID> inUse;  // the pad last used
    std::map<Qt::Key, HeldKey> held;
    QTimer reader;
    QTimer repeat;
    std::optional<Qt::Key> repeating;
    bool playing = false;
    PlayerKeys keys;  // the keys the pads press for the game's keys
};

Gamepads::Impl::Impl(QWidget* gameWindow, PadDevices padDevices, std::function<void()> lost)
    : game(gameWindow), devices(std::move(padDevices)), lostInUse(std::move(lost)) {
    if (devices.folder.isEmpty()) devices.folder = "/dev/input";
    if (!devices.anyPad) devices.anyPad = HoldsReadablePad;
    settle.setSingleShot(true);
    QObject::connect(&settle, &QTimer::timeout, [this] {
        Look();
        if (settleStep < kSettleLooks.size()) settle.start(kSettleLooks[settleStep++]);
    });
    QObject::connect(&reader, &QTimer::timeout, [this] { ReadAndFollow(); });
    repeat.setSingleShot(true);
    QObject::connect(&repeat, &QTimer::timeout, [this] { RepeatHeld(); });
    watch = std::make_unique<DeviceFolderWatch>(devices.folder, [this] { Changed(); });
    Look();  // a pad plugged in before the game started
}

Gamepads::Impl::~Impl() {
    for (const auto& pad : pads) sdl->GameControllerClose(pad->controller);
    pads.clear();
    if (up) sdl->QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Impl::Changed() {
    Look();
    settleStep = 0;
    settle.start(kSettleLooks[settleStep++]);
}

void Gamepads::Impl::Look() {
    if (unavailable) return;
    if (!up && (!devices.anyPad(devices.folder) || !BringUp())) return;
    Read();
    // Pads that came before SDL's events were looked at.
    for (int i = 0; i < sdl->NumJoysticks(); ++i)
        if (sdl->IsGameController(i) && Find(sdl->JoystickGetDeviceInstanceID(i)) == nullptr) Open(i);
    Follow();
}

bool Gamepads::Impl::BringUp() {
    // Said nowhere: without SDL the keyboard plays on as ever.
    const Result<const SdlPad*>& loaded = LoadSdlPad();
    if (loaded) {
        sdl = *loaded;
        // Without this SDL takes over SIGINT and SIGTERM, and the program would no longer end on them.
        sdl->SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
        // The buttons by their places, whatever letters the pad's maker printed on them.
        sdl->SetHintWithPriority(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0", SDL_HINT_OVERRIDE);
        // Every pad through its kernel device, which wakes the game only when
        // the pad has something to say; SDL's own drivers read some pads'
        // reports hundreds of times a second. The player's setting stands.
        sdl->SetHintWithPriority(SDL_HINT_JOYSTICK_HIDAPI, "0", SDL_HINT_DEFAULT);
        up = sdl->InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    // Said nowhere: the keyboard plays on as ever.
    unavailable = !up;
    return up;
}

void Gamepads::Impl::Read() {
    if (!up) return;
    sdl->GameControllerUpdate();
    SDL_Event event;
    while (sdl->PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, kLastControllerEvent) == 1)
        Handle(event);
    // Nothing else of SDL's is wanted here: the joysticks' own events, which
    // the controllers' repeat, and any other, are let go.
    sdl->FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void Gamepads::Impl::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); break;  // by its index
        case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which); break;  // by its instance
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const std::optional<Control> control = ControlOf(event.cbutton.button))
                Set(event.cbutton.which, *control, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Stick(event.caxis.which, kStickLeft, kStickRight, event.caxis.value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) Stick(event.caxis.which, kStickUp, kStickDown, event.caxis.value);
            break;
        default: break;
    }
}

void Gamepads::Impl::Open(int deviceIndex) {
    const SDL_JoystickID id = sdl->JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || Find(id) != nullptr) return;
    SDL_GameController* controller = sdl->GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    auto pad = std::make_unique<Pad>();
    pad->controller = controller;
    pad->id = id;
    if (sdl->GameControllerPath != nullptr) {
        if (const char* device = sdl->GameControllerPath(controller)) {
            // Read from the loop, not from inside the device's notice, which a
            // pad that goes would end.
            pad->wake = std::make_unique<InputWake>(device, [this] {
                QTimer::singleShot(0, &reader, [this] { ReadAndFollow(); });
            });
            if (!pad->wake->Opened()) pad->wake.reset();
        }
    }
    pads.push_back(std::move(pad));
}

void Gamepads::Impl::Close(SDL_JoystickID id) {
    const auto found = PadOf(id);
    if (found == pads.end()) return;
    const std::unique_ptr<Pad> pad = std::move(*found);
    pads.erase(found);
    sdl->GameControllerClose(pad->controller);
    const bool wasInUse = inUse == id;
    if (wasInUse) inUse.reset();
    Follow();
    for (const std::optional<Qt::Key>& key : pad->pressed)
        if (key) Release(*key);
    // After the releases it posted.
    if (wasInUse && lostInUse) QMetaObject::invokeMethod(&reader, lostInUse, Qt::QueuedConnection);
}

Gamepads::Impl::Pad* Gamepads::Impl::Find(SDL_JoystickID id) {
    const auto found = PadOf(id);
    return found == pads.end() ? nullptr : found->get();
}

void Gamepads::Impl::Set(SDL_JoystickID id, Control control, bool down) {
    Pad* pad = Find(id);
    if (pad == nullptr || pad->down[control] == down) return;
    pad->down[control] = down;
    if (!down) {
        if (const std::optional<Qt::Key> key = std::exchange(pad->pressed[control], std::nullopt)) Release(*key);
        return;
    }
    inUse = id;
    QWidget* target = KeyboardTarget();
    if (target == nullptr) return;
    const std::optional<Qt::Key> key = KeyOfPad(control, target->window() == game, keys);
    if (!key) return;
    pad->pressed[control] = key;
    Press(*key, target, IsDirection(control));
}

void Gamepads::Impl::Stick(SDL_JoystickID id, Control negative, Control positive, int value) {
    const Pad* pad = Find(id);
    if (pad == nullptr) return;
    const auto pushed = [pad](Control control, int towards) {
        return towards >= (pad->down[control] ? kStickLetGo : kStickPushed);
    };
    const bool toNegative = pushed(negative, -value);
    const bool toPositive = pushed(positive, value);
    Set(id, negative, toNegative);
    Set(id, positive, toPositive);
}

void Gamepads::Impl::Press(Qt::Key key, QWidget* target, bool direction) {
    HeldKey& holder = held[key];
    if (holder.holders++ > 0) return;  // held by another control already
    holder.target = target;
    if (direction) {
        repeating = key;
        repeat.start(kRepeatDelay);
    }
    Send(QEvent::KeyPress, key, false, target);
}

void Gamepads::Impl::Release(Qt::Key key) {
    const auto found = held.find(key);
    if (found == held.end() || --found->second.holders > 0) return;
    const QPointer<QWidget> target = found->second.target;
    held.erase(found);
    if (repeating == key) {
        repeat.stop();
        repeating.reset();
    }
    if (target) Send(QEvent::KeyRelease, key, false, target);
}

// As a held key repeats: further presses, marked as repeats, and one release.
void Gamepads::Impl::RepeatHeld() {
    if (!repeating) return;
    const auto found = held.find(*repeating);
    // The keyboard has gone elsewhere meanwhile: a menu, a box, another program.
    if (found == held.end() || !found->second.target || KeyboardTarget() != found->second.target) {
        repeating.reset();
        return;
    }
    const int rate = QGuiApplication::styleHints()->keyboardAutoRepeatRate();
    repeat.start(std::chrono::milliseconds(1000 / std::max(rate, 1)));
    Send(QEvent::KeyPress, *repeating, true, found->second.target);
}

// Read often in play; otherwise woken by the pads' devices, or, for a pad
// without one, looked at now and then; with no pad, not at all.
void Gamepads::Impl::Follow() {
    bool blind = false;
    for (const auto& pad : pads) {
        if (pad->wake) {
            pad->wake->SetEnabled(!playing);
        } else {
            blind = true;
        }
    }
    const std::optional<std::chrono::milliseconds> every = pads.empty() ? std::nullopt
                                                           : playing    ? std::optional(kPlayRead)
                                                           : blind      ? std::optional(kIdleLook)
                                                                        : std::nullopt;
    if (!every) {
        reader.stop();
    } else if (!reader.isActive() || reader.intervalAsDuration() != *every) {
        reader.start(*every);
    }
}

Gamepads::Gamepads(QWidget* game, PadDevices devices, std::function<void()> lostInUse)
    : impl_(std::make_unique<Impl>(game, std::move(devices), std::move(lostInUse))) {}

Gamepads::~Gamepads() = default;

void Gamepads::SetPlaying(bool playing) {
    if (std::exchange(impl_->playing, playing) != playing) impl_->Follow();
}

void Gamepads::UseKeys(const PlayerKeys& keys) { impl_->keys = keys; }

int Gamepads::Connected() const { return static_cast<int>(impl_->pads.size()); }

}  // namespace vorlek::ui
