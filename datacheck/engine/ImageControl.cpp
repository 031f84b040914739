#include "datacheck/engine/ImageControl.h"

#include <QFile>
#include <QCoreApplication>
#include <QLibrary>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DvDCD2 {

namespace {

// The head of an open file, read in blocks as a walk over it reaches further.
class FileHead {
public:
    explicit FileHead(int fd) : m_fd(fd) {}
    // True when the file holds at least `end` bytes; they are then readable through At.
    bool Have(qint64 end) {
        while (m_bytes.size() < end) {
            if (m_atEnd || end > kMostRead)
                return false;
            const qsizetype had = m_bytes.size();
            m_bytes.resize(had + kBlock);
            const ssize_t got = ::read(m_fd, m_bytes.data() + had, kBlock);
            m_bytes.resize(had + std::max<ssize_t>(got, 0));
            if (got == 0 || (got < 0 && errno != EINTR))
                m_atEnd = true;
        }
        return true;
    }
    int At(qint64 offset) const { return uchar(m_bytes[offset]); }
    int Word(qint64 offset) const { return At(offset) << 8 | At(offset + 1); }

private:
    static constexpr qsizetype kBlock = 16384;
    // Application segments are at most 64 KB each; a header longer than this is left to the reader.
    static constexpr qint64 kMostRead = 1 << 20;
    int m_fd;
    QByteArray m_bytes;
    bool m_atEnd = false;
};

// A JPEG's quantization segment as the decoder takes it: whole tables of 8- or 16-bit values that
// fill the segment exactly.
bool QuantTablesWhole(const FileHead& in, qint64 at, int size) {
    while (size > 0) {
        const int table = in.At(at);
        const int precision = table >> 4;
        if ((table & 15) >= 4 || precision > 1)
            return false;
        const int length = 1 + 64 * (precision + 1);
        if (length > size)
            return false;
        at += length;
        size -= length;
    }
    return size == 0;
}

// A JPEG's Huffman segment as the decoder takes it: tables of at most 256 codes, numbered 0 to 3,
// that fill the segment exactly.
bool HuffmanTablesWhole(const FileHead& in, qint64 at, int size) {
    while (size > 16) {
        const int table = in.At(at);
        if ((table & ~0x10) >= 4)
            return false;
        int count = 0;
        for (int i = 1; i <= 16; ++i)
            count += in.At(at + i);
        size -= 17;
        if (count > 256 || count > size)
            return false;
        at += 17 + count;
        size -= count;
    }
    return size == 0;
}

// The frame size of a JPEG read from its markers up to the first scan. It answers only for a
// plainly well-formed header, one the decoder takes as it stands: every segment whole, one
// baseline, extended or progressive 8-bit frame of one to four components with sampling factors of
// 1 to 4, tables that fill their segments, a scan naming components of the frame. For anything
// else it answers an invalid size and the image reader, which alone decides how a damaged file is
// taken, is asked instead.
QSize JpegFrameSize(FileHead& in) {
    if (!in.Have(2) || in.At(0) != 0xFF || in.At(1) != 0xD8)
        return QSize();
    constexpr int kLargest = 65500;  // the decoder's largest dimension
    qint64 at = 2;
    QSize frame;
    QVarLengthArray<int, 4> components;
    for (;;) {
        if (!in.Have(at + 4) || in.At(at) != 0xFF)
            return QSize();
        const int marker = in.At(at + 1);
        const int length = in.Word(at + 2);
        if (length < 2 || !in.Have(at + 2 + length))
            return QSize();
        const qint64 body = at + 4;
        const int size = length - 2;
        if ((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE) {
            // Application data and comments say nothing of the size.
        } else if (marker == 0xDB) {
            if (!QuantTablesWhole(in, body, size))
                return QSize();
        } else if (marker == 0xC4) {
            if (!HuffmanTablesWhole(in, body, size))
                return QSize();
        } else if (marker == 0xDD) {
            if (size != 2)
                return QSize();
        } else if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            if (frame.isValid() || size < 6)
                return QSize();
            const int count = in.At(body + 5);
            const int height = in.Word(body + 1);
            const int width = in.Word(body + 3);
            if (in.At(body) != 8 || count < 1 || count > 4 || size != 6 + 3 * count || height < 1 || width < 1 ||
                height > kLargest || width > kLargest)
                return QSize();
            for (int i = 0; i < count; ++i) {
                const qint64 component = body + 6 + 3 * i;
                const int sampling = in.At(component + 1);
                if (components.contains(in.At(component)) || (sampling >> 4) < 1 || (sampling >> 4) > 4 ||
                    (sampling & 15) < 1 || (sampling & 15) > 4)
                    return QSize();
                components.append(in.At(component));
            }
            frame = QSize(width, height);
        } else if (marker == 0xDA) {
            if (!frame.isValid() || size < 1)
                return QSize();
            const int count = in.At(body);
            if (count < 1 || count > 4 || size != 4 + 2 * count)
                return QSize();
            QVarLengthArray<int, 4> named;
            for (int i = 0; i < count; ++i) {
                const int id = in.At(body + 1 + 2 * i);
                if (named.contains(id) || !components.contains(id))
                    return QSize();
                named.append(id);
            }
            return frame;
        } else {
            return QSize();
        }
        at += 2 + length;
    }
}

// A TIFF's size and format code from its header and first directory, read where they lie (the
// directory often follows the image data). The code tells the compression as the picture checks name
// it: none, CCITT one- or two-dimensional (group 3), group 4, LZW or PackBits; any other compression
// is a TIFF of no kind of its own. An invalid size for a header or directory that cannot be read
// whole, or a picture without a width or height.
constexpr qint16 kTiffPlain = 3;
constexpr qint16 kTiffG3OneDim = 27;
constexpr qint16 kTiffG3TwoDim = 28;
constexpr qint16 kTiffG4 = 29;
constexpr qint16 kTiffLzw = 17;
constexpr qint16 kTiffPackBits = 87;

bool ReadAt(int fd, qint64 offset, uchar* into, qsizetype size) {
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, into + got, size - got, offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += n;
    }
    return true;
}

QSize TiffSizeAndFormat(int fd, qint16& format) {
    uchar header[8];
    if (!ReadAt(fd, 0, header, sizeof header))
        return QSize();
    const bool little = header[0] == 'I';
    const auto word = [little](const uchar* p) { return little ? p[0] | p[1] << 8 : p[0] << 8 | p[1]; };
    const auto dword = [little](const uchar* p) {
        return little ? quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24
                      : quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
    };
    const quint32 directory = dword(header + 4);
    uchar countBytes[2];
    if (directory < 8 || !ReadAt(fd, directory, countBytes, 2))
        return QSize();
    const int count = word(countBytes);
    constexpr int kMostEntries = 4096;
    if (count < 1 || count > kMostEntries)
        return QSize();
    QByteArray entries(12 * count, Qt::Uninitialized);
    if (!ReadAt(fd, qint64(directory) + 2, reinterpret_cast<uchar*>(entries.data()), entries.size()))
        return QSize();
    quint32 width = 0, height = 0, compression = 1, t4Options = 0;
    for (int i = 0; i < count; ++i) {
        const uchar* e = reinterpret_cast<const uchar*>(entries.constData()) + 12 * i;
        const int tag = word(e);
        const int type = word(e + 2);
        // One value of a short (3) or a long (4), held in the entry itself.
        const quint32 value = type == 3 ? quint32(word(e + 8)) : type == 4 ? dword(e + 8) : 0;
        if (dword(e + 4) != 1 || (type != 3 && type != 4))
            continue;
        switch (tag) {
        case 256: width = value; break;
        case 257: height = value; break;
        case 259: compression = value; break;
        case 292: t4Options = value; break;
        default: break;
        }
    }
    constexpr quint32 kLargest = 1u << 30;
    if (width < 1 || height < 1 || width > kLargest || height > kLargest)
        return QSize();
    switch (compression) {
    case 2: format = kTiffG3OneDim; break;  // modified Huffman: group 3's one-dimensional coding
    case 3: format = (t4Options & 1) ? kTiffG3TwoDim : kTiffG3OneDim; break;
    case 4: format = kTiffG4; break;
    case 5: format = kTiffLzw; break;
    case 32773: format = kTiffPackBits; break;
    default: format = kTiffPlain; break;
    }
    return QSize(int(width), int(height));
}

ImageServices& SetOnes() {
    static ImageServices services;
    return services;
}

// The reader of the module beside the program, loaded once, on the first picture whose head leaves
// it open; none (every such picture unreadable, said once on standard error) when it cannot load.
const ImageServices& ModuleOnes() {
    static const ImageServices loaded = [] {
        const QString path =
            QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kImageReaderModule);
        QLibrary module(path);
        using Entry = const ImageServices* (*)();
        const auto entry = reinterpret_cast<Entry>(module.resolve(kImageReaderEntry));
        if (!entry) {
            std::fprintf(stderr, "image reader not loaded: %s\n", qUtf8Printable(module.errorString()));
            return ImageServices();
        }
        return *entry();
    }();
    return loaded;
}

// The services set at start, else (for the reader) the module's. A program without the window half
// has no screen, so its screen needs no module.
const ImageServices& Services(bool reader) {
    const ImageServices& set = SetOnes();
    if (set.Read || !reader)
        return set;
    return ModuleOnes();
}

}  // namespace

void ImageControl::SetServices(const ImageServices& services) { SetOnes() = services; }

bool ImageControl::Load(const QString& path) { return Load(path, ReadHead(path)); }

ImageHead ImageControl::ReadHead(const QString& path) {
    ImageHead head;
    // Opened without waiting (a pipe named like a picture would block) and never as a terminal; a
    // pipe or a device is never read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return head;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        head.file = true;
        // A plainly well-formed JPEG header gives the size at once; the image reader is asked
        // about every other file.
        FileHead bytes(fd);
        head.jpeg = bytes.Have(3) && bytes.At(0) == 0xFF && bytes.At(1) == 0xD8 && bytes.At(2) == 0xFF;
        if (head.jpeg) {
            head.size = JpegFrameSize(bytes);
            head.format = FormatCodeOf("jpeg");
        }
        // A TIFF is told by its own header: the image reader may have no TIFF support at all, and it
        // never tells the compression the picture checks judge by.
        head.tiff =
            bytes.Have(4) && ((bytes.At(0) == 'I' && bytes.At(1) == 'I' && bytes.At(2) == 42 && bytes.At(3) == 0) ||
                              (bytes.At(0) == 'M' && bytes.At(1) == 'M' && bytes.At(2) == 0 && bytes.At(3) == 42));
        if (head.tiff)
            head.size = TiffSizeAndFormat(fd, head.format);
    }
    ::close(fd);
    return head;
}

bool ImageControl::Load(const QString& path, const ImageHead& head) {
    SetBitmap(0);
    if (!head.file)
        return false;
    if (head.size.isValid()) {
        m_format = head.format;
        m_width = head.size.width();
        m_height = head.size.height();
        m_loaded = true;
        return true;
    }
    // A TIFF whose header could not be read whole is no image, whatever a reader would guess.
    if (head.tiff)
        return false;
    ImageReaderAnswer answer;
    const ImageServices& services = Services(true);
    if (!services.Read || !services.Read(path, head.jpeg, &answer) || !answer.size.isValid())
        return false;
    m_format = FormatCodeOf(answer.format, answer.subType);
    m_width = answer.size.width();
    m_height = answer.size.height();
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
    const ImageServices& services = Services(false);
    const double dpi = services.ScreenDpi ? services.ScreenDpi(horizontal) : 0;
    return dpi > 0 ? 1440.0 / dpi : 0;
}

}  // namespace DvDCD2
