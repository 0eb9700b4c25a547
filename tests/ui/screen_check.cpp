// vorlek-screen-check SCREENSHOT piece|empty|held|drawn [MULTIPLE]: finds the main
// window's well in a screenshot by its frame, with each pixel of the picture a
// square of MULTIPLE (1 unless given), reads every visible cell and every preview
// cell back into a tile index, and prints them and where the picture lies
// ("picture at X,Y WxH"). It succeeds for
//   piece  when the well holds one piece, four tiles of one colour, and the preview a next piece;
//   empty  when the well and the preview show only empty tiles;
//   held   when four tiles lie in rows 1 to 4 and four in rows 12 to 19, and no others: the piece
//          that a held Down key dropped fast, and the next one, falling at its own pace;
//   drawn  when every cell shows a tile, at least four of them blocks, and the preview a next
//          piece: a game in play, wholly drawn.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

namespace {

constexpr QRgb kGrid = 0xFF404040;
constexpr QRgb kBlack = 0xFF000000;
constexpr int kColumns = 8;
constexpr int kRows = 19;
constexpr int kPitch = 19;
constexpr int kFrameWidth = 153;   // x 19..171 of the client area
constexpr int kFrameHeight = 362;  // y 19..380

struct Bevel {
    QRgb face;
    QRgb light;
    QRgb shade;
};
constexpr Bevel kBevels[7] = {
    {0xFF595959, 0xFF808080, 0xFF404040}, {0xFFB20000, 0xFFFF0000, 0xFF900000}, {0xFFB200B2, 0xFFFF00FF, 0xFF900090},
    {0xFF00B200, 0xFF00FF00, 0xFF009000}, {0xFF0000B2, 0xFF0000FF, 0xFF000090}, {0xFF00B2B2, 0xFF00FFFF, 0xFF009090},
    {0xFFB2B200, 0xFFFFFF00, 0xFF909000},
};

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000; }

bool Run(const QImage& image, int x, int y, int dx, int dy, int length) {
    for (int i = 0; i < length; ++i)
        if (At(image, x + i * dx, y + i * dy) != kGrid) return false;
    return true;
}

// The top-left corner of the well's frame, the client area's (19, 19), with
// its lines n pixels wide.
std::optional<QPoint> FindWell(const QImage& image, int n) {
    const int width = kFrameWidth * n;
    const int height = kFrameHeight * n;
    for (int y = 0; y + height <= image.height(); ++y) {
        for (int x = 0; x + width <= image.width(); ++x) {
            if (At(image, x, y) != kGrid || !Run(image, x, y, 1, 0, width)) continue;
            if (Run(image, x, y, 0, 1, height) && Run(image, x + width - 1, y, 0, 1, height) &&
                Run(image, x, y + height - 1, 1, 0, width) && Run(image, x, y, 1, 1, n))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

// '.' for the empty tile, '0'..'6' for a block of that tile, '?' for anything
// else. The picture's left column and top row are left out: a frame line may
// lie over them. origin is in the picture's own pixels, from the client area's
// corner on the screen; each of its pixels a square of n, all of whose
// screen pixels must agree.
char ReadCell(const QImage& image, QPoint client, QPoint origin, int n) {
    std::optional<char> mixed;
    auto at = [&](int x, int y) {
        const QPoint corner = client + (origin + QPoint(x, y)) * n;
        const QRgb colour = At(image, corner.x(), corner.y());
        for (int dy = 0; dy < n; ++dy)
            for (int dx = 0; dx < n; ++dx)
                if (At(image, corner.x() + dx, corner.y() + dy) != colour) mixed = '?';
        return colour;
    };
    bool uniform = true;
    for (int y = 1; y <= 16 && uniform; ++y)
        for (int x = 1; x <= 16 && uniform; ++x) uniform = at(x, y) == at(1, 1);
    if (!uniform) return '?';
    if (at(1, 1) == kBlack && at(17, 17) == kBlack && at(18, 8) == kGrid && at(8, 18) == kGrid) return mixed.value_or('.');
    for (int tile = 0; tile < 7; ++tile) {
        const Bevel& bevel = kBevels[tile];
        if (at(8, 8) == bevel.face && at(17, 8) == bevel.shade && at(8, 17) == bevel.shade && at(18, 8) == kBlack &&
            at(8, 18) == kBlack)
            return mixed.value_or(static_cast<char>('0' + tile));
    }
    return '?';
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc == 4 ? std::atoi(argv[3]) : 1;
    if ((argc != 3 && argc != 4) || n < 1) {
        std::fprintf(stderr, "usage: vorlek-screen-check SCREENSHOT piece|empty|held|drawn [MULTIPLE]\n");
        return 2;
    }
    const QImage image(argv[1]);
    if (image.isNull()) {
        std::fprintf(stderr, "vorlek-screen-check: cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string mode = argv[2];
    const auto frame = FindWell(image, n);
    if (!frame) {
        std::printf("no well frame at %dx in %s\n", n, argv[1]);
        return 1;
    }
    const QPoint client = *frame - QPoint(19, 19) * n;
    std::printf("well frame at %d,%d: picture at %d,%d %dx%d\n", frame->x(), frame->y(), client.x(), client.y(), 290 * n,
                400 * n);

    std::string well;
    for (int row = kRows; row >= 1; --row) {
        std::string line;
        for (int column = 1; column <= kColumns; ++column)
            line += ReadCell(image, client, QPoint(19 + kPitch * (column - 1), 361 - kPitch * (row - 1)), n);
        std::printf("row %2d  %s\n", row, line.c_str());
        well += line;
    }
    std::string preview;
    for (int p = 2; p >= 0; --p) {
        std::string line;
        for (int q = 0; q < 4; ++q) line += ReadCell(image, client, QPoint(190 + kPitch * q, 152 - kPitch * p), n);
        std::printf("next %d  %s\n", p, line.c_str());
        preview += line;
    }

    auto blocks = [](const std::string& cells) {
        std::vector<char> found;
        for (char c : cells)
            if (c >= '0' && c <= '6') found.push_back(c);
        return found;
    };
    const bool readable = well.find('?') == std::string::npos && preview.find('?') == std::string::npos;
    bool ok = false;
    if (mode == "empty") {
        ok = readable && blocks(well).empty() && blocks(preview).empty();
    } else if (mode == "piece") {
        const auto piece = blocks(well);
        const auto next = blocks(preview);
        ok = readable && piece.size() == 4 && std::count(piece.begin(), piece.end(), piece[0]) == 4 && next.size() == 4;
    } else if (mode == "drawn") {
        ok = readable && blocks(well).size() >= 4 && blocks(preview).size() == 4;
    } else if (mode == "held") {
        // The well string runs from row 19 down to row 1, eight cells a row.
        const auto high = blocks(well.substr(0, 8 * 8));  // rows 19..12
        const auto low = blocks(well.substr(8 * 15));     // rows 4..1
        ok = readable && high.size() == 4 && low.size() == 4 && blocks(well).size() == 8;
    }
    std::printf("%s: %s\n", mode.c_str(), ok ? "found" : "NOT found");
    return ok ? 0 : 1;
}
