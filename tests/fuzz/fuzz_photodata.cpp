// The photo product's data file (Photo.ivg, a Jet file) read into a new scratch task after the
// wizard's check of it. An even first byte hands the rest to the real Jet reader; an odd one hands
// it to the layer as the reader's output, so that any tables and values reach the import.
#include "platform/jet/JetFormat.h"
#include "tests/fuzz/FuzzSupport.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/photoimport/PhotoDataImport.h"
#include "xmltools/shared/frmConfirm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No one to answer for a file the data file names and its folder lacks: it is passed over, as the
    // user's Ignore does.
    static const bool registered =
        (DvXMLD2::RegisterLibrary(), DvXMLD2::frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 1; }),
         true);
    (void)registered;
    const QString scratch = DvFuzz::FreshScratch();
    DvFuzz::CopyFixture(QStringLiteral("medium/PHOTO"), QStringLiteral("data/PHOTO"));
    const DvFuzz::Split input = DvFuzz::SplitFirst(data, size);
    const bool exchange = (input.choice & 1) != 0;
    jet::RegisterJetFormat(exchange ? DvFuzz::ExchangeReader() : DvFuzz::JetReader(), 10000);
    const QString file =
        DvFuzz::Write(QStringLiteral("data/Photo.ivg"), exchange ? DvFuzz::kJetHead + input.rest : input.rest);
    DvXMLD2::PhotoDataImport::FileInfo info;
    if (!DvXMLD2::PhotoDataImport::CheckPhotoDataFile(file, QStringLiteral("fuzz"), &info))
        return 0;
    DvXMLD2::ImportOwner owner;
    DvXMLD2::PhotoDataImport run;
    run.SetOwner(&owner);
    run.SetDataFile(file);
    run.SetTarget(DvXMLD2::kTargetNewTask);
    run.SetSaveTo(scratch + QStringLiteral("/task"));
    run.SetReadKoji(true);
    run.CreateTaskFromPhotoData();
    return 0;
}
