#include "datacheck/engine/CErrorLogs.h"

#include "datacheck/engine/basXMLString.h"
#include "platform/base/Contract.h"

namespace DvDCD2 {

// The collection holds no empty entry: every position from 1 to Count gives a record (Add and Item
// check it), so callers walk it without testing each record.

CErrorLogs::Record CErrorLogs::Add(qint32 errTagID, qint32 errSubTagID, qint32 errInfoID, qint32 errType,
                                   const QString& errCustomMessage, const QString& errKubun1, const QString& errKubun2,
                                   const QString& errKubun3, const QString& errKubun4) {
    auto record = std::make_shared<CErrorLog>();
    record->SetErrTagID(errTagID);
    record->SetErrSubTagID(errSubTagID);
    record->SetErrInfoID(errInfoID);
    record->SetErrType(errType);
    record->SetErrCustomMessage(errCustomMessage);
    record->SetErrKubun1(errKubun1);
    record->SetErrKubun2(errKubun2);
    record->SetErrKubun3(errKubun3);
    record->SetErrKubun4(errKubun4);
    DV_ASSERT(record, "the findings hold no empty entry");
    m_items.append(record);
    return record;
}

CErrorLogs::Record CErrorLogs::Item(qint32 index) const {
    if (index < 1 || index > m_items.size())
        return nullptr;
    DV_ASSERT(m_items.at(index - 1), "every position from 1 to Count gives a finding");
    return m_items.at(index - 1);
}

void CErrorLogs::Remove(qint32 index) {
    if (index >= 1 && index <= m_items.size())
        m_items.removeAt(index - 1);
}

void CErrorLogs::KeepFirst(qint32 count) {
    if (count >= 0 && count < m_items.size())
        m_items.resize(count);
}

void CErrorLogs::Clear() { m_items = QList<Record>(); }

void CErrorLogs::AddByMask(qint32 errTagID, qint32 errSubTagID, qint32 errInfoID, qint32 mask, const QString& errKubun1,
                           const QString& errKubun2, const QString& errKubun3, const QString& errKubun4) {
    quint32 rest = static_cast<quint32>(mask);
    for (quint32 bit = 1; bit <= 0x1000000u; bit <<= 1) {
        if (rest == 0)
            return;
        if (rest & bit) {
            Record record = Add(errTagID, errSubTagID, errInfoID, static_cast<qint32>(bit), QString(), errKubun1,
                                errKubun2, errKubun3, errKubun4);
            if (record)
                record->SetErrMessage(basXMLString::GetErrorMessage(static_cast<qint32>(bit)));
            rest &= ~bit;
        }
    }
}

QString MissingElementMessage(const QString& name) {
    return QStringLiteral("'") + name + QStringLiteral("' が見つかりません。");
}

}  // namespace DvDCD2
