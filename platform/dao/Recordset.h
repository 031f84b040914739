#pragma once
// A recordset: the rows of a table or of a SELECT, walked one at a time.
//
// Updatable recordsets (a table, or a SELECT over one table without grouping, DISTINCT or compound
// parts) walk a list of rows fixed at open by the rows' identities: values read are the values
// stored now, a row whose key is rewritten stays in its place, rows added with AddNew join the end
// of the list in the order added, and FindFirst/FindNext reach every row of the list by its current
// values. Other SELECTs (joins, views, aggregates) and snapshots are read-only copies taken at open.
// RecordCount is the full count from the start.
//
// A walk, as the callers write it:
//
//     dao::Recordset rs = db.OpenRecordset("SELECT id, name FROM tREPORT ORDER BY id");
//     if (!rs) return false;              // the open failed; the pending error says why
//     while (!rs.Eof()) {                 // a fresh recordset stands on its first row, or on
//         Use(rs.Value("name"));          // Eof (and Bof) at once when it holds no row
//         rs.MoveNext();                  // past the last row: Eof is set, the call succeeds
//     }
//     rs.MoveNext();                      // a move beyond Eof: false, error 3021 pending
//
// What false means: every method that returns bool returns false when it did nothing, with the
// shared pending-error record set to the engine's number and text (3420 for a closed recordset),
// and true when it did what it says:
// - MoveNext from Eof, MovePrevious from Bof, MoveFirst or MoveLast on a recordset without rows:
//   false with 3021. Reaching an end is success and sets Eof or Bof.
// - The Finds: no match is success, with NoMatch() true and the current row kept; false only when
//   the criteria cannot be evaluated (3075 and the like).
// - AddNew, Edit, Delete: false with 3027 on a read-only recordset, with 3021 (Edit, Delete)
//   without a current row.
// - Update: false when the row was refused (3022, 3163, 3314, 3315, ...): nothing is stored and the
//   pending row stays for the caller to correct, until the next AddNew, CancelUpdate or move.
// - CancelUpdate: false with 3020 when no AddNew or Edit was pending.
// - SetValue: false with 3265 for an unknown field, or the refusal of the value (3163, 3421); the
//   rest of the row may still be set and stored.
#include "platform/dao/DaoTypes.h"
#include "platform/dao/Field.h"

#include <QString>
#include <memory>

namespace dao {

struct DatabaseImpl;
struct RecordsetImpl;

class Recordset {
public:
    Recordset();
    bool IsNothing() const;
    explicit operator bool() const { return !IsNothing(); }

    // EOF / BOF of DAO (named so because EOF is a C macro).
    bool Eof() const;
    bool Bof() const;
    long RecordCount() const;
    bool Updatable() const;
    int EditMode() const;  // EditModeValue

    // Moves; a move past either end leaves Eof/Bof set (moving further raises 3021 and fails).
    // Moves from a just-deleted row go on from its place in the list.
    bool MoveFirst();
    bool MoveLast();
    bool MoveNext();
    bool MovePrevious();
    bool Move(long rows);
    // 0-based position of the current row, -1 without one; setting it goes to the k-th row.
    long AbsolutePosition() const;
    bool SetAbsolutePosition(long position);
    Bookmark GetBookmark() const;
    bool SetBookmark(Bookmark mark);
    // The row most recently added or changed through this recordset.
    Bookmark LastModified() const;

    // Find: criteria is an SQL expression over the recordset's fields, with "?" parameters bound
    // from params. NoMatch() tells the outcome; without a match the current row stays.
    bool FindFirst(const QString& criteria, const Params& params = {});
    bool FindNext(const QString& criteria, const Params& params = {});
    bool FindLast(const QString& criteria, const Params& params = {});
    bool FindPrevious(const QString& criteria, const Params& params = {});
    bool NoMatch() const;

    // Editing. AddNew fills defaults and a Counter's next value (readable at once); Update stores
    // the row or stores nothing and reports why (the pending row stays until the next AddNew,
    // CancelUpdate or move, so the caller may correct it). Delete leaves no current row until a move.
    bool AddNew();
    bool Edit();
    bool Update();
    bool CancelUpdate();
    bool Delete();

    dao::Fields Fields() const;
    // Shortcuts for Fields().Item(name).Value() / SetValue().
    QVariant Value(const QString& fieldName) const;
    QVariant Value(int fieldIndex) const;
    bool SetValue(const QString& fieldName, const QVariant& value);
    bool SetValue(int fieldIndex, const QVariant& value);

    // Reads the rows again from the database (the list is fixed anew).
    bool Requery();
    // Closing is explicit; dropping the last handle closes as well.
    bool Close();

private:
    // Recordsets are made by the layer only (Database::OpenRecordset and friends).
    friend Recordset OpenRecordsetOn(const std::shared_ptr<DatabaseImpl>& db, const QString& source,
                                     const Params& params, int type, int options);
    explicit Recordset(std::shared_ptr<RecordsetImpl> impl);
    std::shared_ptr<RecordsetImpl> impl() const { return d; }

    std::shared_ptr<RecordsetImpl> d;
};

}  // namespace dao
