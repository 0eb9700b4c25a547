// vorlek-xkeys: plays a player's part on a real X server through its XTEST
// extension, so that keys and clicks take the same road as a keyboard's.
//
//   vorlek-xkeys wait TITLE SECONDS   waits for a shown window with this title and prints its area as X Y W H
//   vorlek-xkeys key TITLE KEY...     gives that window the keyboard focus, then presses and releases each key
//   vorlek-xkeys hold TITLE KEY MS    the same for one key, held down for MS milliseconds
//   vorlek-xkeys click X Y            clicks the first mouse button at the screen position X Y
//   vorlek-xkeys close TITLE          asks that window to close, as its close box does
//   vorlek-xkeys state TITLE add|remove maximized|fullscreen
//                                     asks the window manager to change the window's state, as its
//                                     maximise button or a desktop's key for full screen does
//
// KEY is an X key name: F2, Left, Down, q, Return...
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "x_windows.h"

namespace {

using vorlek::testing::FindWindow;

using namespace std::chrono_literals;

int Fail(const std::string& message) {
    std::fprintf(stderr, "vorlek-xkeys: %s\n", message.c_str());
    return 1;
}

Window WaitForWindow(Display* display, std::string_view title, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (Window window = FindWindow(display, DefaultRootWindow(display), title)) return window;
        if (std::chrono::steady_clock::now() > end) return 0;
        std::this_thread::sleep_for(50ms);
    }
}

// Gives the window the keyboard focus and waits until the server has moved it
// there. The program learns of it by a FocusIn event, which the server sends
// before any key that follows, so the keys need no further wait.
bool Focus(Display* display, Window window) {
    XRaiseWindow(display, window);
    const auto end = std::chrono::steady_clock::now() + 10s;
    for (;;) {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        if (focus == window) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(50ms);  // then ask again
    }
}

bool SendKey(Display* display, const char* name, std::chrono::milliseconds held) {
    const KeySym symbol = XStringToKeysym(name);
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (code == 0) return false;
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(held);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
    // Keys apart in time: a press with its release's time stamp would be
    // taken for the server's repeat of a held key. A busy machine only makes
    // the gap longer.
    std::this_thread::sleep_for(60ms);
    return true;
}

int Run(Display* display, int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "click" && argc == 4) {
        XTestFakeMotionEvent(display, -1, std::atoi(argv[2]), std::atoi(argv[3]), CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
        std::this_thread::sleep_for(100ms);
        return 0;
    }
    if (command == "close" && argc == 3) {
        const Window window = WaitForWindow(display, argv[2], 5);
        if (window == 0) return Fail("no window titled \"" + std::string(argv[2]) + "\"");
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XSync(display, False);
        return 0;
    }
    if (command == "state" && argc == 5) {
        const Window window = WaitForWindow(display, argv[2], 5);
        if (window == 0) return Fail("no window titled \"" + std::string(argv[2]) + "\"");
        const std::string_view change = argv[3];
        const std::string_view state = argv[4];
        if ((change != "add" && change != "remove") || (state != "maximized" && state != "fullscreen"))
            return Fail("state TITLE add|remove maximized|fullscreen");
        auto atom = [&](const char* name) { return static_cast<long>(XInternAtom(display, name, False)); };
        // The message a pager sends: _NET_WM_STATE with the change and up to two states.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = change == "add" ? 1 : 0;
        if (state == "maximized") {
            event.xclient.data.l[1] = atom("_NET_WM_STATE_MAXIMIZED_VERT");
            event.xclient.data.l[2] = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        } else {
            event.xclient.data.l[1] = atom("_NET_WM_STATE_FULLSCREEN");
        }
        event.xclient.data.l[3] = 2;  // from a pager, on the user's behalf
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(display, False);
        return 0;
    }
    if (argc < 4)
        return Fail("usage: wait TITLE SECONDS | key TITLE KEY... | hold TITLE KEY MS | click X Y | close TITLE | "
                    "state TITLE add|remove maximized|fullscreen");
    const std::string_view title = argv[2];
    if (command == "wait") {
        const Window window = WaitForWindow(display, title, std::atof(argv[3]));
        if (window == 0) return Fail("no window titled \"" + std::string(title) + "\"");
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        std::printf("%d %d %d %d\n", x, y, attributes.width, attributes.height);
        return 0;
    }
    const Window window = WaitForWindow(display, title, 5);
    if (window == 0) return Fail("no window titled \"" + std::string(title) + "\"");
    if (!Focus(display, window)) return Fail("the window titled \"" + std::string(title) + "\" did not take the focus");
    if (command == "key") {
        for (int i = 3; i < argc; ++i)
            if (!SendKey(display, argv[i], 30ms)) return Fail(std::string("no key named ") + argv[i]);
        return 0;
    }
    if (command == "hold" && argc == 5) {
        if (!SendKey(display, argv[3], std::chrono::milliseconds(std::atoi(argv[4]))))
            return Fail(std::string("no key named ") + argv[3]);
        return 0;
    }
    return Fail("unknown command");
}

}  // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return Fail("cannot open the display");
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) return Fail("the server has no XTEST");
    const int status = Run(display, argc, argv);
    XCloseDisplay(display);
    return status;
}
