// The picture checks' head reader and the image control that loads from a head read before.
#include "datacheck/engine/ImageControl.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DvFuzz::FreshScratch();
    const QString path = DvFuzz::Write(QStringLiteral("P0000001.JPG"), DvFuzz::Bytes(data, size));
    const DvDCD2::ImageHead head = DvDCD2::ImageControl::ReadHead(path);
    DvDCD2::ImageControl control;
    if (control.Load(path, head)) {
        (void)control.BitmapWidth();
        (void)control.BitmapHeight();
    }
    return 0;
}
