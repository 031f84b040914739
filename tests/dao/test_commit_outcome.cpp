// A commit on a disc that fails one of its syncs: the layer reports what the engine can tell, and no
// more. A second process (dao_probe) commits one level over one file or two, shared or exclusive, on
// a disc that fails its N-th sync (tests/support/SyncFault.c), for every sync the commit makes.
#include "tests/dao/DaoTestUtil.h"

#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

QString NewCommitFile(const QString& name) {
    const QString path = DvTest::TempDir() + QLatin1Char('/') + name;
    QFile::remove(path);
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.CreateDatabase(path);
    EXPECT_TRUE(db.Execute("CREATE TABLE t (x LONG)"));
    db.Close();
    ws.Close();
    return path;
}

// The rows of t as a new process of the layer finds them (an interrupted commit repaired first).
long RowsAfterwards(const QString& path) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    const long rows = db ? db.ScalarValue("SELECT count(*) FROM t").toInt() : -1;
    db.Close();
    ws.Close();
    return rows;
}

// What the probe's commit said: its outcome, whether CommitTrans returned true, the level after it,
// the failure's text, and each file's rows as the probe read them afterwards.
struct Said {
    QString outcome;
    bool returned = false;
    int level = -1;
    QString text;
    QList<long> rows;
};

Said Parse(const QString& out) {
    Said said;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.value(0) == QLatin1String("outcome")) {
            said.outcome = f.value(1);
            said.returned = f.value(2) == QLatin1String("1");
            said.level = f.value(3).toInt();
            said.text = f.mid(4).join(QLatin1Char('\t'));
        } else if (f.value(0) == QLatin1String("rows")) {
            said.rows << f.value(1).toLong();
        }
    }
    return said;
}

bool AllAre(const QList<long>& rows, long n) {
    return !rows.isEmpty() && std::all_of(rows.cbegin(), rows.cend(), [n](long r) { return r == n; });
}

}  // namespace

// Each sync of a commit failed in turn (EIO): before the commit point the level is undone in every
// file and said so; at or after it (the sync after a file's journal ended, the sync of a group's
// mark) the outcome is unknown, said as such and never as undone, and the files hold the level all
// or none, as a reader finds them then and a later process does too, whether the level's transaction
// ends with COMMIT or with RELEASE. (Before, a failed sync after the point of no return was said as a
// rollback, "トランザクションは取り消されました", while the file held the level; and a RELEASE that
// failed there was said as not committed with the level kept, though the rows were in the file.)
TEST(DaoCommitOutcome, EachFailedSyncOfACommitIsReportedAsTheEngineCanTellIt) {
    const QString probe = QStringLiteral(DAO_PROBE_PATH);
    const QString trace = DvTest::TempDir() + QStringLiteral("/syncs.txt");
    const QString undone = QStringLiteral("取り消");
    const QString undecided = QStringLiteral("コミットが完了したかどうかを確認できませんでした");
    for (const char* mode : {"commit", "commit-exclusive", "commit-release"}) {
        for (const int count : {1, 2}) {
            SCOPED_TRACE(QStringLiteral("%1 over %2 file(s)").arg(QLatin1String(mode)).arg(count).toStdString());
            const auto files = [&]() {
                QStringList paths;
                for (int i = 0; i < count; ++i)
                    paths << NewCommitFile(QStringLiteral("f%1.dt").arg(i));
                return paths;
            };
            QStringList paths = files();
            QFile::remove(trace);
            DvTest::ToolRun run =
                DvTest::RunWithSyncFault(probe, QStringList{QLatin1String(mode)} + paths, QString(), trace);
            ASSERT_EQ(run.code, 0) << qPrintable(run.err);
            Said said = Parse(run.out);
            EXPECT_EQ(said.outcome, QStringLiteral("committed"));
            EXPECT_TRUE(AllAre(said.rows, 1));
            const QStringList syncs = DvTest::SyncTrace(trace);
            ASSERT_FALSE(syncs.isEmpty());

            int unknown = 0;
            for (const QString& sync : syncs) {
                SCOPED_TRACE(sync.toStdString());
                const QStringList kindAndNumber = sync.split(QLatin1Char(' '));
                paths = files();
                run = DvTest::RunWithSyncFault(probe, QStringList{QLatin1String(mode)} + paths,
                                               kindAndNumber.value(0) + QLatin1Char(':') + kindAndNumber.value(1) +
                                                   QStringLiteral(":%1").arg(EIO));
                ASSERT_EQ(run.code, 0) << qPrintable(run.err);
                said = Parse(run.out);
                ASSERT_EQ(said.rows.size(), count) << qPrintable(run.out);
                QList<long> afterwards;
                for (const QString& path : paths)
                    afterwards << RowsAfterwards(path);
                if (said.level == 1) {
                    // Failed before anything was committed (a group's note not written): the level
                    // stays for a retry, its rows the probe's own until it ends, then in no file.
                    EXPECT_EQ(said.outcome, QStringLiteral("not-committed"));
                    EXPECT_FALSE(said.returned);
                    EXPECT_TRUE(AllAre(afterwards, 0)) << qPrintable(run.out);
                    continue;
                }
                EXPECT_EQ(said.level, 0) << "no level is left open";
                if (said.returned) {
                    EXPECT_EQ(said.outcome, QStringLiteral("committed"));
                    EXPECT_TRUE(AllAre(said.rows, 1) && AllAre(afterwards, 1)) << qPrintable(run.out);
                } else if (said.outcome == QLatin1String("not-committed")) {
                    EXPECT_TRUE(said.text.contains(undone)) << qPrintable(said.text);
                    EXPECT_TRUE(AllAre(said.rows, 0) && AllAre(afterwards, 0)) << qPrintable(run.out);
                } else {
                    ASSERT_EQ(said.outcome, QStringLiteral("unknown"));
                    ++unknown;
                    EXPECT_TRUE(said.text.contains(undecided)) << qPrintable(said.text);
                    EXPECT_FALSE(said.text.contains(undone)) << qPrintable(said.text);
                    // All or none, and what the reader found is what the files keep.
                    EXPECT_TRUE(AllAre(said.rows, said.rows.value(0)) && said.rows == afterwards)
                        << qPrintable(run.out);
                    EXPECT_GE(said.rows.value(0), 0);
                }
            }
            // An exclusive file's commit ends its journal by zeroing it and then syncs it; a group's
            // mark is synced into its folder: each has a sync past its commit point. (A shared file's
            // journal is deleted at the commit point with nothing synced after it.)
            if (count > 1 || QLatin1String(mode) != QLatin1String("commit")) {
                EXPECT_GE(unknown, 1);
            }
        }
    }
}

// A full disc at the sync past the commit point is the same: the outcome unknown, the file as read.
TEST(DaoCommitOutcome, AFullDiscPastTheCommitPointLeavesTheOutcomeUnknown) {
    const QString probe = QStringLiteral(DAO_PROBE_PATH);
    const QString trace = DvTest::TempDir() + QStringLiteral("/syncs.txt");
    const QString path = NewCommitFile(QStringLiteral("full.dt"));
    const QStringList args{QStringLiteral("commit-exclusive"), path};
    DvTest::ToolRun run = DvTest::RunWithSyncFault(probe, args, QString(), trace);
    ASSERT_EQ(run.code, 0) << qPrintable(run.err);
    // The journal's sync after the file's own: the one after the journal's header was zeroed.
    QString zeroed;
    bool fileSynced = false;
    for (const QString& sync : DvTest::SyncTrace(trace)) {
        fileSynced = fileSynced || sync.endsWith(path);
        if (fileSynced && sync.endsWith(QStringLiteral("-journal"))) {
            zeroed = sync;
            break;
        }
    }
    ASSERT_FALSE(zeroed.isEmpty());
    ASSERT_EQ(NewCommitFile(QStringLiteral("full.dt")), path);
    run = DvTest::RunWithSyncFault(probe, args,
                                   zeroed.section(QLatin1Char(' '), 0, 0) + QLatin1Char(':') +
                                       zeroed.section(QLatin1Char(' '), 1, 1) + QStringLiteral(":%1").arg(ENOSPC));
    const Said said = Parse(run.out);
    EXPECT_EQ(said.outcome, QStringLiteral("unknown")) << qPrintable(run.out);
    EXPECT_EQ(said.rows, QList<long>{RowsAfterwards(path)});
}
