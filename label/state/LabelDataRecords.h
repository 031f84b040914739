#pragma once
// The label data: the texts a task's data boxes show (work, orderer and contractor, disc), each
// text with its take-from-database flag, stored in the style file ahead of the layouts. Dates are
// 8-digit texts "yyyymmdd".
#include <QString>
#include <QStringList>

#include <array>

namespace DvLBL2 {

struct LabelDataItem {
    QString Text;
    bool FromDb = false;  // true: follows the task database at every opening
};

struct LabelAddressList {
    QStringList Codes;
    QStringList Names;  // as long as Codes
    bool FromDb = false;
};

struct LabelKojiRecord {
    LabelDataItem KojiNendo, KojiNo, KojiRosen, KojiName, KojiPlace;
    LabelAddressList KojiAddress;
    LabelDataItem KojiBegin, KojiEnd;
};

struct LabelOrderRecord {
    LabelDataItem OrderCode, OrderName1, OrderName2, OrderName3, OrderName, OrderChargeName, OrderChargeEmail,
        OrderNote, CompCode, CompName, CompNote;

    // The eleven items in record order (the data boxes' index in group 1).
    std::array<LabelDataItem*, 11> Items() {
        return {&OrderCode,        &OrderName1, &OrderName2, &OrderName3, &OrderName, &OrderChargeName,
                &OrderChargeEmail, &OrderNote,  &CompCode,   &CompName,   &CompNote};
    }
    std::array<const LabelDataItem*, 11> Items() const {
        return {&OrderCode,        &OrderName1, &OrderName2, &OrderName3, &OrderName, &OrderChargeName,
                &OrderChargeEmail, &OrderNote,  &CompCode,   &CompName,   &CompNote};
    }
};

struct LabelDiscRecord {
    QString CreateDate, PageCount, VirusSoft, VirusDef, CheckDate, Format;
    std::array<QString, 10> Reserve;
};

// The whole label data with the length of its address lists.
struct LabelData {
    qint32 AddressCount = 0;
    LabelKojiRecord Koji;
    LabelOrderRecord Order;
    LabelDiscRecord Disc;
};

}  // namespace DvLBL2
