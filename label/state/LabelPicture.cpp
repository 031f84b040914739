#include "label/state/LabelPicture.h"

#include "platform/base/Cp932.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace DvLBL2 {

namespace {
const QByteArray kMagic = QByteArrayLiteral("DVPIC1");
// Pictures larger than this many pixels a side are refused as undecodable.
constexpr int kMaxSide = 16384;
}  // namespace

QImage LabelPicture::Decode(const QByteArray& bytes, const QByteArray& format) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide))
        return QImage();
    return reader.read();
}

std::shared_ptr<LabelPicture> LabelPicture::FromFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (format.isEmpty())
        return nullptr;
    QImage image = Decode(bytes, format);
    if (image.isNull())
        return nullptr;
    auto picture = std::make_shared<LabelPicture>();
    picture->format_ = format;
    picture->bytes_ = bytes;
    picture->image_ = image;
    return picture;
}

std::shared_ptr<LabelPicture> LabelPicture::FromBlock(const QByteArray& block) {
    if (block.isEmpty())
        return nullptr;
    auto picture = std::make_shared<LabelPicture>();
    if (!block.startsWith(kMagic)) {
        picture->opaque_ = true;
        picture->bytes_ = block;
        return picture;
    }
    const int at = static_cast<int>(kMagic.size());
    if (block.size() < at + 2)
        return nullptr;
    const int length = static_cast<quint8>(block[at]) | (static_cast<quint8>(block[at + 1]) << 8);
    if (block.size() < at + 2 + length)
        return nullptr;
    picture->format_ = Cp932::Encode(Cp932::Decode(block.mid(at + 2, length)));
    picture->bytes_ = block.mid(at + 2 + length);
    picture->image_ = Decode(picture->bytes_, picture->format_);
    if (picture->image_.isNull())
        return nullptr;
    return picture;
}

QByteArray LabelPicture::ToBlock() const {
    if (opaque_)
        return bytes_;
    QByteArray block = kMagic;
    const quint16 length = static_cast<quint16>(qMin<qsizetype>(format_.size(), 0xFFFF));
    block.append(static_cast<char>(length & 0xFF));
    block.append(static_cast<char>(length >> 8));
    block.append(format_.left(length));
    block.append(bytes_);
    return block;
}

}  // namespace DvLBL2
