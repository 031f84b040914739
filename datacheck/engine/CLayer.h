#pragma once
// One layer added to a drawing.
#include "datacheck/engine/InfoCollection.h"

#include <QString>

#include <memory>

namespace DvDCD2 {

class CLayer {
public:
    QString Key;
    qint32 LayerID = 0;
    QString AddLayerName;
    QString AddLayerNote;

    static void SetId(CLayer& r, qint32 id) { r.LayerID = id; }
};

class CLayers : public IdInfoCollection<CLayer> {
public:
    // Removes the first layer until none is left.
    void Clear() {
        while (Count() > 0)
            Remove(1);
    }
};

}  // namespace DvDCD2
