#pragma once
// The report management file REPORT.XML: the 2004 editions (codes 4 and 5) and the 2001 and 2003
// editions. The writer forms the delivered names of the report files and their original files,
// stores them in the task database and lists the files to copy.
#include "xmltools/export/ExportWriterBase.h"

#include <QSet>

namespace DvXMLD2 {

class CExportXMLREPORT_03 : public ExportWriterBase {
    Q_OBJECT
public:
    bool CreateXMLDoc() override;
    bool SaveXMLDoc(const QString& fileName) override;
    // Whether the walk gives at least one original file a delivered name: an original whose name the
    // medium can carry, of a report that has a number code. The index names the originals' folder
    // only then.
    static bool DeliversOriginals(dao::Database& db);

protected:
    // The 2001 and 2003 editions differ in their tree.
    virtual bool Older() const { return false; }

private:
    bool RefreshOrgDates(dao::Database& db, const QSet<qint32>& reportIds);
};

class CExportXMLREPORT_02 : public CExportXMLREPORT_03 {
    Q_OBJECT
public:
    // This edition has no style-sheet line.
    void SetExportStyleSheet(bool) override {}

protected:
    bool Older() const override { return true; }
};

}  // namespace DvXMLD2
