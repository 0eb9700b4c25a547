/*
 * Watches the kernel's input folder and wakes the Qt event loop when a device has events, each
 * through a nonblocking descriptor that a QSocketNotifier watches. DeviceFolderWatch reads away
 * every queued inotify record and calls its callback once for each wake-up that found any.
 * HoldsReadablePad opens each event node and asks the kernel which key codes it can report.
 * InputWake starts disabled; enabling it first reads away old events, and a device that reads as
 * gone disables it, though the callback still runs.
 */
#include "device_watch.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>

#include <QDir>
#include <QFile>

namespace vorlek::ui {
namespace {

// The kernel's joystick buttons (BTN_TRIGGER to BTN_DEAD) and gamepad buttons
// (BTN_SOUTH to BTN_THUMBR) lie together in one range.
constexpr int kFirstPadButton = BTN_JOYSTICK;
constexpr int kLastPadButton = BTN_THUMBR;

bool IsPad(int fd) {
    // One bit per key code, so KEY_MAX / 8 + 1 bytes hold codes up to KEY_MAX.
    std::array<std::uint8_t, KEY_MAX / 8 + 1> keys{};
    if (ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys.data()) < 0) return false;
    for (int button = kFirstPadButton; button <= kLastPadButton; ++button)
        if (keys[static_cast<std::size_t>(button / 8)] & (1u << (button % 8))) return true;
    return false;
}

}  // namespace

DeviceFolderWatch::DeviceFolderWatch(const QString& folder, std::function<void()> changed)
    : changed_(std::move(changed)) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;
    // Not the devices' reads and writes: the X server writes a keyboard's
    // lights, and the game would wake with every one.
    constexpr std::uint32_t kEvents = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO;
    // IN_ONLYDIR makes a path that is not a folder fail here, which leaves no notifier, so
    // Watching reports false.
    if (inotify_add_watch(fd_, QFile::encodeName(folder).constData(), kEvents | IN_ONLYDIR) < 0) {
        close(fd_);
        fd_ = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Drain(); });
}

DeviceFolderWatch::~DeviceFolderWatch() {
    // The notifier goes before the descriptor it watches is closed.
    notifier_.reset();
    if (fd_ >= 0) close(fd_);
}

void DeviceFolderWatch::Drain() {
    alignas(inotify_event) std::array<char, 4096> buffer;
    bool any = false;
    while (read(fd_, buffer.data(), buffer.size()) > 0) any = true;
    if (any) changed_();
}

bool HoldsReadablePad(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({"event*"}, QDir::Files | QDir::System)) {
        const int fd = open(QFile::encodeName(dir.filePath(name)).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;  // most often a keyboard or mouse of the system's
        const bool pad = IsPad(fd);
        close(fd);
        if (pad) return true;
    }
    return false;
}

InputWake::InputWake(const char* device, std::function<void()> woken) : woken_(std::move(woken)) {
    fd_ = open(device, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return;
    int version = 0;
    // Only an evdev node answers this request, so any other file is closed again.
    if (ioctl(fd_, EVIOCGVERSION, &version) < 0) {
        close(fd_);
        fd_ = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    // Stays off until SetEnabled(true), which reads away what came meanwhile.
    notifier_->setEnabled(false);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        if (!Drain()) notifier_->setEnabled(false);  // gone: the folder's watch tells the rest
        woken_();
    });
}

InputWake::~InputWake() {
    notifier_.reset();
    if (fd_ >= 0) close(fd_);
}

void InputWake::SetEnabled(bool on) {
    if (notifier_ == nullptr || notifier_->isEnabled() == on) return;
    if (on && !Drain()) return;
    notifier_->setEnabled(on);
}

bool InputWake::Drain() {
    std::array<input_event, 64> events;
    for (;;) {
        const ssize_t got = read(fd_, events.data(), sizeof events);
        if (got > 0) continue;
        // EAGAIN means emptied and EINTR counts as still there; end of file or any other error
        // means the device has gone.
        return got < 0 && (errno == EAGAIN || errno == EINTR);
    }
}

}  // namespace vorlek::ui
