#pragma once
// One drawing of the drawing index file.
#include "datacheck/engine/InfoCollection.h"
#include "datacheck/engine/CLayer.h"

#include <QString>

#include <memory>

namespace DvDCD2 {

class CDrawingInfo2 {
public:
    QString Key;
    qint32 ZumenID = 0;
    QString ZumenName;
    QString ZumenFileName;
    QString Maker;
    QString SoftwareName;
    QString ZumenRatio;
    QString ZumenNo;
    QString TargetKosyu;
    QString AddZumenMark;
    QString AddZumenNote;
    QString SubFolder;

    // The layers the drawing declares as added; made on the first read.
    std::shared_ptr<CLayers> Layers() {
        if (!m_layers)
            m_layers = std::make_shared<CLayers>();
        return m_layers;
    }
    ~CDrawingInfo2() {
        if (m_layers)
            m_layers->Clear();
    }

    static void SetId(CDrawingInfo2& r, qint32 id) { r.ZumenID = id; }

private:
    std::shared_ptr<CLayers> m_layers;
};

class CDrawingInfos : public IdInfoCollection<CDrawingInfo2> {};

}  // namespace DvDCD2
