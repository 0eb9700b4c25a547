/*
 * Reads a picture built into the program as two 32-bit little-endian numbers, its width and its
 * height, followed by its pixels in RGB32. The resource must exist, be stored uncompressed and
 * hold exactly the pixels its size names. The result is a QImage that uses the resource's own
 * bytes without copying them, or a Failure saying why not.
 */
#include "pictures.h"

#include <QResource>

#include <cstdint>
#include <string>

namespace vorlek::ui {

Result<QImage> Picture(const QString& name) {
    const QResource resource(":/pictures/" + name + ".rgb32");
    const std::string named = "the picture " + name.toStdString();
    if (!resource.isValid()) return Failure{named + " is not built into the program"};
    // Stored uncompressed, so the data lies in the program itself for as long as it runs.
    if (resource.compressionAlgorithm() != QResource::NoCompression) return Failure{named + " is stored compressed"};
    if (resource.size() < 8) return Failure{named + " has no size"};
    const uchar* data = resource.data();
    auto number = [data](int at) {
        return static_cast<int>(std::uint32_t{data[at]} | std::uint32_t{data[at + 1]} << 8 |
                                std::uint32_t{data[at + 2]} << 16 | std::uint32_t{data[at + 3]} << 24);
    };
    const int width = number(0);
    const int height = number(4);
    // A 4 by 3 picture needs 8 + 4*3*4 = 56 bytes. Widening to qint64 keeps the product from
    // overflowing int.
    if (width <= 0 || height <= 0 || resource.size() != 8 + qint64{width} * height * 4)
        return Failure{named + " does not hold the pixels of its size"};
    return QImage(data + 8, width, height, width * 4, QImage::Format_RGB32);
}

}  // namespace vorlek::ui
