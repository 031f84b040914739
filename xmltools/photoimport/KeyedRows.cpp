#include "xmltools/photoimport/KeyedRows.h"

namespace DvXMLD2 {

bool KeyedRows::Open(dao::Database db, const QString& table, const QString& key, const QString& order) {
    m_ranges.clear();
    // (A walk of the rows as they were read: their values are kept compactly, not copied a row each.)
    m_rows = db.OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY %2, %3").arg(table, key, order));
    if (!m_rows)
        return false;
    long position = 0;
    for (; !m_rows.Eof(); m_rows.MoveNext(), ++position) {
        const QVariant value = m_rows.Value(key);
        if (dao::IsNull(value))
            continue;
        QPair<long, long>& range = m_ranges[value.toInt()];
        if (range.second == 0)
            range.first = position;
        ++range.second;
    }
    return true;
}

bool KeyedRows::Seek(qint32 key, long i) {
    const auto range = m_ranges.constFind(key);
    if (!m_rows || range == m_ranges.constEnd() || i < 0 || i >= range->second)
        return false;
    return m_rows.SetAbsolutePosition(range->first + i);
}

}  // namespace DvXMLD2
