// The delivery import: a medium read into a new scratch task as the wizard's pages 2 to 5 do, one
// of its management files replaced by the input (its first byte chooses which).
#include "datacheck/engine/mdlAppCommon.h"
#include "tests/fuzz/FuzzSupport.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/import/DeliveryImportSteps.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/shared/frmConfirm.h"

namespace {

const QStringList kManagementFiles = {QStringLiteral("INDEX_D.XML"), QStringLiteral("REPORT/REPORT.XML"),
                                      QStringLiteral("DRAWING/DRAWING.XML"), QStringLiteral("SURVEY/SURVEY.XML"),
                                      QStringLiteral("PHOTO/PHOTO.XML")};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No one to insert another disc or answer for a file: a file the medium lacks, or one that leads
    // out of it, is skipped, as the user's Ignore does.
    static const bool registered =
        (DvXMLD2::RegisterLibrary(), DvDCD2::mdlAppCommon::SetReplaceDiskProvider(&DvDCD2::mdlAppCommon::AnswerIgnore),
         DvXMLD2::frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 1; }), true);
    (void)registered;
    const QString scratch = DvFuzz::MediumWithOneFileReplaced(QStringLiteral("medium"), QStringLiteral("medium"),
                                                              kManagementFiles, data, size);

    const QString index = scratch + QStringLiteral("/medium/INDEX_D.XML");
    const QString target = scratch + QStringLiteral("/task");
    DvXMLD2::DeliveryImportSteps steps;
    if (!steps.CheckIndexFile(index) || !steps.CheckSaveFolder(target))
        return 0;
    DvXMLD2::ImportOwner owner;
    steps.RunImport(&owner, index, target);
    return 0;
}
