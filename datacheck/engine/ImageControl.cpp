#include "datacheck/engine/ImageControl.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

namespace DvDCD2 {

bool ImageControl::Load(const QString& path) {
    SetBitmap(0);
    // A pipe or a device named like a picture is never read.
    if (!QFileInfo(path).isFile())
        return false;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // A file that opens as a JPEG does can be no other format: its reader is asked at once instead
    // of every format's in turn.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.read(3) == QByteArray("\xFF\xD8\xFF", 3)) {
        reader.setFormat("jpeg");
        reader.setDecideFormatFromContent(false);
    }
    file.close();
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return false;
    m_format = FormatCodeOf(reader.format(), reader.subType());
    m_width = size.width();
    m_height = size.height();
    m_loaded = true;
    return true;
}

void ImageControl::SetBitmap(qint64 handle) {
    if (handle != 0)
        return;
    m_loaded = false;
    m_format = 0;
    m_width = 0;
    m_height = 0;
}

qint16 ImageControl::FormatCodeOf(const QByteArray& readerFormat, const QByteArray& subType) {
    const QByteArray f = readerFormat.toLower();
    if (f == "jpeg" || f == "jpg")
        return 10;
    if (f == "tiff" || f == "tif") {
        const QByteArray s = subType.toLower();
        if (s.contains("lzw"))
            return 17;
        if (s.contains("packbits"))
            return 87;
        return 3;
    }
    if (f == "bmp")
        return 6;
    if (f == "png")
        return 75;
    if (f == "gif")
        return 2;
    if (f == "ico")
        return 91;
    if (f == "cur")
        return 92;
    return 0;
}

double ImageControl::InUnits(int pixels, bool horizontal) const {
    if (m_scaleMode == ScaleTwips)
        return pixels * (horizontal ? TwipsPerPixel(true) : TwipsPerPixel(false));
    return pixels;
}

double ImageControl::BitmapWidth() const { return m_loaded ? InUnits(m_width, true) : 0; }

double ImageControl::BitmapHeight() const { return m_loaded ? InUnits(m_height, false) : 0; }

double ImageControl::TwipsPerPixel(bool horizontal) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? 1440.0 / dpi : 0;
}

}  // namespace DvDCD2
