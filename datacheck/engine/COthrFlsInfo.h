#pragma once
// One other geology file.
#include "datacheck/engine/InfoCollection.h"

#include <QString>

#include <memory>

namespace DvDCD2 {

class COthrFlsInfo {
public:
    QString Key;
    qint32 OthrFlsID = 0;
    QString FileName;
    QString SoftName;
    QString Softversion;
    QString SoftMaker;
    QString FileNaiyo;
    QString Comment;

    static void SetId(COthrFlsInfo& r, qint32 id) { r.OthrFlsID = id; }
};

class COthrFlsInfos : public IdInfoCollection<COthrFlsInfo> {};

}  // namespace DvDCD2
