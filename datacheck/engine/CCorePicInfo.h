#pragma once
// One core photograph.
#include "datacheck/engine/InfoCollection.h"

#include <QString>

#include <memory>

namespace DvDCD2 {

class CCorePicInfo {
public:
    QString Key;
    qint32 CorePicID = 0;
    QString FileName;
    QString BoringName;
    QString BoringNumber;
    QString UpDepth;
    QString DownDepth;
    QString ShootDate;
    QString ShootTime;
    QString ShootWeather;
    QString ShootPlace;
    QString Comment;

    static void SetId(CCorePicInfo& r, qint32 id) { r.CorePicID = id; }
};

class CCorePicInfos : public IdInfoCollection<CCorePicInfo> {};

}  // namespace DvDCD2
