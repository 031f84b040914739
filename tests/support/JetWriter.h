#pragma once
// Writes small Jet 4 database files for the tests of the Jet reader, from the format notes that come
// with libmdb: an unencrypted header page, the catalog (MSysObjects) at page 2, and per table a
// definition page, data pages and usage maps; memos and long binaries inline, or on chained
// long-value pages when they are long. Besides, what Access leaves after edits: compressed text,
// deleted rows, rows moved to another page by an update, columns dropped after rows were written.
// Nothing more: no indexes, no Jet 3. The files exist only so that the tests never need an outside
// sample.
#include <QString>
#include <QVariant>
#include <vector>

namespace JetTest {

// Jet's column kinds, with the numbers the file stores.
enum ColumnKind : int {
    kBool = 0x01,
    kByte = 0x02,
    kInteger = 0x03,
    kLong = 0x04,
    kCurrency = 0x05,
    kSingle = 0x06,
    kDouble = 0x07,
    kDate = 0x08,
    kBinary = 0x09,
    kText = 0x0A,
    kOle = 0x0B,
    kMemo = 0x0C,
    kGuid = 0x0F,
    kDecimal = 0x10,
};

struct Column {
    QString name;
    int kind = kText;
    int size = 0;             // characters of a text, bytes of a binary; ignored for the other kinds
    bool autoNumber = false;  // a Long numbered by the engine (a Counter)
    int precision = 18;       // a decimal's digits and scale
    int scale = 0;
    bool compressed = false;  // a text or memo in Jet's compressed form wherever its characters allow
    bool dropped = false;     // dropped from the definition; the rows keep its place and value
};

// Row values by kind: Null as an invalid QVariant; bool; integers; double (a decimal is given as a
// double and stored scaled); QString (a text, memo or GUID "{...}"); QByteArray (binary, OLE);
// QDateTime (a date).
struct Table {
    QString name;
    std::vector<Column> columns;
    std::vector<QVariantList> rows;
    std::vector<int> movedRows{};    // rows (by index) whose data lies on a later page, a pointer in their place
    std::vector<int> deletedRows{};  // rows written and then marked deleted
};

// Writes the tables to path (replacing it); false with a reason in *error when a row or a map does
// not fit the simple layout this writer knows.
bool WriteJetFile(const QString& path, const std::vector<Table>& tables, QString* error = nullptr);

}  // namespace JetTest
