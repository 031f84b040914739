/*
 * Deletes one photograph or one drawing from the photo database with the rows that hang on it.
 * What only the main row knows, such as a drawing's view number or the photograph's measurement
 * table, is read before that row goes. The first refused statement ends the call; no transaction
 * is opened here, so undoing the deletes already done is up to the caller.
 */
#include "taskdb/PhotoRows.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace DvD20::PhotoRows {

bool DropDrawing(dao::Database db, qint32 drawingId) {
    QList<QVariantList> rows;
    if (!db.Execute(QStringLiteral("SELECT PicInfoID, ViewNo FROM tPicInfoDra WHERE ID = ?"), {drawingId},
                    dao::dbFailOnError, &rows))
        return false;
    // Notes name their drawing by photograph and view number, not by its ID, so both are read
    // before the row goes.
    for (const QVariantList& row : rows)
        if (!db.Execute(QStringLiteral("DELETE FROM tPicInfoDraNote WHERE PicInfoID = ? AND DraViewNo = ?"),
                        {row.value(0), row.value(1)}))
            return false;
    return db.Execute(QStringLiteral("DELETE FROM tPicInfoDra WHERE ID = ?"), {drawingId});
}

bool DropPhotograph(dao::Database db, qint32 picInfoId) {
    QList<QVariantList> tables;
    if (!db.Execute(QStringLiteral("SELECT ManagedTableID FROM tPicInfo WHERE PicInfoID = ?"), {picInfoId},
                    dao::dbFailOnError, &tables))
        return false;
    for (const char* table :
         {"tPicInfoDraNote", "tPicInfoDra", kNoteTables[0], kNoteTables[1], kNoteTables[2], kNoteTables[3]})
        if (!db.Execute(QStringLiteral("DELETE FROM %1 WHERE PicInfoID = ?").arg(QLatin1String(table)), {picInfoId}))
            return false;
    if (!db.Execute(QStringLiteral("DELETE FROM tPicInfo WHERE PicInfoID = ?"), {picInfoId}))
        return false;
    // A measurement table no photograph names any more goes with it.
    for (const QVariantList& row : tables) {
        const QVariant table = row.value(0);
        if (dao::IsNull(table) || table.toInt() == 0)
            continue;
        // This photograph's row is already gone and no longer counts as a user: if photographs 3
        // and 4 name table 7, dropping 3 keeps it and dropping 4 then removes it.
        if (!db.Execute(QStringLiteral("DELETE FROM tPicInfoTableRow WHERE KanriID = ? AND NOT EXISTS "
                                       "(SELECT 1 FROM tPicInfo WHERE ManagedTableID = ?)"),
                        {table, table}) ||
            !db.Execute(QStringLiteral("DELETE FROM tPicInfoTable WHERE ID = ? AND NOT EXISTS "
                                       "(SELECT 1 FROM tPicInfo WHERE ManagedTableID = ?)"),
                        {table, table}))
            return false;
    }
    return true;
}

}  // namespace DvD20::PhotoRows
