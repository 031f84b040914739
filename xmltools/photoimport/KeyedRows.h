#pragma once
// The rows of one table of the photo product's data file, read once in the order of a key and then
// found by it: an add of photographs takes each folder's photographs, each photograph's drawings and
// notes and each measurement table in turn, and a query a photograph would scan the data file's
// table each time (a Jet file's tables come without their indexes), so that the add grew with the
// square of its photographs.
#include "platform/dao/Dao.h"

#include <QHash>
#include <QPair>
#include <QString>

namespace DvXMLD2 {

class KeyedRows {
public:
    // Reads table ordered by key, then by order; false, with the error pending, when it cannot be read.
    // Rows whose key is empty are none of any key's.
    bool Open(dao::Database db, const QString& table, const QString& key, const QString& order);
    bool IsOpen() const { return bool(m_rows); }
    // The rows of a key.
    long Count(qint32 key) const { return m_ranges.value(key).second; }
    // Makes the i-th row of key (0 first) the current row of Rows(); false when there is none.
    bool Seek(qint32 key, long i);
    const dao::Recordset& Rows() const { return m_rows; }

private:
    dao::Recordset m_rows;
    QHash<qint32, QPair<long, long>> m_ranges;  // key: the position of its first row, and its rows
};

}  // namespace DvXMLD2
