/*
 * Keeps one soil-test record, its position, altitude and depths as text, and declares the
 * collection of such records by id.
 */
#pragma once
// One record of the soil-test result list.
#include "datacheck/engine/InfoCollection.h"

#include <QString>

#include <memory>

namespace DvDCD2 {

class CStListInfo {
public:
    QString Key;
    qint32 StListID = 0;
    QString PTPointName;
    QString PTFolderName;
    QString PTLongitudeDo;
    QString PTLongitudeFun;
    QString PTLongitudeByo;
    QString PTLatitudeDo;
    QString PTLatitudeFun;
    QString PTLatitudeByo;
    QString PTAltitude;
    QString RTSampleNumber;
    QString RTSampleNumbers;
    QString RTUpDepth;
    QString RTDownDepth;

    // Sets the number alone; Key is not brought into line with it here.
    static void SetId(CStListInfo& r, qint32 id) { r.StListID = id; }
};

class CStListInfos : public IdInfoCollection<CStListInfo> {};

}  // namespace DvDCD2
