/*
 * Keeps one survey area's texts and declares the collection of such areas by id; bounds and
 * quantities are held as text, so a reader has to convert them before calculating.
 */
#pragma once
// One survey area or place of the survey index file.
#include "datacheck/engine/InfoCollection.h"

#include <QString>

#include <memory>

namespace DvDCD2 {

class CSurveyInfo {
public:
    QString Key;
    qint32 SurveyID = 0;
    QString AreaNo;
    QString AreaName;
    QString West;
    QString East;
    QString North;
    QString South;
    QString Heimen;
    QString WestHeimen;
    QString EastHeimen;
    QString NorthHeimen;
    QString SouthHeimen;
    QString Kubun;
    QString Saikubun;
    QString KirokuFolder;
    QString SeikaFolder;
    QString OtherFolder;
    QString SurveyAreaNo;
    QString Rank;
    QString InfoLevel;
    QString ColorKind;
    QString Resolution;
    QString AD;
    QString NewRepair;
    QString Volume;
    QString Length;
    QString PointNum;
    QString ModelNum;

    // Gives code written for several record types one name for setting the id, whatever the field
    // is called.
    static void SetId(CSurveyInfo& r, qint32 id) { r.SurveyID = id; }
};

class CSurveyInfos : public IdInfoCollection<CSurveyInfo> {};

}  // namespace DvDCD2
