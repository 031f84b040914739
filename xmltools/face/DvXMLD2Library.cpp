#include "xmltools/face/DvXMLD2Library.h"

#include "common/ComponentFactory.h"
#include "xmltools/export/CExportSURVEYDOCFiles.h"
#include "xmltools/export/CExportXMLDRAWING_03.h"
#include "xmltools/export/GeologyWriters.h"
#include "xmltools/export/CExportXMLSURVEY_02.h"
#include "xmltools/export/CExportXMLSURV_02.h"
#include "xmltools/export/CExportXMLINDEX_D03.h"
#include "xmltools/export/CExportXMLPHOTO_03.h"
#include "xmltools/export/CExportXMLREPORT_03.h"
#include "xmltools/face/XMLCheck.h"
#include "xmltools/face/XMLExport.h"
#include "xmltools/face/BoringImport.h"
#include "xmltools/import/CImportXMLBORING.h"
#include "xmltools/import/CImportXMLBORING_DATA.h"
#include "xmltools/import/CImportXMLBORING_GTST.h"
#include "xmltools/import/CImportXMLBORING_PIC.h"
#include "xmltools/import/CImportXMLBORING_ST.h"
#include "xmltools/import/CImportXMLDRAWING_03.h"
#include "xmltools/import/CImportXMLINDEX_D03.h"
#include "xmltools/import/CImportXMLREPORT_03.h"
#include "xmltools/import/CImportXMLSURVEY_02.h"
#include "xmltools/import/CImportXMLSURV_02.h"
#include "xmltools/face/XMLImport.h"
#include "xmltools/photoimport/CImportXMLPHOTO_01.h"
#include "xmltools/face/PhotoImport.h"
#include "xmltools/photoimport/CImportXMLPHOTO_02.h"
#include "xmltools/photoimport/CImportXMLPHOTO_03.h"

namespace DvXMLD2 {

void RegisterLibrary() {
    ComponentFactory::RegisterLibrary(
        QStringLiteral("DvXMLD2.DLL"),
        {
            {QStringLiteral("DvXMLD2.XMLExport"), [] { return new XMLExport; }},
            {QStringLiteral("DvXMLD2.XMLCheck"), [] { return new XMLCheck; }},
            {QStringLiteral("DvXMLD2.CExportXMLINDEX_D03"), [] { return new CExportXMLINDEX_D03; }},
            {QStringLiteral("DvXMLD2.CExportXMLINDEX_D02"), [] { return new CExportXMLINDEX_D02; }},
            {QStringLiteral("DvXMLD2.CExportXMLREPORT_03"), [] { return new CExportXMLREPORT_03; }},
            {QStringLiteral("DvXMLD2.CExportXMLREPORT_02"), [] { return new CExportXMLREPORT_02; }},
            {QStringLiteral("DvXMLD2.CExportXMLDRAWING_03"), [] { return new CExportXMLDRAWING_03; }},
            {QStringLiteral("DvXMLD2.CExportXMLDRAWING_02"), [] { return new CExportXMLDRAWING_02; }},
            {QStringLiteral("DvXMLD2.CExportXMLPHOTO_03"), [] { return new CExportXMLPHOTO_03; }},
            {QStringLiteral("DvXMLD2.CExportXMLPHOTO_02"), [] { return new CExportXMLPHOTO_02; }},
            {QStringLiteral("DvXMLD2.CExportXMLSURVEY_02"), [] { return new CExportXMLSURVEY_02; }},
            {QStringLiteral("DvXMLD2.CExportXMLSURV_02"), [] { return new CExportXMLSURV_02; }},
            {QStringLiteral("DvXMLD2.CExportSURVEYDOCFiles"), [] { return new CExportSURVEYDOCFiles; }},
            // The six geology writers.
            {QStringLiteral("DvXMLD2.CExportXMLBORING"), [] { return new CExportXMLBORING; }},
            {QStringLiteral("DvXMLD2.CExportXMLBORING_DATA"), [] { return new CExportXMLBORING_DATA; }},
            {QStringLiteral("DvXMLD2.CExportXMLBORING_PIC"), [] { return new CExportXMLBORING_PIC; }},
            {QStringLiteral("DvXMLD2.CExportXMLBORING_OTHRS"), [] { return new CExportXMLBORING_OTHRS; }},
            {QStringLiteral("DvXMLD2.CExportXMLBORING_GTST"), [] { return new CExportXMLBORING_GTST; }},
            {QStringLiteral("DvXMLD2.CExportXMLBORING_ST"), [] { return new CExportXMLBORING_ST; }},
            // The delivery import and the readers it chooses by edition.
            {QStringLiteral("DvXMLD2.XMLImport"), [] { return new XMLImport; }},
            {QStringLiteral("DvXMLD2.CImportXMLINDEX_D02"), [] { return new CImportXMLINDEX_D02; }},
            {QStringLiteral("DvXMLD2.CImportXMLINDEX_D03"), [] { return new CImportXMLINDEX_D03; }},
            {QStringLiteral("DvXMLD2.CImportXMLREPORT_02"), [] { return new CImportXMLREPORT_02; }},
            {QStringLiteral("DvXMLD2.CImportXMLREPORT_03"), [] { return new CImportXMLREPORT_03; }},
            {QStringLiteral("DvXMLD2.CImportXMLDRAWING_02"), [] { return new CImportXMLDRAWING_02; }},
            {QStringLiteral("DvXMLD2.CImportXMLDRAWING_03"), [] { return new CImportXMLDRAWING_03; }},
            {QStringLiteral("DvXMLD2.CImportXMLSURVEY_02"), [] { return new CImportXMLSURVEY_02; }},
            {QStringLiteral("DvXMLD2.CImportXMLSURV_02"), [] { return new CImportXMLSURV_02; }},
            // The geology import and the geology readers (also made by the delivery import).
            {QStringLiteral("DvXMLD2.BoringImport"), [] { return new BoringImport; }},
            {QStringLiteral("DvXMLD2.CImportXMLBORING"), [] { return new CImportXMLBORING; }},
            {QStringLiteral("DvXMLD2.CImportXMLBORING_DATA"), [] { return new CImportXMLBORING_DATA; }},
            {QStringLiteral("DvXMLD2.CImportXMLBORING_PIC"), [] { return new CImportXMLBORING_PIC; }},
            {QStringLiteral("DvXMLD2.CImportXMLBORING_GTST"), [] { return new CImportXMLBORING_GTST; }},
            {QStringLiteral("DvXMLD2.CImportXMLBORING_ST"), [] { return new CImportXMLBORING_ST; }},
            {QStringLiteral("DvXMLD2.CImportXMLBORING_ST2"), [] { return new CImportXMLBORING_ST2; }},
            {QStringLiteral("DvXMLD2.CImportXMLBORING_OTHRS"), [] { return new CImportXMLBORING_OTHRS; }},
            {QStringLiteral("DvXMLD2.PhotoImport"), [] { return new PhotoImport; }},
            // The readers of PHOTO.XML, by edition (also made by the delivery import).
            {QStringLiteral("DvXMLD2.CImportXMLPHOTO_01"), [] { return new CImportXMLPHOTO_01; }},
            {QStringLiteral("DvXMLD2.CImportXMLPHOTO_02"), [] { return new CImportXMLPHOTO_02; }},
            {QStringLiteral("DvXMLD2.CImportXMLPHOTO_03"), [] { return new CImportXMLPHOTO_03; }},
        });
}

}  // namespace DvXMLD2
