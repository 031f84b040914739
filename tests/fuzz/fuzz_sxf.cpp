// The SXF layer scan of a drawing file: its layers and string literals, then the layer check with
// forbidden characters reported.
#include "common/SxfLayerCheck.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DvFuzz::FreshScratch();
    const QByteArray bytes = DvFuzz::Bytes(data, size);
    QStringList layers;
    QStringList literals;
    SxfLayerCheck::ReadSxf(bytes, layers, literals);
    const QString path = DvFuzz::Write(QStringLiteral("D0001.P21"), bytes);
    for (const auto family : {SxfLayerCheck::Family::Civil, SxfLayerCheck::Family::Telecommunications}) {
        SxfLayerCheck check(family);
        check.AddLayer(QStringLiteral("S-TTL"));
        check.SetForbiddenCharacter([](char32_t cp) { return cp > 0xFFFF || cp == u'〜'; });
        check.CheckFile(path);
    }
    return 0;
}
