// A delivery's PHOTO.XML read into a new scratch task, with the wizard's source check first.
#include "datacheck/engine/mdlAppCommon.h"
#include "tests/fuzz/FuzzSupport.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/photoimport/CImportPHOTOXML.h"
#include "xmltools/photoimport/frmImportPHOTO.h"
#include "xmltools/shared/frmConfirm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No one to insert another disc or answer for a file: a file the medium lacks is skipped, as the
    // user's Ignore does.
    static const bool registered =
        (DvXMLD2::RegisterLibrary(), DvDCD2::mdlAppCommon::SetReplaceDiskProvider(&DvDCD2::mdlAppCommon::AnswerIgnore),
         DvXMLD2::frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 1; }), true);
    (void)registered;
    const QString scratch = DvFuzz::FreshScratch();
    DvFuzz::CopyFixture(QStringLiteral("medium/PHOTO"), QStringLiteral("PHOTO"));
    const QString photoXml = DvFuzz::Write(QStringLiteral("PHOTO/PHOTO.XML"), DvFuzz::Bytes(data, size));
    {
        DvXMLD2::frmImportPHOTO form;
        form.SetReadType(0);
        form.CheckSourceFile(photoXml);
    }
    DvXMLD2::ImportOwner owner;
    DvXMLD2::CImportPHOTOXML import;
    import.SetOwner(&owner);
    import.SetMediaDir(scratch + QStringLiteral("/PHOTO"));
    import.SetSaveFolder(scratch + QStringLiteral("/task"));
    import.SetReadType(2);
    import.SetReadKoji(true);
    import.ImportXML();
    return 0;
}
