// The input devices as the kernel shows them in a folder (/dev/input), seen
// from the event loop: the folder watched through inotify, and a device's own
// events waking the loop, so that nothing runs while nothing happens.
#pragma once

#include <functional>
#include <memory>

#include <QSocketNotifier>
#include <QString>

namespace vorlek::ui {

// Tells when an entry of the folder comes, goes or changes its owner or
// permissions (a pad plugged in or out, or handed to the user by the desktop).
// A folder that is not there, or a kernel without inotify, watches nothing.
class DeviceFolderWatch {
  public:
    DeviceFolderWatch(const QString& folder, std::function<void()> changed);
    ~DeviceFolderWatch();
    DeviceFolderWatch(const DeviceFolderWatch&) = delete;
    DeviceFolderWatch& operator=(const DeviceFolderWatch&) = delete;

    bool Watching() const { return notifier_ != nullptr; }

  private:
    void Drain();

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> changed_;
};

// Whether the folder holds an input device that this user may read and whose
// buttons are a joystick's or a gamepad's, as the kernel reports them: keyboards
// and mice, which the user may read too on some machines, do not count.
bool HoldsReadablePad(const QString& folder);

// Wakes the loop while enabled when an input device (an evdev node) has
// events, and reads them away: the library that reads the pad has a copy of
// its own. Opens nothing but such a device.
class InputWake {
  public:
    InputWake(const char* device, std::function<void()> woken);
    ~InputWake();
    InputWake(const InputWake&) = delete;
    InputWake& operator=(const InputWake&) = delete;

    bool Opened() const { return notifier_ != nullptr; }
    // Read away what came while disabled, so that only what comes later wakes.
    void SetEnabled(bool on);

  private:
    bool Drain();  // false once the device has gone

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> woken_;
};

}  // namespace vorlek::ui
