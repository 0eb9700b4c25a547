// vorlek-bench-key-latency TITLE PRESSES: how long a key press takes to reach
// the screen. For each press it sends the Left or Right arrow through the X
// server's XTEST extension (so the key takes a keyboard's road) and waits for
// the server's DAMAGE notice that the window's contents have changed, which
// the server gives once it has put the new frame into the window. The time
// between the two, both read on this program's clock, is the latency. Presses
// alternate, so the piece steps to and fro and every press changes the
// picture; a press whose frame does not come within 100 ms is counted as
// missed. Prints min, p50, p90, p99 and max in milliseconds.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

#include "x_windows.h"

namespace {

using vorlek::testing::FindWindow;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Waits for a damage notice until the deadline; true when one came.
bool AwaitDamage(Display* display, int damageEvent, Clock::time_point deadline) {
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify) return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(left));
    }
}

void Drain(Display* display, Damage damage) {
    XDamageSubtract(display, damage, None, None);
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

double Percentile(const std::vector<double>& sorted, double p) {
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vorlek-bench-key-latency TITLE PRESSES\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return std::fprintf(stderr, "cannot open the display\n"), 1;
    int damageEvent = 0, damageError = 0, xtest = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XTestQueryExtension(display, &xtest, &xtest, &major, &minor))
        return std::fprintf(stderr, "the server lacks DAMAGE or XTEST\n"), 1;
    const Window window = FindWindow(display, DefaultRootWindow(display), argv[1]);
    if (window == 0) return std::fprintf(stderr, "no window titled %s\n", argv[1]), 1;
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    const KeyCode keys[2] = {XKeysymToKeycode(display, XK_Left), XKeysymToKeycode(display, XK_Right)};
    std::this_thread::sleep_for(200ms);

    const int presses = std::atoi(argv[2]);
    std::vector<double> latencies;
    int missed = 0;
    for (int i = 0; i < presses; ++i) {
        Drain(display, damage);
        const auto start = Clock::now();
        XTestFakeKeyEvent(display, keys[i % 2], True, CurrentTime);
        XFlush(display);
        const bool seen = AwaitDamage(display, damageEvent, start + 100ms);
        const auto end = Clock::now();
        XTestFakeKeyEvent(display, keys[i % 2], False, CurrentTime);
        XFlush(display);
        if (seen) {
            latencies.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        } else {
            ++missed;
        }
        // Presses a little apart, at varying moments of the gravity timer.
        std::this_thread::sleep_for(std::chrono::milliseconds(15 + i % 11));
    }
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    if (latencies.empty()) return std::fprintf(stderr, "no press reached the screen\n"), 1;
    std::sort(latencies.begin(), latencies.end());
    std::printf("key to screen, %zu presses (%d missed): min %.3f  p50 %.3f  p90 %.3f  p99 %.3f  max %.3f ms\n",
                latencies.size(), missed, latencies.front(), Percentile(latencies, 0.5), Percentile(latencies, 0.9),
                Percentile(latencies, 0.99), latencies.back());
    return 0;
}
