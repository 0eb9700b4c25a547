// vorlek-pack-picture IN.png OUT: writes the picture as the program keeps it
// built in: its width and its height as 32-bit little-endian numbers, then its
// pixels in Qt's 32-bit RGB format, row after row. The program then shows it
// without decoding anything at start-up.
#include <QFile>
#include <QImage>

#include <cstdint>
#include <cstdio>

namespace {

void PutLittleEndian(QFile& out, std::uint32_t value) {
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 24)};
    out.write(bytes, 4);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vorlek-pack-picture IN.png OUT\n");
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "vorlek-pack-picture: cannot read %s\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "vorlek-pack-picture: cannot write %s\n", argv[2]);
        return 1;
    }
    PutLittleEndian(out, static_cast<std::uint32_t>(image.width()));
    PutLittleEndian(out, static_cast<std::uint32_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        out.write(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    return out.flush() ? 0 : 1;
}
