// A soil-test data sheet: the main program's reader of the files it refers to, then the data check
// of the sheet's kind (the input's first byte chooses one of the 33 kinds).
#include "datacheck/engine/CErrorLogs.h"
#include "datacheck/engine/CheckerInterfaces.h"
#include "datacheck/engine/ICheckOwner.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/datasheets/DataSheetCheckers.h"
#include "main/items/BoringDataSheet.h"
#include "tests/fuzz/FuzzSupport.h"

#include <memory>

namespace {
constexpr unsigned kSheetKinds = 33;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (DvDCD2::RegisterDataSheetCheckers(), true);
    (void)registered;
    DvFuzz::FreshScratch();
    const DvFuzz::Split input = DvFuzz::SplitFirst(data, size);
    // The folder was just emptied, so this sheet is the only file in it and the files it names are
    // not there unless it names itself.
    const QString path = DvFuzz::Write(QStringLiteral("BORING/TEST/TS000001.XML"), input.rest);

    DvD20::BoringDataSheet sheet;
    // Reference files are numbered from 1, so the loop includes the count itself. A sheet that
    // does not parse skips this step but still goes on to the checker below.
    if (sheet.Parse(path))
        for (int i = 1; i <= sheet.RefFilesCount(); ++i)
            (void)sheet.RefFiles(i);

    // Maps the byte to a kind from 0 to 32; a first byte of 40 gives kind 7.
    const auto kind = static_cast<qint32>(input.choice % kSheetKinds);
    auto checker = DvDCD2::mdlAppCommon::CreateDataSheetChecker(kind);
    // A kind for which no checker is created ends the run normally.
    if (!checker)
        return 0;
    DvDCD2::ICheckOwner quiet;
    auto logs = std::make_shared<DvDCD2::CErrorLogs>();
    checker->SetOwner(&quiet);
    checker->SetNoMsgBox(true);
    checker->SetXMLFileOnly(false);
    checker->SetXMLFile(path);
    checker->SetKojiBeginDate(20060401);
    checker->SetKojiEndDate(20070331);
    checker->SetDataSheetKind(kind);
    checker->SetTestID(1);
    checker->SetIsCheckIND(true);
    checker->SetIsCheckGRP(true);
    // The log list is held by shared pointer and handed over before CheckXML, as are the owner,
    // path, dates and kind.
    checker->SetErrorLogs(logs);
    checker->CheckXML();
    (void)checker->SketchFile();
    return 0;
}
