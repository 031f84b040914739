#pragma once
// One ground-test point; its data-sheet files and specimen photographs.
#include "datacheck/engine/InfoCollection.h"
#include "datacheck/engine/CFile.h"

#include <QString>

#include <memory>

namespace DvDCD2 {

class CGrndTstInfo {
public:
    QString Key;
    qint32 GrndTstID = 0;
    QString FolderName;
    QString PointName;
    QString BEDFileName;
    QString Longitude;
    QString Latitude;
    QString LongitudeDO;
    QString LongitudeFUN;
    QString LongitudeBYO;
    QString LatitudeDO;
    QString LatitudeFUN;
    QString LatitudeBYO;
    QString Sokutikei;
    QString Altitude;
    QString PlaceInfoComment;
    std::shared_ptr<CFiles> TestInfos = std::make_shared<CFiles>();
    std::shared_ptr<CFiles> PicInfos = std::make_shared<CFiles>();
    QString TestCode;

    static void SetId(CGrndTstInfo& r, qint32 id) { r.GrndTstID = id; }
};

class CGrndTstInfos : public IdInfoCollection<CGrndTstInfo> {};

}  // namespace DvDCD2
