#pragma once
// Named print positions: offsets in twips that move the whole printout (positive right and down).
// The first, "標準印刷位置", always exists and stays first.
#include "label/state/CPoint.h"

#include <QString>

#include <memory>

namespace DvLBL2 {

class CPrintPosition {
public:
    QString Name;
    std::shared_ptr<CPoint> Margin = std::make_shared<CPoint>();
};

class CPrintPositions : public KeyedList<CPrintPosition> {
public:
    // "印刷位置" for an empty collection, else the first "印刷位置" + n no position is named.
    QString CreateName() const;
    // Adds objNewMember (or a new position named Name, else CreateName()) before Index or at the end,
    // under sKey when not empty; clears objNewMember. A refused key still returns the position.
    std::shared_ptr<CPrintPosition> Add(std::shared_ptr<CPrintPosition>& objNewMember, int Index = 0,
                                        const QString& sKey = QString(), const QString& Name = QString());
    std::shared_ptr<CPrintPosition> Add(int Index = 0, const QString& sKey = QString(),
                                        const QString& Name = QString());
};

}  // namespace DvLBL2
