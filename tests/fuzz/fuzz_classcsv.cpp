// The classification CSV of the master editor: read, parsed with either separator, previewed, and
// written as the classification file.
#include "mastereditor/frmCSVReadOption.h"
#include "platform/base/ErrObject.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DvFuzz::FreshScratch();
    const DvFuzz::Split input = DvFuzz::SplitFirst(data, size);
    const QString path = DvFuzz::Write(QStringLiteral("taikei.csv"), input.rest);
    DvMSTED2::frmCSVReadOption form;
    form.ReadCSVFile(path);
    form.ParseRows((input.choice & 1) ? QLatin1Char('\t') : QLatin1Char(','));
    form.ShowPreview();
    form.UpdateTaikeiData(DvFuzz::Write(QStringLiteral("taikei.txt"), QByteArray()));
    Err::Clear();
    return 0;
}
