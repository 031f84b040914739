#pragma once
// Constants of the database layer, with the numbers DAO callers know, and the small value types
// every other header of the layer shares.
#include <QVariant>
#include <QVariantList>

namespace dao {

// Field types (Field::Type, CreateField).
enum DataType : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};

// Field attributes (bit set). A Counter is dbLong with dbFixedField | dbAutoIncrField (17).
enum FieldAttribute : int {
    dbFixedField = 1,
    dbVariableField = 2,
    dbAutoIncrField = 16,
    dbUpdatableField = 32,
};

// Recordset types (OpenRecordset). Table and dynaset recordsets over one table are updatable;
// snapshots and forward-only recordsets are read-only copies taken at open.
enum RecordsetType : int {
    dbOpenTable = 1,
    dbOpenDynaset = 2,
    dbOpenSnapshot = 4,
    dbOpenForwardOnly = 8,
};

// Options of OpenRecordset and Execute (bit set).
enum RecordsetOption : int {
    dbDenyWrite = 1,
    dbReadOnly = 4,
    dbAppendOnly = 8,
    dbInconsistent = 16,
    dbConsistent = 32,
    dbFailOnError = 128,
    dbSeeChanges = 512,
};

// Recordset::EditMode.
enum EditModeValue : int {
    dbEditNone = 0,
    dbEditInProgress = 1,
    dbEditAdd = 2,
};

// A row's place in a recordset; valid only for the recordset that gave it.
using Bookmark = qint64;

// Values bound to the "?" (or "?NNN", ":name" in order of first appearance) parameters of a
// statement, in order. QVariant() is Null; QString text (U+0000 allowed), int/qlonglong, double,
// bool (stored as -1/0), QDate/QDateTime (stored as "yyyy-MM-dd hh:mm:ss"), QByteArray (binary).
using Params = QVariantList;

// True for Null (an invalid or null QVariant). An empty text is not Null.
inline bool IsNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

// How a commit ended (Workspace::LastCommitOutcome), and what a file read afresh says of one.
// Unknown: the engine failed at or after the commit's point of no return (a sync of the disc after
// it, as a network share or a removable disc reports a quota or a write error): the files may hold
// the level's changes or not, and only reading them tells.
enum class CommitOutcome {
    Committed,
    NotCommitted,
    Unknown
};

// Jet's error numbers, as the layer reports them through the pending-error record (Err::Number).
enum ErrorNumber : long {
    errNoCurrentRecord = 3021,
    errDuplicateKey = 3022,
    errFileNotFound = 3024,
    errDiskFull = 3026,
    errReadOnly = 3027,
    errUpdateWithoutEdit = 3020,
    errNoTransaction = 3034,
    errDiskIo = 3043,
    errPathNotFound = 3044,
    errFileInUse = 3045,
    errCannotOpen = 3051,
    errTooFewParameters = 3061,
    errSyntaxInExpression = 3075,
    errTableNotFound = 3078,
    errInvalidArgument = 3001,
    errTableExists = 3010,
    errObjectExists = 3012,
    errFieldExists = 3191,
    errCannotUpdate = 3073,
    errFieldTooSmall = 3163,
    errInvalidOperation = 3219,
    errDatabaseExists = 3204,
    errItemNotFound = 3265,
    errFieldRequired = 3314,
    errZeroLength = 3315,
    errExclusiveByOther = 3356,
    errRecordDeleted = 3167,
    errLocked = 3218,
    errOverflow = 3349,
    errDamaged = 3049,
    errSyntaxInFrom = 3131,
    errUnrecognisedFormat = 3343,
    errObjectInvalid = 3420,
    errConversion = 3421,
    errTypeMismatch = 3464,
};

}  // namespace dao
