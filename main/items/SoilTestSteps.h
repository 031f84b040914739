#pragma once
// Steps the soil test modules share (positions, tests, their files and photographs, the result
// lists): reading a field, running a statement, the temporary id range and the gap-free numbering of a
// new order, filling a list, the comment lines of a detail grid and the question before a test goes.
#include "platform/dao/DaoTypes.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class ListItem;
class ListView;

namespace dao {
class Recordset;
}

namespace DvD20::SoilTestSteps {

QString Text(const dao::Recordset& rs, const char* field);
qint32 Long(const dao::Recordset& rs, const char* field);
// Passes done on; when the last database call failed without an error of its own, raises 3021.
bool Ok(bool done);
// Runs one statement on the task database, checked as Ok does.
bool Exec(const QString& sql, const dao::Params& params = {});

// The id a new row of table gets: one above the highest idField, 1 for an empty table. False when the
// table cannot be read.
bool NextId(qint32 table, const QString& idField, qint32& id);
// Temporary ids lie above every real one: the smallest multiple of 10000 above the highest id.
qint32 TemporaryOffset(qint32 table, const QString& idField);
// Moves ids old -> new through old id + offset: the rows of table (marked in flags1 on the way) and the
// rows of the child tables that point at them through childColumn. False when a statement failed.
bool MoveIds(const QString& table, const QString& idField, const QStringList& childTables, const QString& childColumn,
             const QMap<qint32, qint32>& moves, qint32 offset);
// The moves (old id -> new id) that number the rows' idField 1, 2, ... in their order.
QMap<qint32, qint32> GapMoves(dao::Recordset& rs, const char* idField);
// Gives the rows of table that match where vno 1, 2, ... in order; only changed rows are written.
bool RenumberVno(qint32 table, const QString& idField, const QString& where, const QString& order,
                 const dao::Params& params);

// Re-keys the rows of moved items (key = keyPrefix + id) through old id + offset, so no key is held
// twice on the way. Nothing without a list.
void RekeyRows(ListView* list, const QString& keyPrefix, const QMap<qint32, qint32>& moves, qint32 offset);
// "|" and the field's value of each row of table in order (shaped by shape when given); "|" alone
// for none.
QString CandidateList(qint32 table, const QString& field, const QString& order,
                      const std::function<QString(const QString&)>& shape = {});
// Writes a list row: column by column, the text valueOf gives for the column's key.
void SetRowValues(ListItem* item, ListView* list, const std::function<QString(const QString& key)>& valueOf);
// Adds a "DOCUMENT" row keyed keyPrefix + idField for every row left in rs and fills it with fillRow.
void AddDocumentRows(ListView* list, dao::Recordset& rs, const QString& keyPrefix, const char* idField,
                     const std::function<void(ListItem*, ListView*, const dao::Recordset&)>& fillRow);
// Refills a list while it is hidden: clears its rows, sets its columns, then runs fill (which adds the
// rows and whatever else goes before the list shows again). Nothing without a list.
void RefillList(ListView* list, const std::function<void(ListView*)>& setColumns, const std::function<void()>& fill);

// The comment lines of a row of a comment table, in vno order, joined with CR LF.
QString CommentText(qint32 table, const QString& idField, qint32 id);
// Replaces the comment lines of a row with the non-empty lines of text, each converted with the row's
// rules; kept gets the lines written, joined with CR LF.
bool SaveCommentLines(qint32 table, const QString& idField, qint32 id, const QString& text, qint32 charClass,
                      qint32 limit, QString& kept);

// The question before a test or a position goes, naming its one file or counting its files.
bool ConfirmTestDelete(const QString& name, int fileCount, const QString& onlyFile);

}  // namespace DvD20::SoilTestSteps
