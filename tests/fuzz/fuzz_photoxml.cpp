// A delivery's PHOTO.XML read into a new scratch task, with the wizard's source check first.
#include "tests/fuzz/FuzzSupport.h"
#include "xmltools/export/DvXMLD2Library.h"
#include "xmltools/import/ImportOwner.h"
#include "xmltools/photoimport/CImportPHOTOXML.h"
#include "xmltools/photoimport/frmImportPHOTO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (DvXMLD2::RegisterLibrary(), true);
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
