#pragma once
// The survey documents of SURVEY/DOC: delivered names (SPECS001.PDF, MEETS001.DOC, SUVRP001.PDF, ...)
// stored back into the task database, the files to copy and, in a data-check run, the list that maps
// each source to its delivered name.
#include "xmltools/export/ExportWriterBase.h"

namespace DvXMLD2 {

class CExportSURVEYDOCFiles : public ExportWriterBase {
    Q_OBJECT
public:
    bool CreateDOCFiles() override;
    // The delivered name of a document of a kind (1 to 3) with serial n; empty when none can be made.
    static QString MakeOutputFileName(const QString& name, qint32 n, qint32 kind);
};

}  // namespace DvXMLD2
