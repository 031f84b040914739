#pragma once
// Small fixtures shared by the database layer's tests.
#include "platform/dao/Dao.h"
#include "platform/base/ErrObject.h"
#include "tests/support/TestSupport.h"

namespace DaoTest {

// A new database file in the test's folder, opened in ws.
inline dao::Database NewDatabase(dao::Workspace ws, const QString& name = QStringLiteral("test.dt")) {
    return ws.CreateDatabase(DvTest::TempDir() + QLatin1Char('/') + name);
}

// tItem: ItemID Long primary key, Title Text(10) required, Note Memo (zero length allowed),
// Seq Long default 0, Flag Boolean, Price Double, Stamp Date.
inline bool CreateItemTable(dao::Database& db, const QString& name = QStringLiteral("tItem")) {
    dao::TableDef td = db.CreateTableDef(name);
    dao::Field id = td.CreateField("ItemID", dao::dbLong);
    td.Fields().Append(id);
    dao::Field title = td.CreateField("Title", dao::dbText, 10);
    title.SetRequired(true);
    td.Fields().Append(title);
    dao::Field note = td.CreateField("Note", dao::dbMemo);
    note.SetAllowZeroLength(true);
    td.Fields().Append(note);
    dao::Field seq = td.CreateField("Seq", dao::dbLong);
    seq.SetDefaultValue("0");
    td.Fields().Append(seq);
    td.Fields().Append(td.CreateField("Flag", dao::dbBoolean));
    td.Fields().Append(td.CreateField("Price", dao::dbDouble));
    td.Fields().Append(td.CreateField("Stamp", dao::dbDate));
    dao::Index pk = td.CreateIndex("PrimaryKey");
    pk.SetPrimary(true);
    pk.Fields().Append(pk.CreateField("ItemID"));
    td.Indexes().Append(pk);
    return db.TableDefs().Append(td);
}

inline long Count(dao::Database& db, const QString& table) {
    return db.ScalarValue(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

}  // namespace DaoTest
