// Workspaces, opens and nested transactions.
#include "tests/dao/DaoTestUtil.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

using DaoTest::Count;

namespace {
dao::Database NewWithTable(dao::Workspace ws, const QString& name) {
    dao::Database db = DaoTest::NewDatabase(ws, name);
    db.Execute("CREATE TABLE t (v LONG)");
    return db;
}
}  // namespace

TEST(DaoTransactions, RollbackAcrossTwoDatabasesAndNesting) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database a = NewWithTable(ws, "a.dt");
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(a.Execute("INSERT INTO t VALUES (1)"));
    // Opened while a level is open: covered by it.
    dao::Database b = NewWithTable(ws, "b.dt");
    ASSERT_TRUE(b);
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(b.Execute("INSERT INTO t VALUES (2)"));
    ASSERT_TRUE(a.Execute("INSERT INTO t VALUES (3)"));
    ASSERT_TRUE(ws.CommitTrans());  // inner commit
    EXPECT_EQ(ws.TransactionLevel(), 1);
    EXPECT_EQ(Count(a, "t"), 2);
    ASSERT_TRUE(ws.Rollback());  // outer rollback undoes the inner commit too
    EXPECT_EQ(ws.TransactionLevel(), 0);
    EXPECT_EQ(Count(a, "t"), 0);
    EXPECT_EQ(Count(b, "t"), 0);

    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(a.Execute("INSERT INTO t VALUES (4)"));
    ASSERT_TRUE(ws.Rollback());
    ASSERT_TRUE(a.Execute("INSERT INTO t VALUES (5)"));
    ASSERT_TRUE(ws.CommitTrans());
    EXPECT_EQ(a.ScalarValue("SELECT group_concat(v) FROM t").toString(), QStringLiteral("5"));
}

// Levels end last in, first out on every file: a workspace that ended its level while another
// workspace's level sat inside it on the same file would end that one too, behind its back.
TEST(DaoTransactions, ALevelEndsOnlyAsTheInnermostOfItsFiles) {
    {
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        NewWithTable(ws, "nest.dt");
        ws.Close();
    }
    const QString path = DvTest::TempDir() + "/nest.dt";
    dao::Workspace a = dao::DBEngine::CreateWorkspace();
    dao::Workspace b = dao::DBEngine::CreateWorkspace();
    dao::Database da = a.OpenDatabase(path);
    dao::Database db = b.OpenDatabase(path);
    ASSERT_TRUE(a.BeginTrans());
    ASSERT_TRUE(b.BeginTrans());
    ASSERT_TRUE(b.CommitTrans());  // the inner level first: as it should be
    ASSERT_TRUE(a.CommitTrans());
    ASSERT_TRUE(a.BeginTrans());
    ASSERT_TRUE(b.BeginTrans());
    EXPECT_DEATH(a.CommitTrans(), "committed only as the innermost savepoint of its files");
    EXPECT_DEATH(a.Rollback(), "rolled back only as the innermost savepoint of its files");
    ASSERT_TRUE(b.Rollback());
    ASSERT_TRUE(a.Rollback());
}

TEST(DaoTransactions, CommitOrRollbackWithoutLevelFails) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    Err::Clear();
    EXPECT_FALSE(ws.CommitTrans());
    EXPECT_EQ(Err::Number(), 3034);
    EXPECT_FALSE(ws.Rollback());
    EXPECT_EQ(ws.TransactionLevel(), 0);
}

TEST(DaoTransactions, ClosingWorkspaceRollsBackAndReleasingHandleDoesNot) {
    const QString path = DvTest::TempDir() + "/c.dt";
    {
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database db = NewWithTable(ws, "c.dt");
        ASSERT_TRUE(ws.BeginTrans());
        db.Execute("INSERT INTO t VALUES (1)");
        dao::Workspace copy = ws;
        copy = dao::Workspace();  // releasing a handle is not closing
        EXPECT_EQ(ws.TransactionLevel(), 1);
        ASSERT_TRUE(ws.Close());
        EXPECT_TRUE(ws.IsNothing());
        EXPECT_FALSE(db);
    }
    dao::Workspace ws2 = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws2.OpenDatabase(path);
    ASSERT_TRUE(db);
    EXPECT_EQ(Count(db, "t"), 0);
}

TEST(DaoTransactions, RefusedStatementKeepsLevelUsable) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = DaoTest::NewDatabase(ws);
    ASSERT_TRUE(DaoTest::CreateItemTable(db)) << Err::Number() << Err::Description().toStdString();
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (1, 'a')"))
        << Err::Number() << Err::Description().toStdString();
    EXPECT_FALSE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (1, 'b')"));
    EXPECT_EQ(Err::Number(), 3022);
    EXPECT_FALSE(db.Execute("SELEC nonsense"));
    EXPECT_EQ(ws.TransactionLevel(), 1);
    ASSERT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (2, 'c')"));
    ASSERT_TRUE(ws.CommitTrans());
    EXPECT_EQ(Count(db, "tItem"), 2);
}

TEST(DaoTransactions, MasterReopenedWritableAndBackInsideOpenLevel) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    const QString masterPath = DvTest::TempDir() + "/master.dat";
    { dao::Database m = NewWithTable(ws, "master.dat"); }
    dao::Database task = NewWithTable(ws, "task.dt");
    dao::Database master = ws.OpenDatabase(masterPath, false, true);
    ASSERT_TRUE(master);
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(task.Execute("INSERT INTO t VALUES (1)"));
    EXPECT_FALSE(master.Execute("INSERT INTO t VALUES (9)"));
    EXPECT_EQ(Err::Number(), 3027);

    master.Close();
    master = ws.OpenDatabase(masterPath, false, false);
    ASSERT_TRUE(master);
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(master.Execute("INSERT INTO t VALUES (7)"));
    ASSERT_TRUE(ws.CommitTrans());
    master.Close();
    master = ws.OpenDatabase(masterPath, false, true);
    ASSERT_TRUE(master);
    EXPECT_TRUE(master.ReadOnly());
    EXPECT_EQ(Count(master, "t"), 1);
    ASSERT_TRUE(ws.CommitTrans());
    master.Close();
    task.Close();

    dao::Workspace other = dao::DBEngine::CreateWorkspace();
    dao::Database check = other.OpenDatabase(masterPath, false, true);
    EXPECT_EQ(Count(check, "t"), 1);
}

TEST(DaoOpens, TwelveFilesAtOnce) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    std::vector<dao::Database> open;
    for (int i = 0; i < 12; ++i) {
        open.push_back(NewWithTable(ws, QStringLiteral("f%1.dt").arg(i)));
        ASSERT_TRUE(open.back()) << i;
    }
    ASSERT_TRUE(ws.BeginTrans());
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(open[i].Execute("INSERT INTO t VALUES (?)", {i}));
    ASSERT_TRUE(ws.CommitTrans());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(open[i].ScalarValue("SELECT v FROM t").toInt(), i);
}

TEST(DaoOpens, FailuresCarryJetNumbers) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    Err::Clear();
    EXPECT_FALSE(ws.OpenDatabase(DvTest::TempDir() + "/missing.dt"));
    EXPECT_EQ(Err::Number(), 3024);
    EXPECT_FALSE(ws.OpenDatabase(DvTest::TempDir() + "/nofolder/x.dt"));
    EXPECT_EQ(Err::Number(), 3044);
    const QString junk =
        DvTest::WriteFile("junk.dt", QByteArray("Standard Jet DB, but not really") + QByteArray(200, 'x'));
    EXPECT_FALSE(ws.OpenDatabase(junk));
    EXPECT_EQ(Err::Number(), 3343);
    const QString empty = DvTest::WriteFile("empty.dt", QByteArray());
    EXPECT_FALSE(ws.OpenDatabase(empty));
    EXPECT_EQ(Err::Number(), 3343);
    EXPECT_FALSE(ws.CreateDatabase(junk));
    EXPECT_EQ(Err::Number(), 3204);
    EXPECT_FALSE(Err::Description().isEmpty());
}

TEST(DaoOpens, WriteProtectedFileRefusedForWriting) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    const QString path = DvTest::TempDir() + "/ro.dt";
    NewWithTable(ws, "ro.dt").Close();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    Err::Clear();
    EXPECT_FALSE(ws.OpenDatabase(path));
    EXPECT_EQ(Err::Number(), 3051);
    dao::Database db = ws.OpenDatabase(path, false, true);
    ASSERT_TRUE(db);
    EXPECT_EQ(Count(db, "t"), 0);
    EXPECT_FALSE(db.Execute("INSERT INTO t VALUES (1)"));
    EXPECT_EQ(Err::Number(), 3027);
    dao::Recordset rs = db.OpenRecordset("t");
    ASSERT_TRUE(rs);
    EXPECT_FALSE(rs.Updatable());
    EXPECT_FALSE(rs.AddNew());
    EXPECT_EQ(Err::Number(), 3027);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(DaoOpens, ExclusiveKeepsOtherConnectionsOutButSharesInProcess) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    const QString path = DvTest::TempDir() + "/ex.dt";
    NewWithTable(ws, "ex.dt").Close();
    dao::Database ex = ws.OpenDatabase(path, true);
    ASSERT_TRUE(ex);
    // The same process opens it again through the layer.
    dao::Workspace ws2 = dao::DBEngine::CreateWorkspace();
    dao::Database again = ws2.OpenDatabase(path);
    EXPECT_TRUE(again) << Err::Number() << Err::Description().toStdString();
    // A foreign connection (as another process would) cannot read it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_NE(sqlite3_exec(other, "SELECT count(*) FROM t", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    again.Close();
    ex.Close();
    // Once closed, the file is free again.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "SELECT count(*) FROM t", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
}

TEST(DaoOpens, LockedByAnotherConnectionIsReported) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    const QString path = DvTest::TempDir() + "/locked.dt";
    NewWithTable(ws, "locked.dt").Close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    Err::Clear();
    EXPECT_FALSE(ws.OpenDatabase(path));
    EXPECT_TRUE(Err::Number() == 3356 || Err::Number() == 3045) << Err::Number();
    sqlite3_close(other);
    EXPECT_TRUE(ws.OpenDatabase(path));
}

TEST(DaoOpens, ConnectStringNamesTheFileAndJournalIsNotWal) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    const QString path = DvTest::TempDir() + "/cs.dt";
    NewWithTable(ws, "cs.dt").Close();
    dao::Database db = ws.OpenDatabase(QString(), false, false, "MS Access;DATABASE=" + path + ";pwd=");
    ASSERT_TRUE(db);
    EXPECT_EQ(db.ScalarValue("PRAGMA journal_mode").toString(), QStringLiteral("delete"));
}

TEST(DaoCompact, WritesCopyAndRefusesExistingTargetOrOpenSource) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    const QString src = DvTest::TempDir() + "/src.dt";
    const QString dst = DvTest::TempDir() + "/dst.dt";
    dao::Database db = NewWithTable(ws, "src.dt");
    db.Execute("INSERT INTO t VALUES (42)");
    Err::Clear();
    EXPECT_FALSE(dao::DBEngine::CompactDatabase(src, dst));
    EXPECT_EQ(Err::Number(), 3356);
    EXPECT_FALSE(QFileInfo::exists(dst));
    db.Close();
    ASSERT_TRUE(dao::DBEngine::CompactDatabase(src, dst));
    EXPECT_FALSE(dao::DBEngine::CompactDatabase(src, dst));
    EXPECT_EQ(Err::Number(), 3204);
    EXPECT_FALSE(dao::DBEngine::CompactDatabase(DvTest::TempDir() + "/none.dt", DvTest::TempDir() + "/n2.dt"));
    EXPECT_EQ(Err::Number(), 3024);
    dao::Database copy = ws.OpenDatabase(dst);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy.ScalarValue("SELECT v FROM t").toInt(), 42);
}

TEST(DaoTransactions, EngineEndingTheTransactionIsDetected) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database a = NewWithTable(ws, "a.dt");
    dao::Database b = NewWithTable(ws, "b.dt");
    // A trigger that ends the whole transaction stands in for disk-full or I/O failures.
    ASSERT_TRUE(a.Execute(
        "CREATE TRIGGER stop BEFORE INSERT ON t WHEN NEW.v = 666 BEGIN SELECT RAISE(ROLLBACK, 'stopped'); END"));
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(a.Execute("INSERT INTO t VALUES (1)"));
    ASSERT_TRUE(b.Execute("INSERT INTO t VALUES (2)"));
    Err::Clear();
    EXPECT_FALSE(a.Execute("INSERT INTO t VALUES (666)"));
    EXPECT_NE(Err::Number(), 0);
    EXPECT_EQ(ws.TransactionLevel(), 0);  // reported, and no level is left pretending to be open
    EXPECT_FALSE(ws.CommitTrans());
    EXPECT_EQ(Err::Number(), 3034);
    EXPECT_EQ(Count(a, "t"), 0);
    EXPECT_EQ(Count(b, "t"), 0);
    ASSERT_TRUE(ws.BeginTrans());  // and the workspace goes on working
    ASSERT_TRUE(b.Execute("INSERT INTO t VALUES (3)"));
    ASSERT_TRUE(ws.CommitTrans());
    EXPECT_EQ(Count(b, "t"), 1);
}

TEST(DaoOpens, ForeignFormatIsReadThroughTheSameClassesReadOnly) {
    dao::DBEngine::RegisterForeignFormat(
        dao::ForeignFormat{"test format", [](const QByteArray& head) { return head.startsWith("FOREIGN-DB"); },
                           [](const QString&, dao::Database& target) {
                               return target.Execute("CREATE TABLE tPic (id LONG, name VARCHAR(20) COLLATE NOCASE)") &&
                                      target.Execute("INSERT INTO tPic VALUES (1, 'ア'), (2, 'b')");
                           }});
    const QString path = DvTest::WriteFile("photo.bin", "FOREIGN-DB payload");
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    Err::Clear();
    EXPECT_FALSE(ws.OpenDatabase(path));  // never written
    EXPECT_EQ(Err::Number(), 3027);
    dao::Database db = ws.OpenDatabase(path, true, true);
    ASSERT_TRUE(db) << Err::Description().toStdString();
    EXPECT_TRUE(db.ReadOnly());
    EXPECT_TRUE(db.TableDefs().Contains("tPic"));
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM tPic WHERE name = 'あ'");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_FALSE(rs.Updatable());
    EXPECT_FALSE(db.Execute("DELETE FROM tPic"));
    EXPECT_EQ(Err::Number(), 3027);
}
