/*
 * Keeps one survey result's texts with its list of files, and declares the collection of such
 * results by id.
 */
#pragma once
// One survey-result record.
#include "datacheck/engine/InfoCollection.h"
#include "datacheck/engine/COrgFileInfo2.h"

#include <QString>

#include <memory>

namespace DvDCD2 {

class CSurvInfo {
public:
    QString Key;
    qint32 SurvID = 0;
    QString KubunFolder;
    QString SeikaFolder;
    QString SaikubunFolder;
    QString SeikaName;
    QString FileType;
    QString RecordFormat;
    QString SoftName;
    QString Softversion;
    QString SoftMaker;
    QString SoftMakerAddr;
    QString SoftMakerTag;
    // A plain copy of the record shares this list, so a file added through the copy shows in the
    // original too.
    std::shared_ptr<COrgFileInfo2s> SeikaFileInfo = std::make_shared<COrgFileInfo2s>();

    static void SetId(CSurvInfo& r, qint32 id) { r.SurvID = id; }
};

class CSurvInfos : public IdInfoCollection<CSurvInfo> {};

}  // namespace DvDCD2
