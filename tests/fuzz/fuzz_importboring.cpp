// The geology import: the geology part of a medium read into a new scratch task, BORING.XML or one
// of the boring information files replaced by the input (its first byte chooses which).
#include "datacheck/engine/mdlAppCommon.h"
#include "tests/fuzz/FuzzSupport.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/import/BoringImportSteps.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/shared/frmConfirm.h"

namespace {

const QStringList kGeologyFiles = {QStringLiteral("BORING.XML"), QStringLiteral("DATA/BED0001.XML"),
                                   QStringLiteral("TEST/TS000001.XML")};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No one to insert another disc or answer for a file: a file the medium lacks, or one that leads
    // out of it, is skipped, as the user's Ignore does.
    static const bool registered =
        (DvXMLD2::RegisterLibrary(), DvDCD2::mdlAppCommon::SetReplaceDiskProvider(&DvDCD2::mdlAppCommon::AnswerIgnore),
         DvXMLD2::frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 1; }), true);
    (void)registered;
    const QString scratch = DvFuzz::MediumWithOneFileReplaced(QStringLiteral("medium/BORING"), QStringLiteral("BORING"),
                                                              kGeologyFiles, data, size);

    const QString boringXml = scratch + QStringLiteral("/BORING/BORING.XML");
    const QString target = scratch + QStringLiteral("/task");
    DvXMLD2::BoringImportSteps steps;
    if (!steps.CheckBoringXML(boringXml) || !steps.CheckSaveFolder(target))
        return 0;
    DvXMLD2::ImportOwner owner;
    steps.RunImport(&owner, boringXml, false, QString(), target);
    return 0;
}
