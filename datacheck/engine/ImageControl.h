#pragma once
// The imaging control of the picture checks: it loads an image file and tells its file-format code,
// scale mode, width and height. Only the header of the file is read (the size without decoding).
#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace DvDCD2 {

// What a first look at an image file tells without the image reader: the file's own status and its
// header, read in one open, a status of the open file and (nearly always) one read. A head is read
// on any thread; the image reader, which alone decides what a head leaves open, runs in Load.
struct ImageHead {
    bool file = false;  // a regular file that opened
    bool jpeg = false;  // its first bytes are a JPEG's
    QSize size;         // the size a plainly well-formed JPEG or TIFF header gives; invalid otherwise
    qint16 format = 0;  // the file-format code that header gives (with a valid size)
    bool tiff = false;  // its first bytes are a TIFF's: the head alone decides, the reader has no say
};

// What the image reader tells of a file whose head leaves it open.
struct ImageReaderAnswer {
    QSize size;
    QByteArray format;
    QByteArray subType;
};

// The image reader and the screen's dots per inch need QtGui: the engine's window half sets them at
// start (ImageReader.h). A program without it has no screen, and loads the reader on its first use
// from the module beside it (kImageReaderModule), so that a check of well-formed pictures loads no
// image library at all.
struct ImageServices {
    // False when the file cannot be read as an image; jpeg: its first bytes are a JPEG's.
    bool (*Read)(const QString& path, bool jpeg, ImageReaderAnswer* answer) = nullptr;
    // Logical dots per inch of the primary screen; 0 without one.
    double (*ScreenDpi)(bool horizontal) = nullptr;
};
// The module's base name in the program folder, and the entry it exports (an ImageServices).
inline constexpr char kImageReaderModule[] = "dvimagereader";
inline constexpr char kImageReaderEntry[] = "DvImageServices";

class ImageControl {
public:
    static void SetServices(const ImageServices& services);

    enum ScaleMode : qint16 {
        ScaleTwips = 1,
        ScalePixels = 3
    };

    // Loads the file; false (and no image) when it cannot be read as an image.
    bool Load(const QString& path);
    // The same from the head of the file read before with ReadHead.
    bool Load(const QString& path, const ImageHead& head);
    static ImageHead ReadHead(const QString& path);
    // Non-zero while an image is loaded; setting 0 drops the image.
    qint64 Bitmap() const { return m_loaded ? 1 : 0; }
    void SetBitmap(qint64 handle);
    // The file-format code of the loaded image (0 without one).
    qint16 InfoFormat() const { return m_format; }
    qint16 ScaleMode() const { return m_scaleMode; }
    void SetScaleMode(qint16 mode) { m_scaleMode = mode; }
    // Width and height in the units of the scale mode.
    double BitmapWidth() const;
    double BitmapHeight() const;

    // The format code of a file-format name as the image reader reports it ("jpeg", "tiff", ...).
    static qint16 FormatCodeOf(const QByteArray& readerFormat, const QByteArray& subType = QByteArray());
    // Twips per screen pixel (1440 / logical dots per inch); 0 when the screen cannot be read.
    static double TwipsPerPixel(bool horizontal);

private:
    double InUnits(int pixels, bool horizontal) const;

    bool m_loaded = false;
    qint16 m_format = 0;
    qint16 m_scaleMode = ScalePixels;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace DvDCD2
