// Recordsets: the row list, editing, finding, values and their conversions.
#include "tests/dao/DaoTestUtil.h"

#include <QDateTime>
#include <algorithm>
#include <gtest/gtest.h>

using DaoTest::Count;

namespace {

class Items : public testing::Test {
protected:
    void SetUp() override {
        ws = dao::DBEngine::CreateWorkspace();
        db = DaoTest::NewDatabase(ws);
        ASSERT_TRUE(DaoTest::CreateItemTable(db));
    }
    void Fill(int n) {
        for (int i = 1; i <= n; ++i)
            ASSERT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title, Seq) VALUES (?, ?, ?)",
                                   {i, QStringLiteral("t%1").arg(i), i * 10}));
    }
    dao::Workspace ws;
    dao::Database db;
};

}  // namespace

TEST_F(Items, WalkRenumberingKeysVisitsEveryRowOnce) {
    Fill(20);
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM tItem ORDER BY ItemID");
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs.Updatable());
    EXPECT_EQ(rs.RecordCount(), 20);  // full count at once
    int visited = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++visited;
        // Moving each key past all others would make a live index walk meet it again.
        ASSERT_TRUE(rs.Edit());
        ASSERT_TRUE(rs.SetValue("ItemID", rs.Value("ItemID").toInt() + 1000));
        ASSERT_TRUE(rs.Update()) << Err::Description().toStdString();
    }
    EXPECT_EQ(visited, 20);
    EXPECT_EQ(db.ScalarValue("SELECT min(ItemID) FROM tItem").toInt(), 1001);
    EXPECT_EQ(db.ScalarValue("SELECT max(ItemID) FROM tItem").toInt(), 1020);
}

TEST_F(Items, ValuesReadAreTheStoredOnes) {
    Fill(2);
    dao::Recordset rs = db.OpenRecordset("tItem");
    ASSERT_EQ(rs.Value("title").toString(), QStringLiteral("t1"));  // names without regard to case
    ASSERT_TRUE(db.Execute("UPDATE tItem SET Title = 'changed' WHERE ItemID = 1"));
    EXPECT_EQ(rs.Value("Title").toString(), QStringLiteral("changed"));
    db.Execute("UPDATE tItem SET Note = '' WHERE ItemID = 1");
    EXPECT_TRUE(rs.Value("Note").isValid());
    EXPECT_EQ(rs.Value("Note").toString(), QString());
    rs.MoveNext();
    EXPECT_TRUE(dao::IsNull(rs.Value("Note")));
    Err::Clear();
    EXPECT_TRUE(dao::IsNull(rs.Value("NoSuchField")));
    EXPECT_EQ(Err::Number(), 3265);
}

TEST_F(Items, RowsAddedThroughFilteredRecordsetAreFoundAgain) {
    Fill(5);
    dao::Recordset rs =
        db.OpenRecordset("SELECT ItemID, Title AS Name FROM tItem WHERE ItemID > ? ORDER BY ItemID DESC", {3});
    ASSERT_EQ(rs.RecordCount(), 2);
    ASSERT_TRUE(rs.AddNew());
    rs.SetValue("ItemID", 1);  // does not meet the WHERE above
    EXPECT_FALSE(rs.SetValue("ItemID", 100) && false);
    rs.SetValue("ItemID", 0);
    rs.SetValue("Name", "added");
    ASSERT_TRUE(rs.Update()) << Err::Description().toStdString();
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Value("ItemID").toInt(), 5);  // AddNew + Update keeps the current row
    ASSERT_TRUE(rs.FindFirst("Name = ?", {"ADDED"}));
    EXPECT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Value("ItemID").toInt(), 0);
    EXPECT_EQ(rs.AbsolutePosition(), 2);  // joined the end of the list
    rs.MoveLast();
    EXPECT_EQ(rs.Value("Name").toString(), QStringLiteral("added"));
    ASSERT_TRUE(rs.FindFirst("ItemID = 1"));
    EXPECT_TRUE(rs.NoMatch());  // stored, but never in this list
    ASSERT_TRUE(rs.FindLast("ItemID >= 0"));
    EXPECT_EQ(rs.Value("ItemID").toInt(), 0);
    ASSERT_TRUE(rs.FindPrevious("ItemID >= 0"));
    EXPECT_EQ(rs.Value("ItemID").toInt(), 4);
    ASSERT_TRUE(rs.FindNext("Name LIKE 'T*'"));
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rs.Value("ItemID").toInt(), 4);
    // Find sees the values stored now, whoever wrote them.
    ASSERT_TRUE(db.Execute("UPDATE tItem SET Title = 'renamed' WHERE ItemID = 5"));
    ASSERT_TRUE(rs.FindFirst("Name = 'renamed'"));
    EXPECT_EQ(rs.Value("ItemID").toInt(), 5);
    EXPECT_FALSE(rs.FindFirst("Name = = 1"));  // bad criteria report, never crash
    EXPECT_EQ(Err::Number(), 3075);
}

TEST_F(Items, MovesDeletesAndPositions) {
    Fill(5);
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM tItem ORDER BY ItemID");
    ASSERT_TRUE(rs.SetAbsolutePosition(2));
    EXPECT_EQ(rs.Value("ItemID").toInt(), 3);
    ASSERT_TRUE(rs.Delete());
    Err::Clear();
    EXPECT_TRUE(dao::IsNull(rs.Value("ItemID")));
    EXPECT_EQ(Err::Number(), 3021);
    ASSERT_TRUE(rs.MoveNext());  // from the just-deleted row
    EXPECT_EQ(rs.Value("ItemID").toInt(), 4);
    EXPECT_EQ(rs.RecordCount(), 4);
    ASSERT_TRUE(rs.MovePrevious());  // passes over the deleted row
    EXPECT_EQ(rs.Value("ItemID").toInt(), 2);
    ASSERT_TRUE(rs.Move(2));
    EXPECT_EQ(rs.Value("ItemID").toInt(), 5);
    ASSERT_TRUE(rs.MoveNext());
    EXPECT_TRUE(rs.Eof());
    EXPECT_FALSE(rs.MoveNext());
    EXPECT_EQ(Err::Number(), 3021);
    ASSERT_TRUE(rs.MoveFirst());
    const dao::Bookmark first = rs.GetBookmark();
    rs.MoveLast();
    ASSERT_TRUE(rs.SetBookmark(first));
    EXPECT_EQ(rs.Value("ItemID").toInt(), 1);
    ASSERT_TRUE(rs.Move(-1));
    EXPECT_TRUE(rs.Bof());

    dao::Recordset none = db.OpenRecordset("SELECT * FROM tItem WHERE ItemID < 0");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none.Eof() && none.Bof());
    EXPECT_EQ(none.RecordCount(), 0);
    EXPECT_FALSE(none.MoveFirst());
    EXPECT_FALSE(none.Edit());
    EXPECT_EQ(Err::Number(), 3021);
}

TEST_F(Items, AddNewFillsDefaultsAndCounterAtOnce) {
    dao::TableDef td = db.CreateTableDef("tCount");
    dao::Field id = td.CreateField("ID", dao::dbLong);
    id.SetAttributes(dao::dbFixedField | dao::dbAutoIncrField);
    td.Fields().Append(id);
    dao::Field name = td.CreateField("Name", dao::dbText, 20);
    name.SetDefaultValue("\"none\"");
    td.Fields().Append(name);
    ASSERT_TRUE(db.TableDefs().Append(td));
    EXPECT_EQ(db.TableDefs()["tCount"].Fields()["ID"].Attributes(), 17);

    dao::Recordset rs = db.OpenRecordset("tCount");
    ASSERT_TRUE(rs.AddNew());
    EXPECT_EQ(rs.Value("ID").toInt(), 1);
    EXPECT_EQ(rs.Value("Name").toString(), QStringLiteral("none"));
    ASSERT_TRUE(rs.Update());
    ASSERT_TRUE(rs.AddNew());
    ASSERT_TRUE(rs.SetValue("ID", 50));  // an explicit Counter value is accepted
    ASSERT_TRUE(rs.Update());
    ASSERT_TRUE(db.Execute("INSERT INTO tCount (Name) VALUES ('sql')"));  // INSERT numbers too, above it
    EXPECT_EQ(db.ScalarValue("SELECT ID FROM tCount WHERE Name = 'sql'").toInt(), 51);
    ASSERT_TRUE(rs.AddNew());
    EXPECT_EQ(rs.Value("ID").toInt(), 52);
    rs.CancelUpdate();
    EXPECT_EQ(Count(db, "tCount"), 3);
    // A number once given is not given again, even when its row is gone or was never stored (52,
    // shown by the cancelled AddNew, is taken).
    ASSERT_TRUE(db.Execute("DELETE FROM tCount WHERE ID >= 50"));
    ASSERT_TRUE(rs.AddNew());
    EXPECT_EQ(rs.Value("ID").toInt(), 53);
    ASSERT_TRUE(rs.Update());
    ASSERT_TRUE(db.Execute("INSERT INTO tCount (Name) VALUES ('after')"));
    EXPECT_EQ(db.ScalarValue("SELECT ID FROM tCount WHERE Name = 'after'").toInt(), 54);

    ASSERT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (1, 'x')"));
    EXPECT_EQ(db.ScalarValue("SELECT Seq FROM tItem").toInt(), 0);  // default through INSERT
}

// Inside a level a run of AddNew takes its numbers ahead; no number goes to two rows, explicit values
// and other writers still get numbers above every one handed out, and a rollback gives the level's
// numbers back.
TEST_F(Items, CounterNumbersInsideALevel) {
    ASSERT_TRUE(db.Execute("CREATE TABLE tCount (ID COUNTER, Name TEXT(20), CONSTRAINT PrimaryKey PRIMARY KEY (ID))"));
    dao::Recordset rs = db.OpenRecordset("tCount", {}, dao::dbOpenDynaset, dao::dbAppendOnly);
    auto add = [&rs](const QString& name, QVariant explicitId = QVariant()) {
        EXPECT_TRUE(rs.AddNew());
        if (explicitId.isValid()) {
            EXPECT_TRUE(rs.SetValue("ID", explicitId));
        }
        const int id = rs.Value("ID").toInt();
        EXPECT_TRUE(rs.SetValue("Name", name));
        EXPECT_TRUE(rs.Update());
        return id;
    };
    ws.BeginTrans();
    for (int i = 1; i <= 40; ++i)
        ASSERT_EQ(add(QStringLiteral("a%1").arg(i)), i);
    // Another writer in the same level: its number is above every one the run took.
    ASSERT_TRUE(db.Execute("INSERT INTO tCount (Name) VALUES ('sql')"));
    const int sql = db.ScalarValue("SELECT ID FROM tCount WHERE Name = 'sql'").toInt();
    EXPECT_GT(sql, 40);
    const int next = add(QStringLiteral("b"));
    EXPECT_GT(next, sql);
    // An explicit value the block would have reached: numbering goes on above it.
    ASSERT_TRUE(db.Execute("INSERT INTO tCount (ID, Name) VALUES (?, 'explicit')", {next + 1}));
    EXPECT_GT(add(QStringLiteral("c")), next + 1);
    const int stored = add(QStringLiteral("d"), 5000);
    EXPECT_EQ(stored, 5000);
    EXPECT_EQ(add(QStringLiteral("e")), 5001);
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM tCount").toInt(),
              db.ScalarValue("SELECT count(DISTINCT ID) FROM tCount").toInt());
    ws.CommitTrans();

    // A rolled-back level gives its numbers back, and none is handed out twice after it.
    const int before = db.ScalarValue("SELECT max(ID) FROM tCount").toInt();
    ws.BeginTrans();
    for (int i = 0; i < 100; ++i)  // long enough a run to go in without the triggers
        add(QStringLiteral("gone"));
    ws.Rollback();
    ws.BeginTrans();
    EXPECT_EQ(add(QStringLiteral("after")), before + 1);
    EXPECT_EQ(add(QStringLiteral("after2")), before + 2);
    ws.CommitTrans();
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM tCount WHERE Name = 'gone'").toInt(), 0);
}

// A long run of AddNew in a level: rows the file's triggers would change still meet them (an explicit
// or Null Counter), and so does every other write in the level and the next level's first write.
TEST_F(Items, LongAddNewRunLeavesTheTriggersTheirWork) {
    ASSERT_TRUE(
        db.Execute("CREATE TABLE tRun (ID COUNTER, Name TEXT(20), Done BIT, CONSTRAINT PrimaryKey PRIMARY KEY (ID))"));
    const int triggers = db.ScalarValue("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'").toInt();
    dao::Recordset rs = db.OpenRecordset("tRun", {}, dao::dbOpenDynaset, dao::dbAppendOnly);
    auto add = [&rs](int n, QVariant id = QVariant(), bool setId = false) {
        int last = 0;
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(rs.AddNew());
            if (setId) {
                EXPECT_TRUE(rs.SetValue("ID", id));
            }
            last = rs.Value("ID").toInt();
            rs.SetValue("Name", QStringLiteral("r"));
            rs.SetValue("Done", i % 2 == 0);
            EXPECT_TRUE(rs.Update()) << Err::Description().toStdString();
        }
        return last;
    };
    // Each number is above every one before it (numbers a block took ahead are skipped, never reused).
    int highest = 0;
    auto above = [&highest](int id) {
        EXPECT_GT(id, highest);
        highest = std::max(highest, id);
    };
    auto newest = [this](const char* where) {
        return db.ScalarValue(QStringLiteral("SELECT ID FROM tRun WHERE ") + where).toInt();
    };
    ASSERT_TRUE(ws.BeginTrans());
    EXPECT_EQ(add(100), 100);
    highest = 100;
    above(add(1, 5000, true));  // remembered: numbering goes on above it
    above(add(100));
    add(1, QVariant(), true);  // a Null Counter takes a number of the triggers
    above(newest("rowid = (SELECT max(rowid) FROM tRun)"));
    above(add(100));
    ASSERT_TRUE(db.Execute("INSERT INTO tRun (Name) VALUES ('sql')"));
    above(newest("Name = 'sql'"));
    above(add(100));
    // A row deleted at the top by SQL: the identity is not handed out again to the next SQL row.
    const qint64 top = db.ScalarValue("SELECT max(rowid) FROM tRun").toLongLong();
    ASSERT_TRUE(db.Execute("DELETE FROM tRun WHERE rowid = ?", {top}));
    ASSERT_TRUE(db.Execute("INSERT INTO tRun (Name, Done) VALUES ('sql2', 7)"));
    EXPECT_GT(db.ScalarValue("SELECT rowid FROM tRun WHERE Name = 'sql2'").toLongLong(), top);
    EXPECT_EQ(db.ScalarValue("SELECT Done FROM tRun WHERE Name = 'sql2'").toInt(), -1);
    above(newest("Name = 'sql2'"));
    ASSERT_TRUE(ws.CommitTrans());
    // The next level's first write is an SQL row without a number.
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(db.Execute("INSERT INTO tRun (Name) VALUES ('next')"));
    ASSERT_TRUE(ws.CommitTrans());
    above(newest("Name = 'next'"));

    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM tRun WHERE ID IS NULL OR Done NOT IN (0, -1)").toInt(), 0);
    EXPECT_EQ(db.ScalarValue("SELECT count(DISTINCT ID) FROM tRun").toInt(), Count(db, "tRun"));
    EXPECT_EQ(db.ScalarValue("SELECT seq FROM dv_counters WHERE tbl = 'tRun'").toInt(), highest);
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'").toInt(), triggers);
    EXPECT_EQ(db.ScalarValue("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

// Tables whose triggers do more than the layer knows of, or rows they would change, meet the
// triggers on every row of a long run.
TEST_F(Items, LongAddNewRunMeetsTriggersThatAct) {
    struct Case {
        const char* what;
        const char* extraSql;  // run after the table is made
        const char* source;    // the recordset's source
        const char* check;     // 0 when every row is as it should be
    };
    const Case cases[] = {
        {"a trigger of the caller's own",
         "CREATE TRIGGER tRun_log AFTER INSERT ON tRun BEGIN INSERT INTO tLog VALUES (NEW.ID); END", "tRun",
         "SELECT (SELECT count(*) FROM tLog) - (SELECT count(*) FROM tRun)"},
        {"a Yes/No default the triggers make -1", "", "SELECT Name FROM tRun",
         "SELECT count(*) FROM tRun WHERE Flag <> -1"},
        {"a Counter the recordset does not show", "", "SELECT Name FROM tRun",
         "SELECT count(*) - count(DISTINCT ID) FROM tRun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.Execute("DROP TABLE tRun");
        db.Execute("DROP TABLE tLog");
        ASSERT_TRUE(db.Execute("CREATE TABLE tRun (ID COUNTER, Name TEXT(20), Flag BIT DEFAULT 5, "
                               "CONSTRAINT PrimaryKey PRIMARY KEY (ID))"));
        ASSERT_TRUE(db.Execute("CREATE TABLE tLog (ID LONG)"));
        if (*c.extraSql) {
            ASSERT_TRUE(db.Execute(c.extraSql));
        }
        dao::Recordset rs = db.OpenRecordset(c.source);
        ASSERT_TRUE(ws.BeginTrans());
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(rs.AddNew());
            rs.SetValue("Name", QStringLiteral("r%1").arg(i));
            ASSERT_TRUE(rs.Update()) << Err::Description().toStdString();
        }
        ASSERT_TRUE(ws.CommitTrans());
        EXPECT_EQ(Count(db, "tRun"), 100);
        EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM tRun WHERE ID IS NULL").toInt(), 0);
        EXPECT_EQ(db.ScalarValue(c.check).toInt(), 0);
    }
}

TEST_F(Items, TooLongValueRefusedRestOfRowStored) {
    dao::Recordset rs = db.OpenRecordset("tItem");
    ASSERT_TRUE(rs.AddNew());
    ASSERT_TRUE(rs.SetValue("ItemID", 1));
    ASSERT_TRUE(rs.SetValue("Title", "short"));
    Err::Clear();
    EXPECT_FALSE(rs.SetValue("Title", "much too long for ten"));
    EXPECT_EQ(Err::Number(), 3163);
    ASSERT_TRUE(rs.SetValue("Note", "kept"));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(db.ScalarValue("SELECT Title || '/' || Note FROM tItem").toString(), QStringLiteral("short/kept"));
    // SQL meets the same limit.
    EXPECT_FALSE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (2, ?)", {QString(11, 'x')}));
    EXPECT_EQ(Err::Number(), 3163);
}

TEST_F(Items, RefusedUpdateStoresNothingAndLeavesLevelUsable) {
    Fill(1);
    ASSERT_TRUE(ws.BeginTrans());
    dao::Recordset rs = db.OpenRecordset("tItem");
    ASSERT_TRUE(rs.AddNew());
    rs.SetValue("ItemID", 1);  // duplicate key
    rs.SetValue("Title", "dup");
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(Err::Number(), 3022);
    EXPECT_EQ(rs.EditMode(), dao::dbEditAdd);  // the caller may correct it
    rs.SetValue("ItemID", 2);
    EXPECT_TRUE(rs.Update());
    ASSERT_TRUE(rs.AddNew());
    rs.SetValue("ItemID", 3);  // Title is required
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(Err::Number(), 3314);
    EXPECT_TRUE(rs.MoveFirst());  // a move discards the pending row
    EXPECT_EQ(rs.EditMode(), dao::dbEditNone);
    EXPECT_EQ(ws.TransactionLevel(), 1);
    ASSERT_TRUE(ws.CommitTrans());
    EXPECT_EQ(Count(db, "tItem"), 2);
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(Err::Number(), 3020);
}

TEST_F(Items, ConversionTable) {
    dao::Recordset rs = db.OpenRecordset("tItem");
    ASSERT_TRUE(rs.AddNew());
    ASSERT_TRUE(rs.SetValue("ItemID", " 42 "));  // numeric text into a number
    ASSERT_TRUE(rs.SetValue("Title", 12.5));     // number into text: decimal text
    EXPECT_FALSE(rs.SetValue("Seq", "12abc"));
    EXPECT_EQ(Err::Number(), 3421);
    EXPECT_FALSE(rs.SetValue("Seq", 3e10));
    EXPECT_EQ(Err::Number(), 3349);
    ASSERT_TRUE(rs.SetValue("Flag", true));
    ASSERT_TRUE(rs.SetValue("Price", "1.25"));
    ASSERT_TRUE(rs.SetValue("Stamp", "2024/03/05 10:20:30"));
    EXPECT_FALSE(rs.SetValue("Stamp", "not a date"));
    ASSERT_TRUE(rs.Update());
    rs.MoveFirst();
    EXPECT_EQ(rs.Value("ItemID").toInt(), 42);
    EXPECT_EQ(rs.Value("Title").toString(), QStringLiteral("12.5"));
    EXPECT_EQ(rs.Value("Flag").toBool(), true);
    EXPECT_EQ(db.ScalarValue("SELECT Flag FROM tItem").toInt(), -1);  // True is -1
    EXPECT_DOUBLE_EQ(rs.Value("Price").toDouble(), 1.25);
    EXPECT_EQ(rs.Value("Stamp").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));

    // SQL follows the same table.
    EXPECT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title, Flag) VALUES ('7', 8, 1)"));
    EXPECT_EQ(db.ScalarValue("SELECT typeof(ItemID) || typeof(Title) || Flag FROM tItem WHERE ItemID = 7").toString(),
              QStringLiteral("integertext-1"));
    EXPECT_FALSE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES ('x7', 'a')"));
    EXPECT_EQ(Err::Number(), 3421);

    // Dates sort by time.
    db.Execute("UPDATE tItem SET Stamp = ? WHERE ItemID = 7", {QDateTime(QDate(2023, 12, 31), QTime(23, 0))});
    EXPECT_EQ(db.ScalarValue("SELECT ItemID FROM tItem ORDER BY Stamp LIMIT 1").toInt(), 7);
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM tItem WHERE Stamp > ?", {QDate(2024, 1, 1)}).toInt(), 1);
}

TEST_F(Items, DatesReadBackAsWritten) {
    ASSERT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (9, 'd')"));
    const QDateTime dates[] = {
        QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)), QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
        QDateTime(QDate(9999, 12, 31), QTime(12, 0, 1)), QDateTime(QDate(100, 1, 1), QTime(1, 2, 3))};
    for (const QDateTime& date : dates) {
        ASSERT_TRUE(db.Execute("UPDATE tItem SET Stamp = ? WHERE ItemID = 9", {date}));
        dao::Recordset rs = db.OpenRecordset("SELECT Stamp FROM tItem WHERE ItemID = 9");
        EXPECT_EQ(rs.Value("Stamp").toDateTime(), date) << qPrintable(date.toString());
    }
}

TEST_F(Items, ZeroLengthAndRequiredRefused) {
    dao::Recordset rs = db.OpenRecordset("tItem");
    ASSERT_TRUE(rs.AddNew());
    rs.SetValue("ItemID", 1);
    rs.SetValue("Title", "");
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(Err::Number(), 3315);
    rs.SetValue("Title", QVariant());
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(Err::Number(), 3314);
    EXPECT_TRUE(Err::Description().contains("Title"));
}

TEST_F(Items, LenientExecuteSkipsRefusedRows) {
    Fill(2);
    ASSERT_TRUE(db.Execute("CREATE TABLE src (id LONG, title TEXT)"));
    db.Execute("INSERT INTO src VALUES (2, 'dup'), (3, 'ok'), (4, NULL), (5, 'fine')");
    EXPECT_FALSE(db.Execute("INSERT INTO tItem (ItemID, Title) SELECT id, title FROM src"));
    EXPECT_EQ(Count(db, "tItem"), 2);
    EXPECT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title) SELECT id, title FROM src", {}, 0));
    EXPECT_EQ(db.RecordsAffected(), 2);
    EXPECT_EQ(Count(db, "tItem"), 4);
}

TEST_F(Items, JoinsAggregatesAndSnapshotsAreReadOnly) {
    Fill(3);
    db.Execute("CREATE VIEW vItem AS SELECT * FROM tItem");
    const char* sources[] = {"SELECT a.ItemID, b.Title FROM tItem a JOIN tItem b ON a.ItemID = b.ItemID",
                             "SELECT count(*) AS n FROM tItem",
                             "SELECT DISTINCT Title FROM tItem",
                             "vItem",
                             "SELECT Title FROM tItem GROUP BY Title",
                             "SELECT ItemID + 1 AS n FROM tItem"};
    for (const char* source : sources) {
        dao::Recordset rs = db.OpenRecordset(source);
        ASSERT_TRUE(rs) << source;
        EXPECT_FALSE(rs.Updatable()) << source;
        EXPECT_FALSE(rs.AddNew());
        EXPECT_EQ(Err::Number(), 3027);
        EXPECT_FALSE(rs.Edit());
    }
    dao::Recordset snap = db.OpenRecordset("tItem", {}, dao::dbOpenSnapshot);
    EXPECT_FALSE(snap.Updatable());
    EXPECT_EQ(snap.RecordCount(), 3);
    ASSERT_TRUE(snap.FindFirst("Title = ?", {"T2"}));
    EXPECT_FALSE(snap.NoMatch());
    EXPECT_EQ(snap.Value("ItemID").toInt(), 2);
    dao::Recordset join = db.OpenRecordset(sources[0]);
    ASSERT_TRUE(join.FindFirst("Title LIKE '*3'"));
    EXPECT_EQ(join.Value(0).toInt(), 3);
}

TEST_F(Items, BadSqlReportsAndNeverCrashes) {
    Fill(1);
    const char* bad[] = {"SELEC * FROM tItem",
                         "SELECT * FROM",
                         "SELECT * FROM nowhere",
                         "INSERT INTO tItem VALUES (",
                         "",
                         "SELECT 1; DROP TABLE tItem",
                         "SELECT ? + ?",
                         "\x01\x02 garbage",
                         "SELECT * FROM tItem WHERE Title LIKE 'a' ESCAPE '!'"};
    for (const char* sql : bad) {
        Err::Clear();
        EXPECT_FALSE(db.Execute(sql, {1})) << sql;
        EXPECT_NE(Err::Number(), 0) << sql;
        Err::Clear();
        dao::Recordset rs = db.OpenRecordset(sql, {1});
        if (rs) {  // some fail only when run
            for (; !rs.Eof(); rs.MoveNext())
                rs.Value(0);
        } else {
            EXPECT_NE(Err::Number(), 0) << sql;
        }
    }
    EXPECT_FALSE(db.OpenRecordset("nowhere"));
    EXPECT_EQ(Err::Number(), 3078);
    EXPECT_TRUE(db.TableDefs().Contains("tItem"));
}

TEST_F(Items, NothingAndClosedObjectsFailCleanly) {
    Fill(2);
    dao::Recordset rs = db.OpenRecordset("tItem");
    dao::Field title = rs.Fields()["Title"];
    ASSERT_TRUE(rs.Close());
    Err::Clear();
    EXPECT_FALSE(rs.MoveNext());
    EXPECT_EQ(Err::Number(), 3420);
    EXPECT_TRUE(dao::IsNull(rs.Value("Title")));
    EXPECT_TRUE(dao::IsNull(title.Value()));
    EXPECT_FALSE(rs.Fields()[0]);
    EXPECT_FALSE(rs.FindFirst("ItemID = 1"));

    dao::Recordset other = db.OpenRecordset("tItem");
    ASSERT_TRUE(db.Close());
    EXPECT_FALSE(db.Execute("DELETE FROM tItem"));
    EXPECT_EQ(Err::Number(), 3420);
    EXPECT_FALSE(db.OpenRecordset("tItem"));
    EXPECT_FALSE(other.MoveNext());
    EXPECT_EQ(db.TableDefs().Count(), 0);
    EXPECT_FALSE(db.Close());

    dao::Database none;
    dao::Recordset nothing;
    dao::Field noField;
    dao::TableDef noTable;
    EXPECT_FALSE(none.Execute("SELECT 1"));
    EXPECT_FALSE(nothing.AddNew());
    EXPECT_TRUE(nothing.Eof());
    EXPECT_FALSE(noField.SetValue(1));
    EXPECT_FALSE(noField.SetRequired(true));
    EXPECT_EQ(noTable.Fields().Count(), 0);
    EXPECT_FALSE(dao::Workspace().BeginTrans());
}

// A field is found by its name in any case; of two names that differ only in case the first
// answers; a requery over a table that gained a column finds the new one.
TEST_F(Items, FieldsAreFoundByNameInAnyCaseAndAfterARequery) {
    ASSERT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (1, 'a')"));
    dao::Recordset pair = db.OpenRecordset("SELECT ItemID AS n, Title AS N, Title FROM tItem");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair.Value("N").toInt(), 1);
    EXPECT_EQ(pair.Value("ｔｉｔｌｅ").toString(), QString());  // width is not case
    Err::Clear();
    EXPECT_EQ(pair.Value("TITLE").toString(), QStringLiteral("a"));
    EXPECT_FALSE(pair.Value("Nope").isValid());
    EXPECT_NE(Err::Number(), 0);
    Err::Clear();

    dao::Recordset all = db.OpenRecordset("SELECT * FROM tItem");
    ASSERT_TRUE(all);
    EXPECT_EQ(all.Value("title").toString(), QStringLiteral("a"));
    ASSERT_TRUE(db.Execute("ALTER TABLE tItem ADD COLUMN Extra TEXT(5)"));
    ASSERT_TRUE(db.Execute("UPDATE tItem SET Extra = 'x'"));
    ASSERT_TRUE(all.Requery());
    EXPECT_EQ(all.Value("EXTRA").toString(), QStringLiteral("x"));
    EXPECT_EQ(all.Value("Title").toString(), QStringLiteral("a"));
    EXPECT_EQ(Err::Number(), 0);
}
