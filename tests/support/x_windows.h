// Finding a program's window on an X server by its title, for the helpers
// that play a player's part there and the benchmarks that time it.
#pragma once

#include <X11/Xlib.h>

#include <string_view>

namespace vorlek::testing {

// Whether window is shown and has this title.
inline bool HasTitle(Display* display, Window window, std::string_view title) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
    const bool same = title == name;
    XFree(name);
    if (!same) return false;
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// The first shown window with this title at or below parent; 0 for none.
inline Window FindWindow(Display* display, Window parent, std::string_view title) {
    if (HasTitle(display, parent, title)) return parent;
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) found = FindWindow(display, children[i], title);
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace vorlek::testing
