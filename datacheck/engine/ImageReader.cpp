#include "datacheck/engine/ImageReader.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

namespace DvDCD2::ImageReader {

namespace {

bool Read(const QString& path, bool jpeg, ImageReaderAnswer* answer) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // A file that opens as a JPEG does can be no other format: its reader is asked at once instead
    // of every format's in turn.
    if (jpeg) {
        reader.setFormat("jpeg");
        reader.setDecideFormatFromContent(false);
    }
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return false;
    answer->size = size;
    answer->format = reader.format();
    answer->subType = reader.subType();
    return true;
}

double ScreenDpi(bool horizontal) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    return horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
}

}  // namespace

const ImageServices& Services() {
    static const ImageServices services{&Read, &ScreenDpi};
    return services;
}

}  // namespace DvDCD2::ImageReader
