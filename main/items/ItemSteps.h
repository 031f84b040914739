#pragma once
// Steps the item modules share: the questions and messages of registering and deleting an item's
// file and the file step of a registration, the parts of the file-information dialogs, the start and
// end of saving a detail cell, moving rows to a new order, closing the id gap after a deletion,
// saving a row's edited fields, and the list rows' icons, file columns, selection and keys.
#include <QMap>
#include <QFileInfo>
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "main/items/ItemFiles.h"

#include <functional>

class FlexGrid;
class ListItem;
class ListView;
class QCloseEvent;
class QComboBox;
class QDialog;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QWidget;

namespace dao {
class Recordset;
}

namespace DvD20::ItemFiles {
class Staging;
}  // namespace DvD20::ItemFiles

namespace DvD20::ItemSteps {

// Passes done on; when the last database call failed without an error of its own, raises 3021.
bool Checked(bool done);
// Shows the pending error and rolls the transaction back.
void RollbackWithMessage();

// "選択された<subject> '<name>' のファイル '<fileName>' を削除しますか?"; true unless the user says no.
bool ConfirmFileDelete(const QString& subject, const QString& name, const QString& fileName);
// Asked when the item already has a file: false after the notice that source is that very file, or
// when the user cancels. owner is what the question names before "には" ("標題", "コア写真 'name' ").
bool ConfirmFileReplace(const QString& source, const QString& current, const QString& owner, const QString& fileName);
// The item's own question before it is deleted, naming its one file or counting its files.
bool ConfirmItemDelete(const QString& subject, const QString& name, const QStringList& fileNames);
void ShowSourceMissing();
void ShowCopyFailed();

// The open and properties buttons of the file-information dialogs: each says over owner when the file
// is not there ("ファイルが見つかりません。", or with its name when the named file is missing) and
// does nothing more; the file opens in its application over the main window.
void OpenFileOrWarn(const QString& path, QWidget* owner);
void ShowPropertiesOrWarn(const QString& path, QWidget* owner);

// The parts the file-information dialogs are built from, in the order they are made (which is their
// tab order). The file row, row 0 of grid: the caption, the file's name read only, and the open and
// properties buttons, which act on the path that path() gives at the click.
void AddFileNameRow(QDialog* dialog, QGridLayout* grid, const QString& caption, QLabel*& label, QLineEdit*& name,
                    QPushButton*& open, QPushButton*& properties, const std::function<QString()>& path);
// An editable combo box that inserts nothing itself, with its caption as buddy, on row of grid across
// columns 1 to 3; the dialog filters its events (to convert the text when the box is left).
QComboBox* AddComboRow(QDialog* dialog, QGridLayout* grid, int row, const QString& caption, QLabel*& label);
// The foot: a sunken line when line is given, the help button on the left when help is given, and OK
// and キャンセル on the right.
void AddDialogFoot(QDialog* dialog, QVBoxLayout* layout, QFrame** line, QPushButton** help, QPushButton*& ok,
                   QPushButton*& cancel);
// The timer that shows the conversion notice shortly after a box was left (started by the dialog).
QTimer* NewConvertNoticeTimer(QDialog* dialog);
// The close box acts as the dialog's Cancel: true, with the event ignored and cancel called, when the
// event came from it; else the dialog closes as usual.
bool CloseBoxCancels(QCloseEvent* event, const std::function<void()>& cancel);

// The length limit and character class of a detail grid row.
struct CellRules {
    qint32 limit = 0;
    qint32 charClass = 0;
};
// How saving a detail cell of an item with a file row starts: without a grid the save is cancelled;
// an emptied file row deletes the file instead (cancelled when that fails); else the transaction
// opens (cancelled when it cannot). True when the caller goes on to write the cell in that
// transaction, with the row's rules.
bool BeginCellSave(FlexGrid* grid, int row, int fileRow, const QString& value, bool& cancel, CellRules& rules,
                   const std::function<bool()>& deleteFile);
// The same for a detail grid without a file row: false (cancelled) without a grid or when the
// transaction cannot open (whose error is shown first when showError).
bool BeginCellSave(FlexGrid* grid, int row, bool& cancel, CellRules& rules, bool showError = false);

// Opens the cell's row for writing: edits it, or adds it under id when it is missing.
bool EditOrAdd(dao::Recordset& rs, const QString& idField, qint32 id);
// Ends saving a cell: commits when done; otherwise shows the error, rolls back and cancels the edit.
// True when committed.
bool EndCellSave(bool done, bool& cancel);

// Empties the file field of the open row in a transaction of its own; false (after the error
// message and the rollback) when that failed.
bool ClearFileField(dao::Recordset& rs, const QString& field);
// Moves to the trash those of paths (existing stored files of table's rows) whose file name no row of
// table names in field any more, compared without regard to case as the task's files are looked up:
// rows may share one stored file, and it goes only with the last row that names it. To be called once
// the rows are gone for good.
void TrashUnnamedFiles(qint32 table, const QString& field, const QStringList& paths);

// A new order of a main table, its first two steps: every moved row steps aside to its old id +
// offset, marked in flags1, then takes its new id as id and vno. ids: the new id by old id (index 0
// unused; 0 = stays). False when a step failed.
bool MoveMainRows(qint32 table, const QString& idField, const QVector<qint32>& ids, qint32 offset);
// The same for the rows of a child table that point at a moved row through column: they step aside
// to the old id + offset, marked, then take newId(old id). Ids 0 to upper are looked at.
bool MoveChildRows(qint32 table, const QString& column, qint32 upper, qint32 offset,
                   const std::function<qint32(qint32)>& newId);
// Moves the rows of moves (old id -> new id) through old id + offset, marked in flags1 on the way;
// withVno: the new id becomes the row's vno as well. A table that cannot be opened fails (3021).
bool MoveRows(qint32 table, const QString& idField, const QMap<qint32, qint32>& moves, qint32 offset, bool withVno);
// The same for a table whose rows show their id as a number text in numberField as well: the text
// follows the id at both steps.
bool MoveRowsWithNumberText(qint32 table, const QString& numberField, const QMap<qint32, qint32>& moves, qint32 offset);
// A new order of a table whose ids run 1, 2, ... (order[old id] = new id; index 0 unused): entries
// that keep their id are set to 0 and those of 0 and below are not moved; in one transaction, move
// takes the rows through old id + offset (the next ten thousand above count) to their new ids, then
// every mark is cleared. The moves made (old id -> new id) with their offset; none when nothing
// moves, the table is empty, the transaction cannot open or the change rolled back (after its message).
QMap<qint32, qint32> ApplyNewOrder(qint32 table, QVector<qint32>& order, qint32 count, qint32& offset,
                                   const std::function<bool(const QMap<qint32, qint32>&, qint32)>& move);
// Clears every mark (flags1) of a table; false when that failed. wholeRows: the rows are read whole
// and a table that cannot be opened fails as MoveRows does.
bool ClearMarks(qint32 table, bool wholeRows = false);

// Copies source into folder under a private name, sets the current file aside in staging, puts the
// copy under the source's name (a taken name gets the first free numbered one) with the source's
// modification time. The stored path, or "" after a failure, which leaves no copy and puts nothing
// back (the caller restores the staging after its rollback).
QString PlaceFile(const QString& source, const QString& folder, const QString& current, ItemFiles::Staging& staging);
// Opens the transaction and places the file: its path, or "" after the message, with the transaction
// rolled back and the staging restored.
QString BeginFileRegistration(const QString& source, const QString& folder, const QString& current,
                              ItemFiles::Staging& staging);
// Commits when done; otherwise shows the error, rolls back, removes the placed file and puts the
// current one back. True when committed (the set-aside file then goes to the trash).
bool EndFileRegistration(bool done, const QString& target, ItemFiles::Staging& staging);

// One file of a list registration: copies an existing source into folder under its own name, or the
// first free numbered one when that is taken (nothing existing is overwritten), through a private
// name; keepTime: the copy keeps the source's modification time. The copy's path, or "" when the
// source is missing, the folder cannot be made, no name is free or the copy failed (nothing is left).
QString CopyUnderFreeName(const QString& source, const QString& folder, bool keepTime);
// The value of field in the last row of rs (an open recordset, moved there); 0 when it has no rows.
qint32 LastValue(dao::Recordset& rs, const QString& field);

// Closes the gap that deleted rows left in the ids of table: the rows from id `from` on take the
// next ids in turn, and moves gets old -> new id of each row whose id changed. With setNumber every
// row from there is rewritten and takes its new id as its number too (setNumber writes it); without,
// only the rows that move are touched. False when a step failed.
bool CloseIdGap(qint32 table, qint32 from, QMap<qint32, qint32>& moves,
                const std::function<bool(dao::Recordset&, qint32)>& setNumber = {});
// Numbers the rows of table whose ownerField is owner 1, 2, ... in their present order (vno); numbers,
// when given, gets id -> new number. False when a step failed.
bool RenumberOwnRows(qint32 table, const QString& ownerField, qint32 owner, QMap<qint32, qint32>* numbers = nullptr);

// Saves what a file-information dialog edited into the row id of table (the fields in their order),
// with the database watch off and the edit open around its own transaction; after a failure shows
// the error (3021 when there is none) and rolls back. True when committed.
bool SaveRowFields(qint32 table, qint32 id, const QList<QPair<QString, QVariant>>& fields);

// A list row's file looked at once: one stat, links followed, answers existence (a file, not a
// folder, as basFileExist::FileExists), size and last change; the name alone gives the type.
struct RowFile {
    explicit RowFile(const QString& path);
    // The same with what ItemFiles::StoredPath saw of path's entry (looked at anew when it saw nothing).
    RowFile(const QString& path, const ItemFiles::EntryLook& look);
    // The stored file name in folder (ItemFiles::StoredPath), looked at once.
    static RowFile Stored(const QString& folder, const QString& name);
    QString path;    // as given ("" for an unsound stored name)
    QFileInfo file;  // asked for its name only
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedMs = 0;  // since the epoch, UTC
};
// The file columns of a list row, by column key: "FileSize", "FileType" and "Date".
enum class FileColumn {
    None,
    Size,
    Type,
    Date
};
FileColumn FileColumnOf(const QString& key);
// The text of a file column of a list row; false for another column.
bool FileColumnText(const QString& key, const RowFile& row, QString& value);
bool FileColumnText(FileColumn column, const RowFile& row, QString& value);
// A column of a list as a fill reads it, resolved once for all the fill's rows: its key, its file
// column, and the index of the field its key names in the recordset the rows come from (-1 when
// not resolved, or the recordset has no such field: the field is then looked up by name).
struct ListColumn {
    QString key;
    FileColumn file = FileColumn::None;
    int field = -1;
};
// The columns with their fields in rs; without rs, with the fields left to look up by name (for a
// single row).
QVector<ListColumn> ListColumns(const ListView* list, const dao::Recordset& rs);
QVector<ListColumn> ListColumns(const ListView* list);
// The column of the field name of rs alone (no file column).
ListColumn FieldColumn(const dao::Recordset& rs, const QString& name);
// The value and the text of the field of column in the current row of rs (an unknown field reads
// empty and leaves its error pending, as a look-up by name does).
QVariant FieldValue(const dao::Recordset& rs, const ListColumn& column);
QString FieldText(const dao::Recordset& rs, const ListColumn& column);
// prefix followed by id, as a list row's key: made in one piece, for fills of many rows.
QString RowKey(QLatin1StringView prefix, qint64 id);
// The texts of the field of column in every row of rs from the current one on; rs is left on its
// first row.
QStringList FieldTexts(dao::Recordset& rs, const ListColumn& column);
// The stored file names of the field fileField in every row of rs, handed to scope to be looked at
// ahead while the caller goes on (the rows then ask for them in this order); rs is left on its first row.
QStringList LookAheadAtFiles(ItemFiles::FolderScope& scope, dao::Recordset& rs, const QString& fileField);
// Adds the list row of an item's file under key with the icon of its file type ("UNKNOWN" for a
// missing file or a type without icon); nullptr when the row could not be added.
ListItem* AddFileListItem(ListView* list, const QString& key, const RowFile& file);
// Fills the tag (the path of an existing file, else "") and the columns of a file's list row: a column
// ownColumn answers for first, then the file columns, else the field of rs named by the column key.
void FillFileListRow(ListItem* item, ListView* list, const dao::Recordset& rs, const RowFile& file,
                     const std::function<bool(const QString& key, QString& value)>& ownColumn = {});
// The same with the list's columns resolved once for a whole fill (ListColumns of the fill's recordset).
void FillFileListRow(ListItem* item, const QVector<ListColumn>& columns, const dao::Recordset& rs, const RowFile& file,
                     const std::function<bool(const QString& key, QString& value)>& ownColumn = {});
// Selects a row just added, alone, and scrolls to it.
void SelectNewListItem(ListView* list, ListItem* item);
// The moves of a new order (order[old id] = new id; index 0 unused); entries that keep their id
// are set to 0.
QMap<qint32, qint32> OrderMoves(QVector<qint32>& order);
// Re-keys the rows of moved items (key = keyPrefix + id) through old id + offset, so no key is held
// twice; the rows found, by their new id.
QMap<qint32, ListItem*> RekeyListItems(ListView* list, const QString& keyPrefix, const QMap<qint32, qint32>& moves,
                                       qint32 offset);

}  // namespace DvD20::ItemSteps
