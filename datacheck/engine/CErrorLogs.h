#pragma once
// The findings of one data check, in the order they were added (positions from 1). Records are
// shared with whoever holds one that Add or Item handed out.
#include "datacheck/engine/CErrorLog.h"

#include <QList>
#include <QString>

#include <memory>

namespace DvDCD2 {

class CErrorLogs {
public:
    using Record = std::shared_ptr<CErrorLog>;

    Record Add(qint32 errTagID = 0, qint32 errSubTagID = 0, qint32 errInfoID = 0, qint32 errType = 0,
               const QString& errCustomMessage = QString(), const QString& errKubun1 = QString(),
               const QString& errKubun2 = QString(), const QString& errKubun3 = QString(),
               const QString& errKubun4 = QString());
    // A position outside 1 to Count gives no record.
    Record Item(qint32 index) const;
    qint32 Count() const { return static_cast<qint32>(m_items.size()); }
    void Remove(qint32 index);
    // Drops the records after the first count (a check taking back what it found).
    void KeepFirst(qint32 count);
    void Clear();
    void Append(const Record& record) { m_items.append(record); }
    // One record per set bit of a character-rule mask, from bit 1 up to 2^24, in rising order.
    void AddByMask(qint32 errTagID, qint32 errSubTagID, qint32 errInfoID, qint32 mask,
                   const QString& errKubun1 = QString(), const QString& errKubun2 = QString(),
                   const QString& errKubun3 = QString(), const QString& errKubun4 = QString());

    // Enumeration in insertion order.
    QList<Record>::const_iterator begin() const { return m_items.cbegin(); }
    QList<Record>::const_iterator end() const { return m_items.cend(); }
    const QList<Record>& NewEnum() const { return m_items; }

private:
    QList<Record> m_items;
};

// The finding of an element a file lacks ("'name' が見つかりません。"), as the checks word it; the
// imports that refuse such a file give the same text.
QString MissingElementMessage(const QString& name);

}  // namespace DvDCD2
