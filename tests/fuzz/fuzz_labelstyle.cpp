// The label designer's files: the style file (every layout of a task with its label data), its head
// checked, read, and loaded into the library's layouts and label data, a file that loads written back
// and read again; and the same bytes as the print-position file the print window reads.
#include "label/print/basPrintPosition.h"
#include "label/stylefile/basDesignFileIO.h"
#include "platform/base/ErrObject.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DvFuzz::FreshScratch();
    namespace io = DvLBL2::basDesignFileIO;
    const QString path = DvFuzz::Write(QStringLiteral("LABEL.tld"), DvFuzz::Bytes(data, size));
    DvLBL2::StyleFileContents contents;
    const bool read = io::ReadStyleFile(path, contents);
    Err::Clear();
    if (io::CheckStyleFile(path) && io::Load_Style_File(path)) {
        const QString copy = DvFuzz::Write(QStringLiteral("COPY.tld"), QByteArray());
        if (io::Save_Style_File(copy)) {
            DvLBL2::StyleFileContents again;
            if (!io::ReadStyleFile(copy, again))
                std::abort();  // what the designer saved it must read back
        }
    }
    (void)read;
    Err::Clear();

    namespace positions = DvLBL2::basPrintPosition;
    const QString positionFile = positions::PrtPosFileForWriting();
    QDir().mkpath(QFileInfo(positionFile).absolutePath());
    QFile out(positionFile);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(DvFuzz::Bytes(data, size));
        out.close();
        positions::OpenPrtPosFile();
        positions::SavePrtPosFile();
    }
    Err::Clear();
    return 0;
}
