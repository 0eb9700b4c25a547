// vorlek-bench-x-frames WAY MULTIPLE [SECONDS [SERVER_PID]]: what it costs to bring the
// game's picture, enlarged, to the X server of DISPLAY, without the game: a
// window of 290 x 400 times MULTIPLE, and every 500 ms the cells that a
// gravity step changes drawn anew (a piece of four blocks falling one row down
// the well, its old cells emptied, its new ones filled; a new piece and the
// preview and the score when it reaches the floor). WAY is how the pixels
// reach the server:
//   socket  enlarged here and written over the connection, into a pixmap of
//           the window's size and copied from there to the window (what Qt's
//           backing store does without shared memory);
//   shm     enlarged here into memory shared with the server, put straight
//           to the window, after a round trip where the server may still be
//           reading what is to be written over (Qt's way with shared memory);
//   render  the picture's own pixels written into a pixmap of its own size,
//           which the server enlarges (XRender, nearest filter).
// Runs for SECONDS (10), one second more before the count starts, and prints
// its own CPU time over them, in all its threads, and the pixels it handed to
// the server; given the server's SERVER_PID, the server's CPU time over them too.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 290;
constexpr int kHeight = 400;
constexpr int kCell = 19;

struct Rect {
    int x, y, w, h;
};

double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The run time of every thread of the process pid so far, from /proc; 0 without one.
double ProcessCpuMs(const char* pid) {
    if (pid == nullptr) return 0;
    std::ifstream stat(std::string("/proc/") + pid + "/schedstat");
    double ns = 0;
    stat >> ns;
    return ns / 1e6;
}

// The cell of the well at column 1..8, row 1..19, as the game places it.
Rect Cell(int column, int row) { return {19 + kCell * (column - 1), 361 - kCell * (row - 1), kCell, kCell}; }

// The rectangles a step changes: a T piece at row `row` (its stem below),
// moved from the row above; at row 1 it starts again at the top, and the
// preview and the score change with it.
std::vector<Rect> Step(int row) {
    auto piece = [](int r) {
        return std::vector<Rect>{Cell(3, r), Cell(4, r), Cell(5, r), Cell(4, r - 1)};
    };
    if (row == 19) {
        std::vector<Rect> changed = piece(19);
        for (const Rect& old : piece(2)) changed.push_back(old);
        for (int cell = 0; cell < 12; ++cell) changed.push_back({190 + kCell * (cell % 4), 152 - kCell * (cell / 4), kCell, kCell});
        changed.push_back({188, 205, 73, 17});
        return changed;
    }
    // The row above emptied; the new cells filled (the stem's old cell stays).
    return {Cell(3, row + 1), Cell(4, row + 1), Cell(5, row + 1), Cell(3, row), Cell(5, row), Cell(4, row - 1)};
}

class Frames {
  public:
    Frames(Display* display, std::string_view way, int n) : display_(display), way_(way), n_(n) {
        screen_ = DefaultScreen(display_);
        visual_ = DefaultVisual(display_, screen_);
        depth_ = DefaultDepth(display_, screen_);
        window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen_), 0, 0, kWidth * n_, kHeight * n_, 0, 0, 0);
        XMapWindow(display_, window_);
        gc_ = XCreateGC(display_, window_, 0, nullptr);
        picture_.resize(static_cast<std::size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) picture_[static_cast<std::size_t>(y * kWidth + x)] = Colour(x, y, 0);
        if (way_ == "render") {
            source_ = XCreatePixmap(display_, window_, kWidth, kHeight, static_cast<unsigned>(depth_));
            XRenderPictFormat* format = XRenderFindVisualFormat(display_, visual_);
            from_ = XRenderCreatePicture(display_, source_, format, 0, nullptr);
            to_ = XRenderCreatePicture(display_, window_, format, 0, nullptr);
            XTransform scale{{{XDoubleToFixed(1), 0, 0}, {0, XDoubleToFixed(1), 0}, {0, 0, XDoubleToFixed(n_)}}};
            XRenderSetPictureTransform(display_, from_, &scale);
            XRenderSetPictureFilter(display_, from_, FilterNearest, nullptr, 0);
        } else if (way_ == "shm") {
            image_ = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &shm_,
                                     static_cast<unsigned>(kWidth * n_), static_cast<unsigned>(kHeight * n_));
            shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * image_->height, IPC_CREAT | 0600);
            shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
            shm_.readOnly = False;
            XShmAttach(display_, &shm_);
            XSync(display_, False);
            shmctl(shm_.shmid, IPC_RMID, nullptr);
        } else {
            backing_ = XCreatePixmap(display_, window_, static_cast<unsigned>(kWidth * n_), static_cast<unsigned>(kHeight * n_),
                                     static_cast<unsigned>(depth_));
            enlarged_.resize(static_cast<std::size_t>(kWidth) * n_ * kHeight * n_);
            image_ = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                                  reinterpret_cast<char*>(enlarged_.data()), static_cast<unsigned>(kWidth * n_),
                                  static_cast<unsigned>(kHeight * n_), 32, 0);
        }
        Show({{0, 0, kWidth, kHeight}});
        XSync(display_, False);
    }

    ~Frames() {
        if (way_ == "shm") {
            XShmDetach(display_, &shm_);
            XSync(display_, False);
            shmdt(shm_.shmaddr);
            image_->data = nullptr;
            XDestroyImage(image_);
        } else if (image_ != nullptr) {
            image_->data = nullptr;
            XDestroyImage(image_);
        }
    }

    // The picture's pixels in rects change, and are shown.
    void Change(const std::vector<Rect>& rects, int step) {
        if (way_ == "shm" && Overlaps(rects)) XSync(display_, False);
        for (const Rect& r : rects)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) picture_[static_cast<std::size_t>(y * kWidth + x)] = Colour(x, y, step);
        Show(rects);
        shown_ = rects;
    }

    long pixelsSent = 0;  // handed to the server, over the connection or in shared memory

  private:
    static std::uint32_t Colour(int x, int y, int step) {
        return 0xff000000u | static_cast<std::uint32_t>(((x * 7 + step * 40) & 0xff) << 16 | ((y * 3) & 0xff) << 8 | (step * 13 & 0xff));
    }

    bool Overlaps(const std::vector<Rect>& rects) const {
        for (const Rect& a : rects)
            for (const Rect& b : shown_)
                if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) return true;
        return false;
    }

    void Enlarge(const Rect& r, std::uint32_t* into, int stride) const {
        for (int y = r.y * n_; y < (r.y + r.h) * n_; ++y)
            for (int x = r.x * n_; x < (r.x + r.w) * n_; ++x)
                into[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x)] =
                    picture_[static_cast<std::size_t>((y / n_) * kWidth + x / n_)];
    }

    void Show(const std::vector<Rect>& rects) {
        for (const Rect& r : rects) {
            const int x = r.x * n_, y = r.y * n_, w = r.w * n_, h = r.h * n_;
            if (way_ == "render") {
                XImage* cells = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                                             reinterpret_cast<char*>(const_cast<std::uint32_t*>(picture_.data())),
                                             kWidth, kHeight, 32, 0);
                XPutImage(display_, source_, gc_, cells, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
                cells->data = nullptr;
                XDestroyImage(cells);
                XRenderComposite(display_, PictOpSrc, from_, None, to_, x, y, 0, 0, x, y, static_cast<unsigned>(w),
                                 static_cast<unsigned>(h));
                pixelsSent += static_cast<long>(r.w) * r.h;
            } else if (way_ == "shm") {
                Enlarge(r, reinterpret_cast<std::uint32_t*>(image_->data), image_->bytes_per_line / 4);
                XShmPutImage(display_, window_, gc_, image_, x, y, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), False);
                pixelsSent += static_cast<long>(w) * h;
            } else {
                Enlarge(r, enlarged_.data(), kWidth * n_);
                XPutImage(display_, backing_, gc_, image_, x, y, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
                XCopyArea(display_, backing_, window_, gc_, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), x, y);
                pixelsSent += static_cast<long>(w) * h;
            }
        }
        XFlush(display_);
    }

    Display* display_;
    std::string_view way_;
    int n_;
    int screen_ = 0;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    Window window_ = 0;
    GC gc_ = nullptr;
    std::vector<std::uint32_t> picture_;
    std::vector<std::uint32_t> enlarged_;
    std::vector<Rect> shown_;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    Pixmap backing_ = 0;
    Pixmap source_ = 0;
    Picture from_ = 0;
    Picture to_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string_view way = argc > 1 ? argv[1] : "";
    const int n = argc > 2 ? std::atoi(argv[2]) : 0;
    const double seconds = argc > 3 ? std::atof(argv[3]) : 10;
    const char* server = argc > 4 ? argv[4] : nullptr;
    if ((way != "socket" && way != "shm" && way != "render") || n < 1 || seconds <= 0) {
        std::fprintf(stderr, "usage: %s socket|shm|render MULTIPLE [SECONDS [SERVER_PID]]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "vorlek-bench-x-frames: no X display\n");
        return 1;
    }
    int event = 0, error = 0;
    if ((way == "shm" && !XShmQueryExtension(display)) || (way == "render" && !XRenderQueryExtension(display, &event, &error))) {
        std::fprintf(stderr, "vorlek-bench-x-frames: the X server lacks the extension for %s\n", argv[1]);
        return 1;
    }
    {
        // Gone, with its shared memory detached, before the display closes.
        Frames frames(display, way, n);
        using Clock = std::chrono::steady_clock;
        const auto interval = std::chrono::milliseconds(500);
        auto next = Clock::now() + interval;
        const int warm = 2;
        const int steps = warm + static_cast<int>(seconds * 2);
        double startCpu = 0;
        double startServer = 0;
        long startPixels = 0;
        for (int step = 0; step < steps; ++step) {
            std::this_thread::sleep_until(next);
            next += interval;
            if (step == warm) {
                XSync(display, False);
                startCpu = CpuMs();
                startServer = ProcessCpuMs(server);
                startPixels = frames.pixelsSent;
            }
            frames.Change(Step(19 - step % 18), step);
        }
        XSync(display, False);
        std::printf("%s %dx: CPU ms %.2f, pixels handed over %ld, steps %d", argv[1], n, CpuMs() - startCpu,
                    frames.pixelsSent - startPixels, steps - warm);
        if (server != nullptr) std::printf(", server CPU ms %.2f", ProcessCpuMs(server) - startServer);
        std::printf("\n");
    }
    XCloseDisplay(display);
    return 0;
}
