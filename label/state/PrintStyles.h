#pragma once
// The six item kinds a label page carries, with their value codes (captions in the string table):
// text labels, data boxes showing an item of the label data, lines, rectangles or ellipses, arcs,
// and pictures. Geometry in twips; colours 0x00BBGGRR.
#include "label/state/BoxItem.h"
#include "label/state/CFont.h"
#include "label/state/CPoint.h"
#include "label/state/LabelPicture.h"

#include <QString>

#include <algorithm>
#include <memory>

namespace DvLBL2 {

// Text alignment 0 to 8: top, middle, bottom rows of left, centre, right.
// Text border: 0 none, 1 box, 2 underline, 3 dotted underline, 4 double underline.
class CLabelPrintStyle : public BoxItem {
public:
    qint32 BorderColor = 0;
    std::shared_ptr<CFont> Font = std::make_shared<CFont>();
    quint8 BorderStyle = 0;
    qint32 RowHeight = 0;
    bool WordWrap = false;
    quint8 Align = 0;
    bool Equal = false;  // spread the characters evenly over the width
    QString Text = QStringLiteral("ﾗﾍﾞﾙ0");
};

class CDataPrintStyle : public BoxItem {
public:
    qint32 StartRow = 0;  // entry of the address lists, from 1
    qint32 BorderColor = 0;
    qint32 dtNo = 0;  // item index in the group
    quint8 shNo = 0;  // group 0 to 3 of the label data
    std::shared_ptr<CFont> Font = std::make_shared<CFont>();
    quint8 BorderStyle = 0;
    qint32 RowHeight = 0;
    bool WordWrap = false;
    quint8 Align = 0;
    bool Equal = false;
    QString Text;  // stored and copied; the box shows its label data item
};

// Line style 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot, 5 none. Width 1 to 20 units
// of 0.125 mm.
class CLinePrintStyle {
public:
    qint32 prt = 0;
    bool Selected = false;
    qint32 BorderColor = 0;
    quint8 BorderWidth = 1;
    quint8 BorderStyle = 0;
    std::shared_ptr<CPoint> Pos1 = std::make_shared<CPoint>();
    std::shared_ptr<CPoint> Pos2 = MakePoint(1000, 0);

    qint32 x1() const { return Pos1->X; }
    qint32 y1() const { return Pos1->y; }
    qint32 x2() const { return Pos2->X; }
    qint32 y2() const { return Pos2->y; }
    void Setx1(qint32 v) { Pos1->X = v; }
    void Sety1(qint32 v) { Pos1->y = v; }
    void Setx2(qint32 v) { Pos2->X = v; }
    void Sety2(qint32 v) { Pos2->y = v; }
    // The bounds one twip outside the smaller end; writing them does nothing.
    qint32 Left() const { return (x1() < x2() ? x1() : x2()) - 1; }
    qint32 Top() const { return (y1() < y2() ? y1() : y2()) - 1; }
    qint32 Width() const { return Distance(x1(), x2()) + 1; }
    qint32 Height() const { return Distance(y1(), y2()) + 1; }
    void Move(qint32 x1, std::optional<qint32> y1 = std::nullopt, std::optional<qint32> x2 = std::nullopt,
              std::optional<qint32> y2 = std::nullopt) {
        Setx1(x1);
        if (y1)
            Sety1(*y1);
        if (x2)
            Setx2(*x2);
        if (y2)
            Sety2(*y2);
    }

private:
    static std::shared_ptr<CPoint> MakePoint(qint32 x, qint32 y) {
        auto p = std::make_shared<CPoint>();
        p->X = x;
        p->y = y;
        return p;
    }
    static qint32 Distance(qint32 a, qint32 b) {
        const qint64 d = static_cast<qint64>(b) - a;
        return static_cast<qint32>(std::min<qint64>(d < 0 ? -d : d, INT32_MAX - 1));
    }
};

// Shape 0 rectangle, 1 ellipse. Pattern 0 solid, 1 none, 2 to 7 the hatches.
class CSquarePrintStyle : public BoxItem {
public:
    qint32 Pattern = 0;
    qint32 BorderColor = 0;
    quint8 BorderWidth = 1;
    qint32 Shape = 0;
    quint8 BorderStyle = 0;
};

// An arc of radius rd (twips) from StAn to EdAn (radians, counter-clockwise on the page).
class CCirPrintStyle : public BoxItem {
public:
    qint32 Pattern = 0;
    qint32 rd = 0;
    float EdAn = 0;
    float StAn = 0;
    quint8 BorderStyle = 0;
    quint8 BorderWidth = 1;
    qint32 BorderColor = 0;
};

// PicZoom 0 natural size, 1 stretched to the box, 2 fitted keeping the aspect ratio. Border 0 none,
// 1 solid.
class CPicPrintStyle : public BoxItem {
public:
    qint32 BorderColor = 0;
    quint8 BorderStyle = 0;
    std::shared_ptr<LabelPicture> Pic;
    qint32 PicZoom = 0;
};

using CLabelPrintStyles = ItemCollection<CLabelPrintStyle>;
using CDataPrintStyles = ItemCollection<CDataPrintStyle>;
using CLinePrintStyles = ItemCollection<CLinePrintStyle>;
using CSquarePrintStyles = ItemCollection<CSquarePrintStyle>;
using CCirPrintStyles = ItemCollection<CCirPrintStyle, true>;
using CPicPrintStyles = ItemCollection<CPicPrintStyle, true>;

}  // namespace DvLBL2
