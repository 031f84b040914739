#include "main/items/DrawPairCombos.h"

#include "common/basFileIO.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"

#include <QComboBox>
#include <QKeyEvent>

namespace DvD20::DrawPairCombos {

void ReadPairs(const QString& table, QStringList& first, QStringList& second) {
    first.clear();
    second.clear();
    dao::Database master = mdlDBAccess::GetDesignMasterDatabase();
    if (!master)
        return;
    dao::Recordset rs =
        master.OpenRecordset(QStringLiteral("SELECT [name1],[name2] FROM %1 ORDER BY [viewno]").arg(table));
    while (rs && !rs.Eof()) {
        first << mdlDBAccess::FieldToText(rs.Value(QStringLiteral("name1")));
        second << mdlDBAccess::FieldToText(rs.Value(QStringLiteral("name2")));
        rs.MoveNext();
    }
    Err::Clear();
}

void Refill(QComboBox* box, const QStringList& items) {
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

bool RefusedFileNameKey(const QKeyEvent* key, bool strict) {
    const QString typed = key->text();
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return false;
    return basFileIO::CheckFileNameChar(typed.at(0).unicode(), strict) == 0;
}

void ChoosePartner(QComboBox* names, QComboBox* partners, const QStringList& partnerList) {
    const int index = names->currentIndex();
    const QString partner = partners->currentText();
    const bool typed = !partner.isEmpty() && !partnerList.contains(partner);
    if (index >= 0 && index < partnerList.size() && !typed)
        partners->setEditText(partnerList.at(index));
}

}  // namespace DvD20::DrawPairCombos
