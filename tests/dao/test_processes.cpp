// The layer against a second process: exclusive opens, locks met at commit and rollback, levels over
// two files killed at random, values changed elsewhere. The second process is dao_probe.
#include "tests/dao/DaoTestUtil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A running probe; closing its standard input lets it go.
struct Probe {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    bool Start(const QStringList& args) {
        process->start(QStringLiteral(DAO_PROBE_PATH), args);
        return process->waitForStarted(DvTest::kWaitCapMs) && Says("ready");
    }
    // Waits for the probe's next line, which says how far it got.
    bool Says(const QByteArray& line) {
        while (!process->canReadLine())
            if (!process->waitForReadyRead(DvTest::kWaitCapMs))
                return false;
        return process->readLine().trimmed() == line;
    }
    int Finish() {
        process->closeWriteChannel();
        process->waitForFinished(DvTest::kWaitCapMs);
        return process->exitCode();
    }
    ~Probe() {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(DvTest::kWaitCapMs);
        }
    }
};

struct RunResult {
    int code;
    QString err;
};

RunResult RunProbe(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(DAO_PROBE_PATH), args);
    p.closeWriteChannel();
    if (!p.waitForFinished(DvTest::kWaitCapMs))
        return {-1, QStringLiteral("the probe did not end")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

QString NewFile(const QString& name) {
    const QString path = DvTest::TempDir() + QLatin1Char('/') + name;
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.CreateDatabase(path);
    EXPECT_TRUE(db.Execute("CREATE TABLE t (x LONG, s TEXT(20))"));
    EXPECT_TRUE(db.Execute("CREATE INDEX t_x ON t (x)"));
    return path;
}

long CountRows(const QString& path) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    return db ? db.ScalarValue("SELECT count(*) FROM t").toInt() : -1;
}

}  // namespace

TEST(DaoProcesses, ExclusiveOpenKeepsOtherProcessesOut) {
    const QString path = NewFile("excl.dt");
    {
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database db = ws.OpenDatabase(path, true);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db.Execute("INSERT INTO t (x) VALUES (1)"));
        const RunResult r = RunProbe({"exec", path, "INSERT INTO t (x) VALUES (2)"});
        EXPECT_NE(r.code, 0);
        EXPECT_TRUE(r.err.startsWith("3356")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("excl.dt")) << r.err.toStdString();
    }
    EXPECT_EQ(RunProbe({"exec", path, "INSERT INTO t (x) VALUES (3)"}).code, 0);
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    EXPECT_EQ(db.ScalarValue("SELECT group_concat(x) FROM (SELECT x FROM t ORDER BY x)").toString(),
              QStringLiteral("1,3"));
    EXPECT_EQ(db.ScalarValue("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

TEST(DaoProcesses, CommitAndRollbackMeetingALockKeepTheLevel) {
    const QString path = NewFile("busy.dt");
    {
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database db = ws.OpenDatabase(path);
        Probe reader;
        ASSERT_TRUE(reader.Start({"hold-read", path}));
        ASSERT_TRUE(ws.BeginTrans());
        ASSERT_TRUE(db.Execute("INSERT INTO t (x) VALUES (1)"));
        EXPECT_FALSE(ws.CommitTrans());
        EXPECT_EQ(Err::Number(), dao::errFileInUse);
        EXPECT_TRUE(Err::Description().contains("busy.dt")) << Err::Description().toStdString();
        EXPECT_EQ(ws.TransactionLevel(), 1);
        // Rolling back works while the reader is still there, and the level is gone for real: the
        // next write is stored on its own.
        EXPECT_TRUE(ws.Rollback());
        EXPECT_EQ(ws.TransactionLevel(), 0);
        reader.Finish();
        EXPECT_TRUE(db.Execute("INSERT INTO t (x) VALUES (2)"));

        // A commit refused once goes through when tried again after the lock is gone.
        Probe second;
        ASSERT_TRUE(second.Start({"hold-read", path}));
        ASSERT_TRUE(ws.BeginTrans());
        ASSERT_TRUE(db.Execute("INSERT INTO t (x) VALUES (3)"));
        EXPECT_FALSE(ws.CommitTrans());
        second.Finish();
        EXPECT_TRUE(ws.CommitTrans());
        EXPECT_EQ(ws.TransactionLevel(), 0);
    }
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    EXPECT_EQ(db.ScalarValue("SELECT group_concat(x) FROM (SELECT x FROM t ORDER BY x)").toString(),
              QStringLiteral("2,3"));
}

// A writer running levels over two files is killed at a random moment: both files then hold the
// same levels, whether they are opened after the crash or were already open in this process (whose
// connections read them again without being opened anew, and read them while the writer ran), and
// whether the writer held them shared or exclusively.
TEST(DaoProcesses, LevelsOverTwoFilesKilledAtRandomNeverSplit) {
    const QString a = NewFile("a.dt");
    const QString b = NewFile("b.dt");
    for (int trial = 0; trial < 8; ++trial) {
        // Files opened shared end a commit by deleting the journal, exclusive ones by zeroing it.
        const bool exclusive = trial % 2 == 1;
        const bool openBefore = trial % 4 >= 2;
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database da, db;
        if (openBefore) {
            da = ws.OpenDatabase(a);
            db = ws.OpenDatabase(b);
            ASSERT_TRUE(da && db);
            ASSERT_EQ(da.ScalarValue("SELECT count(*) FROM t").toInt(), 0);
        }
        {
            Probe writer;
            ASSERT_TRUE(writer.Start({exclusive ? "levels-exclusive" : "levels", a, b}));
            ASSERT_TRUE(writer.Says("stored")) << "the writer committed no level";
            // The kill's moment, a random one after the first level: what is checked holds at any.
            const int runFor = 20 + QRandomGenerator::global()->bounded(150);
            if (openBefore && !exclusive) {
                // Reading beside the writer meets its commits at work: never repaired as if
                // interrupted, at most busy for a moment.
                QElapsedTimer running;
                running.start();
                while (running.elapsed() < runFor)
                    for (dao::Database* file : {&da, &db})
                        if (file->ScalarValue("SELECT count(*) FROM t").isNull()) {
                            EXPECT_EQ(Err::Number(), dao::errFileInUse);
                        }
            } else {
                QThread::msleep(runFor);
            }
            writer.process->kill();
            writer.process->waitForFinished(DvTest::kWaitCapMs);
        }
        if (!openBefore) {
            da = ws.OpenDatabase(a);
            db = ws.OpenDatabase(b);
            ASSERT_TRUE(da && db);
        }
        const QString rowsA = da.ScalarValue("SELECT count(*) || '/' || max(x) FROM t").toString();
        const QString rowsB = db.ScalarValue("SELECT count(*) || '/' || max(x) FROM t").toString();
        EXPECT_EQ(rowsA, rowsB) << "trial " << trial;
        EXPECT_EQ(da.ScalarValue("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        EXPECT_EQ(db.ScalarValue("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        ASSERT_TRUE(da.Execute("DELETE FROM t"));  // the next trial starts both at the same place
        ASSERT_TRUE(db.Execute("DELETE FROM t"));
    }
    // Nothing of the multi-file commits is left beside the files. (A journal SQLite left empty when
    // the writer was killed before its first write is its own, and harmless.)
    QStringList left = QDir(DvTest::TempDir()).entryList(QStringList{"*-dv*"}, QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

// The commit marks beside a file, as the next process to open it finds them: one that no file's note
// names any more (a file it lists was renamed away, and its note went with its folder) goes, half
// written or whole; one a file's note still names stays, whether that file is not repaired yet or its
// commit is at work in another process (which holds the file reserved). (Before, a mark that no note
// named stayed beside the file for good.)
TEST(DaoProcesses, TheNextOpenRemovesTheCommitMarksNoNoteNames) {
    const QString a = NewFile("ma.dt");
    const QString b = NewFile("mb.dt");
    const auto write = [](const QString& path, const QString& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    };
    const QString mark = a + QStringLiteral("-dvcommit-00000000000000");
    const QString lists = a + QLatin1Char('\n') + b + QLatin1Char('\n');
    const QString movedAway = a + QLatin1Char('\n') + DvTest::TempDir() + QStringLiteral("/moved/mb.dt\n");
    const struct {
        const char* digits;
        QString listed;
        bool stays;
    } marks[] = {{"a1", movedAway, false}, {"a2.new", lists, false}, {"b1", lists, true}, {"b2.new", lists, true}};
    for (const auto& m : marks)
        write(mark + QLatin1String(m.digits), m.listed);
    write(b + QStringLiteral("-dvgroup"), mark + QStringLiteral("b1\n"));  // b is not repaired yet
    write(a + QStringLiteral("-dvgroup"), mark + QStringLiteral("b2\n"));  // a's commit is at work
    Probe writer;
    ASSERT_TRUE(writer.Start({"hold-write", a}));
    EXPECT_EQ(CountRows(a), 0);
    for (const auto& m : marks)
        EXPECT_EQ(QFileInfo::exists(mark + QLatin1String(m.digits)), m.stays) << m.digits;
    EXPECT_EQ(writer.Finish(), 0);
}

// A writer adding long runs of rows with a Counter is killed at a random moment, again and again:
// no number is ever handed out twice, and numbering goes on above every one stored.
TEST(DaoProcesses, CountersKilledAtRandomAreNeverHandedOutAgain) {
    const QString path = DvTest::TempDir() + QStringLiteral("/counters.dt");
    {
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database db = ws.CreateDatabase(path);
        ASSERT_TRUE(
            db.Execute("CREATE TABLE tWord (WordID COUNTER, Word TEXT(20), CONSTRAINT pk PRIMARY KEY (WordID))"));
    }
    for (int trial = 0; trial < 4; ++trial) {
        {
            Probe writer;
            ASSERT_TRUE(writer.Start({"addnew", path}));
            ASSERT_TRUE(writer.Says("stored")) << "the writer committed no level";
            // The kill's moment, a random one after the first level: what is checked holds at any.
            QThread::msleep(20 + QRandomGenerator::global()->bounded(150));
            writer.process->kill();
            writer.process->waitForFinished(DvTest::kWaitCapMs);
        }
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database db = ws.OpenDatabase(path);
        ASSERT_TRUE(db);
        EXPECT_EQ(db.ScalarValue("SELECT count(*) - count(DISTINCT WordID) FROM tWord").toInt(), 0);
        const int highest = db.ScalarValue("SELECT coalesce(max(WordID), 0) FROM tWord").toInt();
        dao::Recordset rs = db.OpenRecordset("tWord");
        ASSERT_TRUE(rs.AddNew());
        EXPECT_GT(rs.Value("WordID").toInt(), highest) << "trial " << trial;
        rs.SetValue("Word", "test");
        ASSERT_TRUE(rs.Update());
        EXPECT_EQ(db.ScalarValue("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }
    // (The writer stored levels of its own, not only this test its four rows.)
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    EXPECT_GT(ws.OpenDatabase(path).ScalarValue("SELECT count(*) FROM tWord").toInt(), 4);
}

TEST(DaoProcesses, ErrorsNameTheFileAndTellExclusiveFromBusy) {
    const QString path = NewFile("locked.dt");
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    {
        Probe holder;
        ASSERT_TRUE(holder.Start({"hold-exclusive", path}));
        EXPECT_FALSE(ws.OpenDatabase(path));
        EXPECT_EQ(Err::Number(), dao::errExclusiveByOther);
        EXPECT_TRUE(Err::Description().contains("locked.dt"));
    }
    dao::Database db = ws.OpenDatabase(path);
    ASSERT_TRUE(db);
    {
        Probe writer;
        ASSERT_TRUE(writer.Start({"hold-write", path}));
        EXPECT_FALSE(db.Execute("INSERT INTO t (x) VALUES (1)"));
        EXPECT_EQ(Err::Number(), dao::errFileInUse);
        EXPECT_TRUE(Err::Description().contains("locked.dt")) << Err::Description().toStdString();
    }
    // A level that cannot take the file's write lock is not begun, on any of its files.
    dao::Database other = ws.OpenDatabase(NewFile("a-first.dt"));
    ASSERT_TRUE(other);
    {
        Probe writer;
        ASSERT_TRUE(writer.Start({"hold-write", path}));
        EXPECT_FALSE(ws.BeginTrans());
        EXPECT_EQ(Err::Number(), dao::errFileInUse);
        EXPECT_TRUE(Err::Description().contains("locked.dt")) << Err::Description().toStdString();
        EXPECT_EQ(ws.TransactionLevel(), 0);
    }
    EXPECT_TRUE(other.Execute("INSERT INTO t (x) VALUES (1)"));
    EXPECT_TRUE(db.Execute("INSERT INTO t (x) VALUES (1)"));
    const RunResult r = RunProbe({"exec", other.Name(), "INSERT INTO t (x) VALUES (2)"});  // (holds no lock)
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
}

// Two writers on one file wait for each other a few seconds before the file counts as in use: a write
// that meets another process's write of a second and a half goes through after it.
TEST(DaoProcesses, WritersWaitForEachOtherBeforeTheFileCountsAsInUse) {
    const QString path = NewFile("wait.dt");
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    ASSERT_TRUE(db);
    Probe writer;
    ASSERT_TRUE(writer.Start({"hold-write-for", path, "1500"}));
    EXPECT_TRUE(db.Execute("INSERT INTO t (x) VALUES (1)")) << Err::Number();
    EXPECT_EQ(CountRows(path), 1);
}

// Two processes add rows to one file at once, each level reading the highest number and adding the
// next, as items are added to a task: none is refused, and no number is handed out twice (each
// level holds the file's write lock from its start, so the other waits for it).
// Two probes in mode take turns adding kEach rows each to the file at path; each must print "refused 0".
void TakeTurns(const QString& mode, const QString& path, int kEach) {
    Probe first, second;
    ASSERT_TRUE(first.Start({mode, path, QString::number(kEach)}));
    ASSERT_TRUE(second.Start({mode, path, QString::number(kEach)}));
    for (Probe* probe : {&first, &second}) {
        probe->process->write("go\n");
        ASSERT_TRUE(probe->process->waitForBytesWritten(10000));  // (both start now, not in turn)
    }
    for (Probe* probe : {&first, &second}) {
        probe->process->closeWriteChannel();
        ASSERT_TRUE(probe->process->waitForFinished(60000));
        EXPECT_EQ(probe->process->readAllStandardOutput().trimmed(), QByteArray("refused 0"))
            << probe->process->readAllStandardError().toStdString();
    }
}

TEST(DaoProcesses, TwoWritersTakingTurnsRefuseNothing) {
    const QString path = NewFile("turns.dt");
    constexpr int kEach = 200;
    TakeTurns(QStringLiteral("take-turns"), path, kEach);
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    EXPECT_EQ(db.ScalarValue("SELECT count(*) || '/' || count(DISTINCT x) || '/' || max(x) FROM t").toString(),
              QStringLiteral("%1/%1/%1").arg(2 * kEach));
}

// A file open read-only when the level began and opened writable inside it: the level takes the
// write lock then, waiting its turn, instead of keeping a reading transaction whose first write is
// refused at once while the other process waits to write.
TEST(DaoProcesses, FileReopenedWritableInsideALevelWaitsItsTurn) {
    const QString path = NewFile("reopened.dt");
    constexpr int kEach = 200;
    TakeTurns(QStringLiteral("take-turns-reopened"), path, kEach);
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM t").toInt(), 2 * kEach);
}

// A level takes the write lock only of the files it may write: one open read-only in it leaves
// another process free to write that file while the level is open.
TEST(DaoProcesses, LevelLeavesFilesOpenReadOnlyToOtherWriters) {
    const QString readOnly = NewFile("ro.dt");
    const QString writable = NewFile("rw.dt");
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database ro = ws.OpenDatabase(readOnly, false, true);
    dao::Database rw = ws.OpenDatabase(writable);
    ASSERT_TRUE(ro && rw);
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(rw.Execute("INSERT INTO t (x) VALUES (1)"));
    // The level stays open through the other's whole run: a write lock it held would have refused it.
    const RunResult r = RunProbe({"exec", readOnly, "INSERT INTO t (x) VALUES (2)"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(CountRows(readOnly), 1) << "the other's row is stored while the level is open";
    ASSERT_TRUE(ws.CommitTrans());
    EXPECT_EQ(CountRows(readOnly), 1);
    EXPECT_EQ(CountRows(writable), 1);
}

TEST(DaoProcesses, ValuesReadAreCurrentAfterAnotherProcessWrote) {
    const QString path = NewFile("current.dt");
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(db.Execute("INSERT INTO t (x, s) VALUES (?, 'old')", {i}));
    dao::Recordset rs = db.OpenRecordset("SELECT x, s FROM t ORDER BY x");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs.Value("s").toString(), QStringLiteral("old"));
    ASSERT_EQ(RunProbe({"exec", path, "UPDATE t SET s = 'new'"}).code, 0);  // (the other process has ended)
    EXPECT_EQ(rs.Value("s").toString(), QStringLiteral("new"));
    rs.MoveNext();
    EXPECT_EQ(rs.Value("s").toString(), QStringLiteral("new"));
}

TEST(DaoProcesses, LevelOverTwoExclusiveFilesCommitsBoth) {
    const QString a = NewFile("xa.dt");
    const QString b = NewFile("xb.dt");
    {
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database da = ws.OpenDatabase(a, true);
        dao::Database db = ws.OpenDatabase(b, true);
        ASSERT_TRUE(da && db);
        for (int round = 1; round <= 3; ++round) {
            ASSERT_TRUE(ws.BeginTrans());
            ASSERT_TRUE(da.Execute("INSERT INTO t (x) VALUES (?)", {round}));
            ASSERT_TRUE(db.Execute("INSERT INTO t (x) VALUES (?)", {round}));
            ASSERT_TRUE(ws.CommitTrans()) << Err::Description().toStdString();
        }
        ASSERT_TRUE(ws.BeginTrans());
        ASSERT_TRUE(da.Execute("INSERT INTO t (x) VALUES (9)"));
        ASSERT_TRUE(db.Execute("INSERT INTO t (x) VALUES (9)"));
        ASSERT_TRUE(ws.Rollback());
        EXPECT_TRUE(QDir(DvTest::TempDir()).entryList(QStringList{"*-dv*"}, QDir::Files).isEmpty());
    }
    EXPECT_EQ(CountRows(a), 3);
    EXPECT_EQ(CountRows(b), 3);
}

// A member whose journal cannot be kept (a folder stands where the kept journal goes) fails after
// the first member committed: the level is undone in both files, also for a connection that holds
// its file exclusively, the error says so, and the next level commits both.
TEST(DaoProcesses, LevelFailingAfterOneFileCommittedIsUndoneInBoth) {
    for (const bool exclusive : {false, true}) {
        SCOPED_TRACE(exclusive ? "exclusive" : "shared");
        const QString sub = exclusive ? QStringLiteral("x") : QStringLiteral("s");
        ASSERT_TRUE(QDir(DvTest::TempDir()).mkpath(sub + "/one") && QDir(DvTest::TempDir()).mkpath(sub + "/two"));
        const QString a = NewFile(sub + "/one/a.dt");
        const QString b = NewFile(sub + "/two/b.dt");
        const QString blocker = b + "-dvjournal";
        ASSERT_TRUE(QDir().mkpath(blocker + "/x"));
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database da = ws.OpenDatabase(a, exclusive);
        dao::Database db = ws.OpenDatabase(b, exclusive);
        ASSERT_TRUE(da && db);
        ASSERT_TRUE(ws.BeginTrans());
        ASSERT_TRUE(da.Execute("INSERT INTO t (x) VALUES (1)"));
        ASSERT_TRUE(db.Execute("INSERT INTO t (x) VALUES (1)"));
        EXPECT_FALSE(ws.CommitTrans());
        EXPECT_TRUE(Err::Description().contains(QStringLiteral("すべてのファイルの変更を取り消しました")))
            << Err::Description().toStdString();
        EXPECT_EQ(ws.TransactionLevel(), 0);
        EXPECT_EQ(da.ScalarValue("SELECT count(*) FROM t").toInt(), 0);
        EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM t").toInt(), 0);

        ASSERT_TRUE(QDir(blocker).removeRecursively());
        ASSERT_TRUE(ws.BeginTrans());
        ASSERT_TRUE(da.Execute("INSERT INTO t (x) VALUES (2)"));
        ASSERT_TRUE(db.Execute("INSERT INTO t (x) VALUES (2)"));
        EXPECT_TRUE(ws.CommitTrans()) << Err::Description().toStdString();
        da.Close();
        db.Close();
        ws.Close();
        EXPECT_EQ(CountRows(a), 1);
        EXPECT_EQ(CountRows(b), 1);
    }
}

// A run of new rows goes on in a later level after another process added and removed rows in between:
// each new row gets an identity of its own, above every one handed out, and the recordset finds it.
TEST(DaoProcesses, NewRowsOfALaterLevelMeetWhatAnotherProcessWroteInBetween) {
    const QString path = DvTest::TempDir() + QStringLiteral("/between.dt");
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.CreateDatabase(path);
    ASSERT_TRUE(db.Execute("CREATE TABLE tWord (WordID COUNTER, Word TEXT(20), CONSTRAINT pk PRIMARY KEY (WordID))"));
    dao::Recordset rs = db.OpenRecordset("tWord", {}, dao::dbOpenDynaset, dao::dbAppendOnly);
    auto addRows = [&](int count, const QString& word) {
        for (int i = 0; i < count; ++i)
            if (!rs.AddNew() || !rs.SetValue("Word", word) || !rs.Update())
                return false;
        return true;
    };
    // (Long enough a run for the rows to go in with the triggers off.)
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(addRows(40, "first")) << Err::Description().toStdString();
    ASSERT_TRUE(ws.CommitTrans());
    ASSERT_EQ(RunProbe({"exec", path, "INSERT INTO tWord (Word) VALUES ('kept')"}).code, 0);
    ASSERT_EQ(RunProbe({"exec", path, "INSERT INTO tWord (Word) VALUES ('gone')"}).code, 0);
    ASSERT_EQ(RunProbe({"exec", path, "DELETE FROM tWord WHERE Word = 'gone'"}).code, 0);
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(addRows(1, "second")) << Err::Description().toStdString();
    const qint64 mine = rs.LastModified();
    ASSERT_TRUE(addRows(39, "second")) << Err::Description().toStdString();
    ASSERT_TRUE(ws.CommitTrans());
    EXPECT_GT(mine, 42);
    EXPECT_EQ(db.ScalarValue("SELECT Word FROM tWord WHERE rowid = ?", {mine}).toString(), QStringLiteral("second"));
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM tWord WHERE Word = 'second'").toInt(), 40);
    EXPECT_EQ(db.ScalarValue("SELECT count(*) - count(DISTINCT WordID) FROM tWord").toInt(), 0);
    EXPECT_EQ(db.ScalarValue("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

// Statements are compiled once per text and connection and reused: each use binds its own values
// (none left over from the last), and a schema changed between two uses — by this connection, by
// another process, or by a rollback — shows in the next use; a file closed and opened again starts
// afresh.
TEST(DaoProcesses, ReusedStatementsBindAnewAndFollowTheSchema) {
    const QString path = NewFile("kept.dt");
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    ASSERT_TRUE(db);
    const QString insert = QStringLiteral("INSERT INTO t (x, s) VALUES (?, ?)");
    ASSERT_TRUE(db.Execute(insert, {1, "a"}));
    ASSERT_TRUE(db.Execute(insert, {2, "b"}));
    EXPECT_FALSE(db.Execute(insert, {3}));  // the last use's second value is not kept
    EXPECT_EQ(Err::Number(), dao::errTooFewParameters);
    Err::Clear();
    const QString pick = QStringLiteral("SELECT s FROM t WHERE x = ?");
    EXPECT_EQ(db.ScalarValue(pick, {1}).toString(), QStringLiteral("a"));
    EXPECT_EQ(db.ScalarValue(pick, {2}).toString(), QStringLiteral("b"));
    EXPECT_EQ(db.OpenRecordset(pick, {2}).Value("s").toString(), QStringLiteral("b"));

    const QString all = QStringLiteral("SELECT * FROM t ORDER BY x");
    auto fieldNames = [&] {
        QStringList names;
        const dao::Fields fields = db.OpenRecordset(all).Fields();
        for (int i = 0; i < fields.Count(); ++i)
            names << fields[i].Name();
        return names.join(QLatin1Char(','));
    };
    EXPECT_EQ(fieldNames(), QStringLiteral("x,s"));
    ASSERT_TRUE(db.Execute("ALTER TABLE t ADD COLUMN mine TEXT(5)"));
    EXPECT_EQ(fieldNames(), QStringLiteral("x,s,mine"));
    EXPECT_EQ(db.Execute(insert, {4, "d"}), true);

    EXPECT_FALSE(db.OpenRecordset("u"));  // (the answer "no such table" is not kept past a change)
    Err::Clear();
    ASSERT_EQ(RunProbe({"exec", path, "CREATE TABLE u (y LONG)"}).code, 0);
    EXPECT_TRUE(db.OpenRecordset("U"));
    EXPECT_TRUE(db.OpenRecordset("u"));
    ASSERT_EQ(RunProbe({"exec", path, "ALTER TABLE t ADD COLUMN theirs LONG"}).code, 0);
    EXPECT_EQ(fieldNames(), QStringLiteral("x,s,mine,theirs"));
    EXPECT_EQ(db.OpenRecordset(all).Fields()["theirs"].Type(), dao::dbLong);

    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(db.Execute("ALTER TABLE t ADD COLUMN undone TEXT(3)"));
    EXPECT_EQ(fieldNames(), QStringLiteral("x,s,mine,theirs,undone"));
    ASSERT_TRUE(ws.Rollback());
    EXPECT_EQ(fieldNames(), QStringLiteral("x,s,mine,theirs"));
    ASSERT_TRUE(db.Execute("DROP TABLE t"));
    EXPECT_FALSE(db.Execute(insert, {5, "e"}));
    Err::Clear();
    EXPECT_FALSE(db.OpenRecordset(all));
    EXPECT_FALSE(db.OpenRecordset("t"));
    Err::Clear();
    ASSERT_TRUE(db.Execute("CREATE TABLE t (x LONG, s TEXT(20))"));
    ASSERT_TRUE(db.Execute(insert, {6, "f"}));
    EXPECT_EQ(fieldNames(), QStringLiteral("x,s"));
    EXPECT_EQ(db.OpenRecordset("t").Fields().Count(), 2);

    db.Close();
    db = ws.OpenDatabase(path);
    ASSERT_TRUE(db);
    EXPECT_EQ(db.ScalarValue(pick, {6}).toString(), QStringLiteral("f"));
    ASSERT_TRUE(db.Execute(insert, {7, "g"}));
    EXPECT_EQ(DaoTest::Count(db, "t"), 2);
}
