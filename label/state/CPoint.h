#pragma once
// Small geometry values of the label model, in twips: a point (a print offset, a line end) and a
// size (a sheet), and the keyed list of points the designer options keep per layout.
#include "label/state/KeyedList.h"

#include <QString>

namespace DvLBL2 {

class CPoint {
public:
    qint32 y = 0;
    qint32 X = 0;
};

class CSize {
public:
    qint32 cy = 0;
    qint32 cx = 0;
};

class CPoints : public KeyedList<CPoint> {
public:
    // A new point (x, y), added under sKey when that is not empty.
    std::shared_ptr<CPoint> Add(qint32 x, qint32 y, const QString& sKey = QString());
};

}  // namespace DvLBL2
