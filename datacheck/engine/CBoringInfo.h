#pragma once
// One boring of the geology index file.
#include "datacheck/engine/InfoCollection.h"

#include <QString>

#include <memory>

namespace DvDCD2 {

class CBoringInfo {
public:
    QString Key;
    qint32 BoringID = 0;
    QString BoringName;
    QString BoringNo;
    QString Longitude;
    QString Latitude;
    QString LongitudeDO;
    QString LongitudeFUN;
    QString LongitudeBYO;
    QString LatitudeDO;
    QString LatitudeFUN;
    QString LatitudeBYO;
    QString Altitude;
    QString Length;
    QString PillarKubun;
    QString DataFileName;
    QString DataSoftName;
    QString PillarFileName;
    QString PillarSoftName;
    QString CoPillarFileName;
    QString CoPillarSoftName;
    QString BoringComment;
    QString Sokutikei;

    static void SetId(CBoringInfo& r, qint32 id) { r.BoringID = id; }
};

class CBoringInfos : public IdInfoCollection<CBoringInfo> {};

}  // namespace DvDCD2
