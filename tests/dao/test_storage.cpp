// What is stored stays as stored: row identities and Counter numbers never come back, text columns
// carry the layer's own collation, definitions are refused beside another workspace's level, errors
// say what happened.
#include "tests/dao/DaoTestUtil.h"

#include <QDir>
#include <algorithm>
#include <cstring>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace DaoTest;

namespace {

// Reads one field from the first row to Eof through the recordset passed in, so it shows what an
// already open recordset reports, not what a new query would. An empty recordset gives an empty
// list, and the recordset is left at Eof.
QStringList Walk(dao::Recordset& rs, const QString& field) {
    QStringList seen;
    if (!rs.MoveFirst())
        return seen;
    for (; !rs.Eof(); rs.MoveNext())
        seen << rs.Value(field).toString();
    return seen;
}

}  // namespace

// SQLite by itself gives a new row the highest rowid plus one, so after the last row is deleted
// its number would return. A recordset that remembers rows by that number would then show a
// stranger in the deleted row's place.
TEST(DaoStorage, RowIdentitiesAreNeverHandedOutAgain) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = NewDatabase(ws);
    ASSERT_TRUE(CreateItemTable(db));
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (?, ?)", {i, QStringLiteral("r%1").arg(i)}));

    // Deleting the last row and adding one through the same recordset: the walk sees it once.
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM tItem ORDER BY ItemID");
    ASSERT_TRUE(rs.MoveLast());
    ASSERT_TRUE(rs.Delete());
    ASSERT_TRUE(rs.AddNew());
    rs.SetValue("ItemID", 4);
    rs.SetValue("Title", "r4");
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(Walk(rs, "Title"), QStringList({"r1", "r2", "r4"}));

    // A row deleted and one inserted by SQL: an open recordset does not show the new row in the
    // deleted one's place.
    dao::Recordset open = db.OpenRecordset("SELECT * FROM tItem ORDER BY ItemID");
    ASSERT_TRUE(db.Execute("DELETE FROM tItem WHERE ItemID = 4"));
    ASSERT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title, Flag) VALUES (5, 'sql', 1)"));
    EXPECT_EQ(Walk(open, "Title"), QStringList({"r1", "r2"}));
    // The triggers that follow an insert still find the row that moved (True stored as -1).
    EXPECT_EQ(db.ScalarValue("SELECT Flag FROM tItem WHERE ItemID = 5").toInt(), -1);
}

// A long run of new rows in one level (past the rows after which they go in with the triggers off),
// broken by an SQL delete of its last row: the rows after it get identities above it, and each row
// added is where the recordset says it is.
TEST(DaoStorage, LongRunsOfNewRowsNeverReuseAnIdentity) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = NewDatabase(ws);
    ASSERT_TRUE(db.Execute("CREATE TABLE tWord (WordID COUNTER, Word TEXT(20), CONSTRAINT pk PRIMARY KEY (WordID))"));
    dao::Recordset rs = db.OpenRecordset("tWord", {}, dao::dbOpenDynaset, dao::dbAppendOnly);
    QList<qint64> added;
    // Each word carries the current length of the list, so added[i] should always belong to the
    // word w followed by i. The identity comes from LastModified after a successful Update; the
    // first failing step ends the run.
    auto addRows = [&](int count) {
        for (int i = 0; i < count; ++i) {
            if (!rs.AddNew() || !rs.SetValue("Word", QStringLiteral("w%1").arg(added.size())) || !rs.Update())
                return false;
            added << rs.LastModified();
        }
        return true;
    };
    // Both runs and the delete between them share one level, so the second run meets whatever
    // state the first one built up.
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(addRows(40)) << Err::Description().toStdString();
    // Taking the last identity off the list leaves 39, so the second run starts again at w39 and
    // index and word stay in step. added[39] is then the first row after the delete and must lie
    // above the deleted identity.
    const qint64 last = added.takeLast();
    ASSERT_TRUE(db.Execute("DELETE FROM tWord WHERE rowid = ?", {last}));
    ASSERT_TRUE(addRows(40)) << Err::Description().toStdString();
    ASSERT_TRUE(ws.CommitTrans());
    EXPECT_GT(added[39], last);
    // Looks up each remembered identity by rowid. A LastModified that named the wrong row would
    // return another word here. The total is 39 + 40 = 79.
    for (int i = 0; i < added.size(); ++i)
        EXPECT_EQ(db.ScalarValue("SELECT Word FROM tWord WHERE rowid = ?", {added[i]}).toString(),
                  QStringLiteral("w%1").arg(i));
    EXPECT_EQ(Count(db, "tWord"), 79);

    // A run of rows with nothing set on a table without a Counter: each row of its defaults.
    ASSERT_TRUE(db.Execute("CREATE TABLE tPlain (a LONG, b TEXT(5))"));
    // Update follows AddNew with no SetValue between them. Each of the 40 rows must still be
    // inserted, with Null in both columns as neither has a default.
    dao::Recordset plain = db.OpenRecordset("tPlain", {}, dao::dbOpenDynaset, dao::dbAppendOnly);
    ASSERT_TRUE(ws.BeginTrans());
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(plain.AddNew() && plain.Update()) << i << " " << Err::Description().toStdString();
    ASSERT_TRUE(ws.CommitTrans());
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM tPlain WHERE a IS NULL AND b IS NULL").toInt(), 40);
}

// Two additions are pending at once and SQL inserts a third row before either is saved. If the
// number shown by AddNew were only a forecast, these rows would claim the same one and an Update
// would fail on the primary key.
TEST(DaoStorage, CounterShownByAddNewIsTakenAtOnce) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = NewDatabase(ws);
    ASSERT_TRUE(db.Execute("CREATE TABLE tWord (WordID COUNTER, Word TEXT(20), CONSTRAINT pk PRIMARY KEY (WordID))"));
    dao::Recordset one = db.OpenRecordset("tWord");
    dao::Recordset two = db.OpenRecordset("tWord");
    ASSERT_TRUE(one.AddNew());
    ASSERT_TRUE(two.AddNew());
    EXPECT_NE(one.Value("WordID").toInt(), two.Value("WordID").toInt());
    ASSERT_TRUE(db.Execute("INSERT INTO tWord (Word) VALUES ('sql')"));
    one.SetValue("Word", "one");
    two.SetValue("Word", "two");
    EXPECT_TRUE(one.Update()) << Err::Description().toStdString();
    EXPECT_TRUE(two.Update()) << Err::Description().toStdString();
    EXPECT_EQ(db.ScalarValue("SELECT count(DISTINCT WordID) FROM tWord").toInt(), 3);
}

// Jet type names in SQL must arrive as the matching field types. TEXT without a length means 255
// characters, and NOT NULL reads back as Required.
TEST(DaoStorage, TextColumnsUseTheLayersCollationAndJetDdlTypes) {
    const QString path = DvTest::TempDir() + "/coll.dt";
    {
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database db = ws.CreateDatabase(path);
        ASSERT_TRUE(db.Execute("CREATE TABLE t (a TEXT(5), b TEXT, c MEMO, d VARCHAR(3) NOT NULL, n COUNTER)"));
        dao::TableDef td = db.TableDefs()["t"];
        EXPECT_EQ(td.Fields()["a"].Type(), dao::dbText);
        EXPECT_EQ(td.Fields()["a"].Size(), 5);
        EXPECT_EQ(td.Fields()["b"].Type(), dao::dbText);
        EXPECT_EQ(td.Fields()["b"].Size(), 255);
        EXPECT_EQ(td.Fields()["c"].Type(), dao::dbMemo);
        EXPECT_TRUE(td.Fields()["d"].Required());
        EXPECT_EQ(td.Fields()["n"].Attributes(), 17);
        EXPECT_FALSE(db.Execute("INSERT INTO t (a, d) VALUES ('abcdef', 'x')"));
        EXPECT_EQ(Err::Number(), dao::errFieldTooSmall);
        // The full-width text is stored and found by 'ab', so the column compares by the layer's
        // rules although the statement named no collation.
        ASSERT_TRUE(db.Execute("INSERT INTO t (a, d) VALUES ('ＡＢ', 'x')"));
        EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM t WHERE a = 'ab'").toInt(), 1);
        // The insert refused above did not use up a Counter number: the first stored row has 1.
        EXPECT_EQ(db.ScalarValue("SELECT n FROM t").toInt(), 1);
        // The index makes the difference for the stock connection below. Adding an index entry
        // needs the column's collation, which that connection has not registered, while SELECT *
        // compares no text.
        ASSERT_TRUE(db.Execute("CREATE INDEX t_a ON t (a)"));
    }
    // A stock SQLite connection reads the file but refuses to write the layer's indexes.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "SELECT * FROM t", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_NE(sqlite3_exec(raw, "INSERT INTO t (a, d) VALUES ('b', 'y')", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}

// The size check of a text column counts characters (U+0000 too) and refuses what the earlier form
// of the check refused, with the same error: a table of each form meets the same values.
TEST(DaoStorage, TextSizeCheckRefusesWhatTheEarlierFormRefused) {
    const QString path = DvTest::TempDir() + "/size.dt";
    {
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database db = ws.CreateDatabase(path);
        ASSERT_TRUE(db.Execute("CREATE TABLE tNew (a TEXT(5))"));
    }
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        // SQLite will not create a column with a collation it does not know, so one is registered
        // under the layer's name. Plain byte order is enough, as the table made on this connection
        // stays empty while it is open.
        sqlite3_create_collation(raw, "DVJET", SQLITE_UTF8, nullptr,
                                 [](void*, int n1, const void* a, int n2, const void* b) {
                                     const int c = memcmp(a, b, size_t(std::min(n1, n2)));
                                     return c ? c : n1 - n2;
                                 });
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(raw, "SELECT sql FROM sqlite_master WHERE name = 'tNew'", -1, &read, nullptr);
        ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
        QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)));
        sqlite3_finalize(read);
        // This alternative lets a text of at most five bytes pass straight away. That agrees with
        // counting characters, since a UTF-8 character takes at least one byte: abcde passes here,
        // while ＡＢＣＤＥ with fifteen bytes needs the rest of the check.
        const QString byteCount = QStringLiteral("length(CAST(\"a\" AS BLOB)) <= 5 OR ");
        // If the definition no longer held this exact text, the removal would do nothing and the
        // two tables would be compared with themselves, so the test stops here.
        ASSERT_TRUE(sql.contains(byteCount)) << sql.toStdString();
        sql.remove(byteCount).replace(QStringLiteral("\"tNew\""), QStringLiteral("\"tOld\""));
        ASSERT_EQ(sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql.toStdString();
        sqlite3_close(raw);
    }
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    ASSERT_TRUE(db);
    const QString nul(QChar(0));
    // AsBefore demands only that both tables answer alike, without saying which answer is right.
    enum Outcome {
        Stored,
        Refused,
        AsBefore
    };
    // The values sit on both sides of the limit of five. Numbers count by their text, so 12345
    // fits and 123456 does not; Null and a null string are stored; byte arrays are refused at any
    // length.
    const struct {
        QVariant value;
        Outcome outcome;
    } cases[] = {
        {QStringLiteral("abcde"), Stored},
        {QStringLiteral("abcdef"), Refused},
        {QStringLiteral("ＡＢＣＤＥ"), Stored},  // five characters in fifteen bytes
        {QStringLiteral("ＡＢＣＤＥＦ"), Refused},
        {QStringLiteral("ab") + nul + QStringLiteral("cd"), Stored},
        // (The check sees a text only up to its first U+0000; SetValue counts every character.)
        {QStringLiteral("ab") + nul + QStringLiteral("cde"), AsBefore},
        {QString(6, QChar(0)), AsBefore},
        {QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), Stored},  // two characters outside the BMP
        {12345, Stored},
        {123456, Refused},
        {1.5, Stored},
        {QByteArray("abcdefgh"), Refused},  // (refused as a blob first)
        {QByteArray("ab"), Refused},
        {QVariant(), Stored},
        {QString(), Stored},
    };
    for (const auto& c : cases) {
        bool stored[2];
        long numbers[2];
        // Pass 0 writes to tNew and pass 1 to tOld. A stored value records error number 0, so
        // comparing the numbers compares the errors of refusals and treats two successes as equal.
        for (int i = 0; i < 2; ++i) {
            Err::Clear();
            stored[i] = db.Execute(QStringLiteral("INSERT INTO %1 (a) VALUES (?)").arg(i ? "tOld" : "tNew"), {c.value});
            numbers[i] = stored[i] ? 0 : Err::Number();
        }
        const std::string shown = c.value.toString().toStdString();
        if (c.outcome != AsBefore) {
            EXPECT_EQ(stored[0], c.outcome == Stored) << shown;
        }
        EXPECT_EQ(stored[0], stored[1]) << shown;
        EXPECT_EQ(numbers[0], numbers[1]) << shown;
    }
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM tNew").toInt(), db.ScalarValue("SELECT count(*) FROM tOld").toInt());
}

// The old file is written through plain SQLite, without the layer. Opening it must move tables and
// indexes to the layer's collation, raise the version to 2 and keep the rows.
TEST(DaoStorage, FilesOfTheEarlierLayoutAreUpgradedOnOpen) {
    // A file as the layer wrote it before: text under NOCASE, version 1.
    const QString path = DvTest::TempDir() + "/old.dt";
    sqlite3* raw = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "PRAGMA user_version=1;"
                           "CREATE TABLE tName (ID LONG, Name VARCHAR(10) COLLATE NOCASE CONSTRAINT \"dv_ty_Name\" "
                           "CHECK (typeof(Name) <> 'blob'));"
                           "CREATE UNIQUE INDEX \"tName.Name\" ON tName (Name);"
                           "INSERT INTO tName VALUES (1, 'あいう'), (2, 'abc');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    ASSERT_TRUE(db) << Err::Description().toStdString();
    EXPECT_EQ(db.ScalarValue("PRAGMA user_version").toInt(), 2);
    EXPECT_TRUE(db.ScalarValue("SELECT sql FROM sqlite_master WHERE name = 'tName'").toString().contains("DVJET"));
    // Joins the definitions of all tables and indexes, so a NOCASE left in any of them would be
    // found.
    EXPECT_FALSE(db.ScalarValue("SELECT group_concat(sql) FROM sqlite_master").toString().contains("NOCASE"));
    // SQLite's NOCASE folds ASCII letters only. Finding あいう by アイウ therefore needs the new
    // collation in effect, not just its name in the definition.
    EXPECT_EQ(db.ScalarValue("SELECT ID FROM tName WHERE Name = 'アイウ'").toInt(), 1);
    EXPECT_FALSE(db.Execute("INSERT INTO tName VALUES (3, 'ABC')"));  // the unique index folds case
    EXPECT_EQ(Err::Number(), dao::errDuplicateKey);
    // integrity_check compares each index with its table, which covers the unique index after its
    // change of collation.
    EXPECT_EQ(db.ScalarValue("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

// The first workspace only opens a level and writes nothing. A definition from the second is still
// refused as locked, through TableDefs and through SQL alike.
TEST(DaoStorage, DefinitionsBesideAnotherWorkspacesLevelAreRefused) {
    dao::Workspace first = dao::DBEngine::CreateWorkspace();
    dao::Database a = NewDatabase(first);
    ASSERT_TRUE(CreateItemTable(a));
    dao::Workspace second = dao::DBEngine::CreateWorkspace();
    dao::Database b = second.OpenDatabase(a.Name());
    ASSERT_TRUE(first.BeginTrans());
    dao::TableDef td = b.CreateTableDef("tOther");
    td.Fields().Append(td.CreateField("x", dao::dbLong));
    EXPECT_FALSE(b.TableDefs().Append(td));
    EXPECT_EQ(Err::Number(), dao::errLocked);
    EXPECT_FALSE(b.Execute("CREATE TABLE tOther2 (x LONG)"));
    EXPECT_EQ(Err::Number(), dao::errLocked);
    ASSERT_TRUE(first.Rollback());
    // The same TableDef object is appended again. The earlier refusal must therefore have left it
    // usable, with its field.
    EXPECT_TRUE(b.TableDefs().Append(td));
}

// A semicolon also separates the parts of a connect string. Splitting at each one would cut
// DATABASE= off after "/a", so the folder name is chosen to catch that.
TEST(DaoStorage, PathsWithSemicolonsOpen) {
    const QString folder = DvTest::TempDir() + "/a;b";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/x.dt";
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    ASSERT_TRUE(ws.CreateDatabase(path));
    ws.Close();
    dao::Workspace again = dao::DBEngine::CreateWorkspace();
    dao::Database db = again.OpenDatabase(path, false, false, "MS Access;DATABASE=" + path + ";pwd=");
    EXPECT_TRUE(db) << Err::Description().toStdString();
}

// Two kinds of failure must keep their own message: a syntax error carries SQLite's wording, and a
// damaged page gives errDamaged with the file's name.
TEST(DaoStorage, DamagedPagesAndSqliteMessagesAreReportedAsTheyAre) {
    const QString path = DvTest::TempDir() + "/damaged.dt";
    {
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database db = ws.CreateDatabase(path);
        ASSERT_TRUE(db.Execute("CREATE TABLE t (x LONG, s MEMO)"));
        ws.BeginTrans();
        // 2000 rows of 100 characters make at least 200000 bytes of text, so the table reaches
        // well past the place overwritten below.
        for (int i = 0; i < 2000; ++i)
            db.Execute("INSERT INTO t VALUES (?, ?)", {i, QString(100, QLatin1Char('x'))});
        ws.CommitTrans();
        EXPECT_FALSE(db.Execute("SELECT * FROM t |"));
        EXPECT_TRUE(Err::Description().contains("near \"|\": syntax error")) << Err::Description().toStdString();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The write starts at 4096 * 20 = 81920 bytes and covers 4096 more. The start of the file
    // stays intact, so the open below still succeeds and the damage is met only while reading.
    f.seek(4096 * 20);
    f.write(QByteArray(4096, '\x5a'));
    f.close();
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    ASSERT_TRUE(db);
    // Summing the lengths makes SQLite read each row, so the query cannot miss the damaged part.
    // The error must surface from OpenRecordset itself.
    EXPECT_FALSE(db.OpenRecordset("SELECT sum(length(s)) FROM t"));
    EXPECT_EQ(Err::Number(), dao::errDamaged);
    EXPECT_TRUE(Err::Description().contains("damaged.dt")) << Err::Description().toStdString();
}
