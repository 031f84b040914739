#include "label/state/CPoint.h"

namespace DvLBL2 {

std::shared_ptr<CPoint> CPoints::Add(qint32 x, qint32 y, const QString& sKey) {
    auto point = std::make_shared<CPoint>();
    point->X = x;
    point->y = y;
    Insert(point, 0, sKey);
    return point;
}

}  // namespace DvLBL2
