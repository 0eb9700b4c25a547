#include "pictures.h"

#include <QResource>

#include <cstdint>

namespace vorlek::ui {

QImage Picture(const QString& name) {
    const QResource resource(":/pictures/" + name + ".rgb32");
    // Stored uncompressed, so the data lies in the program itself for as long as it runs.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression || resource.size() < 8)
        return {};
    const uchar* data = resource.data();
    auto number = [data](int at) {
        return static_cast<int>(std::uint32_t{data[at]} | std::uint32_t{data[at + 1]} << 8 |
                                std::uint32_t{data[at + 2]} << 16 | std::uint32_t{data[at + 3]} << 24);
    };
    const int width = number(0);
    const int height = number(4);
    if (resource.size() != 8 + qint64{width} * height * 4) return {};
    return QImage(data + 8, width, height, width * 4, QImage::Format_RGB32);
}

}  // namespace vorlek::ui
