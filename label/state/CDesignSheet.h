#pragma once
// A label layout ("sheet") with its pages, the collections of layouts and pages, and the page with
// its items by kind. The library keeps two collections of layouts: DesignSheets (the open style
// file) and ReferSheets (a file read for import or the templates); layouts are keyed by Name.
#include "label/state/PrintStyles.h"

#include <QString>

#include <memory>

namespace DvLBL2 {

class CDesignPage {
public:
    std::shared_ptr<LabelPicture> BackPicture;  // shown by the designer only; not stored
    qint32 PicFileOffY = 0;
    qint32 PicFileOffX = 0;
    float PicFileZoom = 100;
    QString PicFilePath;
    qint32 PicNum = 0;
    qint32 SquNum = 0;
    qint32 LinNum = 0;
    qint32 DtNum = 0;
    qint32 LblNum = 0;
    CPicPrintStyles Pics;
    CSquarePrintStyles Squares;
    CLinePrintStyles Lines;
    CDataPrintStyles Datas;
    CLabelPrintStyles Labels;
    CCirPrintStyles Cirs;
};

class CDesignPages : public ItemCollection<CDesignPage> {};

// Print mode 0 normal, 1 two-up (booklet), 2 several per sheet. Sheet kind 0 CD-R label, 1 CD-R
// label seal, 2 MO label seal, 3 case label seal.
class CDesignSheet {
public:
    CDesignSheet();

    QString PosName;
    qint32 PageRow = 1;
    qint32 Orientation = 0;  // 0 portrait, 1 landscape
    qint32 PrtPosiX = 0;     // shift of every even page in two-up mode, twips
    qint32 PrtPosiY = 0;
    qint32 PrtMode = 0;
    std::shared_ptr<CDesignPages> DPages = std::make_shared<CDesignPages>();
    std::shared_ptr<CPoint> Margin = std::make_shared<CPoint>();  // the print position, twips
    qint32 MaxPage = 1;
    qint32 MainShNo = 0;
    qint32 ShType = 0;
    CSize SIZE;
    qint32 SizeNo = 9;  // paper code; 42 a user size held in SIZE
    QString Name;
    QString Comment;
};

class CDesignSheets : public KeyedList<CDesignSheet> {
public:
    // The first "レイアウト" + n (n = 1, 2, ...) no layout of the collection has.
    QString CreateName() const;
    // True when a layout of the collection has that name (letter case ignored).
    bool HasName(const QString& name) const;
    // Adds objNewMember (or a new layout named Name, else CreateName()) before Index or at the end,
    // under sKey when not empty; clears objNewMember. A refused key leaves the collection as it was
    // and the layout is still returned.
    std::shared_ptr<CDesignSheet> Add(std::shared_ptr<CDesignSheet>& objNewMember, int Index = 0,
                                      const QString& sKey = QString(), const QString& Name = QString());
    std::shared_ptr<CDesignSheet> Add(int Index = 0, const QString& sKey = QString(), const QString& Name = QString());
};

}  // namespace DvLBL2
