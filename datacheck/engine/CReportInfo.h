/*
 * Keeps one report's texts with its list of files, and declares the collection of such reports by
 * id.
 */
#pragma once
// One report of the report index file.
#include "datacheck/engine/InfoCollection.h"
#include "datacheck/engine/COrgFileInfo2.h"

#include <QString>

#include <memory>

namespace DvDCD2 {

class CReportInfo {
public:
    QString Key;
    qint32 ReportID = 0;
    QString Name;
    QString SubTitle;
    QString FileName;
    QString FileNameJP;
    QString SoftName;
    QString Sekkei;
    QString Seika;
    QString CompNote;
    // Created with the record, so it starts non-null; copying the record copies the pointer, and
    // both then share one list.
    std::shared_ptr<COrgFileInfo2s> OrgFileInfo = std::make_shared<COrgFileInfo2s>();

    static void SetId(CReportInfo& r, qint32 id) { r.ReportID = id; }
};

class CReportInfos : public IdInfoCollection<CReportInfo> {};

}  // namespace DvDCD2
