#pragma once
// The picture of a picture item, and its record inside the style file's picture block: the six
// bytes "DVPIC1", the image format's name as a style-file text (16-bit byte count, then the bytes),
// then the picture file's own bytes to the end of the block. A picture without an item holds no
// block (0 bytes). A block of another kind (written elsewhere) is kept as its bytes, written back
// unchanged and drawn as nothing, so that saving never loses it.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

namespace DvLBL2 {

class LabelPicture {
public:
    // A picture read from a regular file; none when the file is no readable image.
    static std::shared_ptr<LabelPicture> FromFile(const QString& path);
    // A picture from a style-file block: none for an empty block or a damaged record of ours, an
    // opaque picture for a block of another kind.
    static std::shared_ptr<LabelPicture> FromBlock(const QByteArray& block);
    // The block bytes written for this picture.
    QByteArray ToBlock() const;

    bool IsOpaque() const { return opaque_; }
    // The decoded image; null for an opaque block.
    const QImage& Image() const { return image_; }
    QByteArray Format() const { return format_; }
    int OpaqueSize() const { return opaque_ ? static_cast<int>(bytes_.size()) : 0; }

private:
    static QImage Decode(const QByteArray& bytes, const QByteArray& format);

    bool opaque_ = false;
    QByteArray format_;
    QByteArray bytes_;  // the picture file's bytes, or the whole foreign block
    QImage image_;
};

}  // namespace DvLBL2
