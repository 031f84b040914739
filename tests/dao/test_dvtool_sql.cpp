// The test driver's sql command, run as a separate program.
#include "tests/dao/DaoTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs dvtool as a child process and judges it by its exit code, its output and the files it
// leaves. The sql tests first prepare a database in this process, then pass its path, a statement
// and the values to bind, and compare the printed text exactly where it is predictable.
struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

// Each list entry reaches the program as one argument without a shell, so statements need no
// quoting. The output is read once the program has ended, for at most a minute's wait.
ToolRun Sql(const QStringList& args) {
    QProcess p;
    p.start(DvTest::ProgramDir() + "/dvtool", QStringList{"sql"} + args);
    p.waitForFinished(60000);
    return ToolRun{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                   QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

TEST(DvtoolSql, PrintsRowsBindsValuesAndReportsErrors) {
    const QString path = DvTest::TempDir() + "/tool.dt";
    {
        // The inner block ends the workspace and database before the tool opens the same file.
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database db = ws.CreateDatabase(path);
        ASSERT_TRUE(db.Execute("CREATE TABLE t (id LONG, s LONGTEXT, b LONGBINARY, d DOUBLE)"));
        // Holds the characters that would break a line of tab-separated output: backslash, tab,
        // carriage return, line feed and a zero character.
        const QString text = QStringLiteral("a\\b\tc\rd\ne") + QChar(0) + QStringLiteral("f");
        ASSERT_TRUE(db.Execute("INSERT INTO t VALUES (1, ?, ?, 0.1)", {text, QByteArray("\x01\xff", 2)}));
    }
    // "int:2" binds a number and "null" a Null. "2.50" has no prefix and goes in as text, but the
    // DOUBLE column stores a number, printed below as 2.5.
    ToolRun r = Sql({path, "INSERT INTO t VALUES (?, ?, NULL, ?)", "int:2", "null", "2.50"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    r = Sql({path, "SELECT id, s, b, d FROM t ORDER BY id"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Special characters come out as backslash escapes and the bytes 01 FF as hex, so each row
    // stays on one line.
    EXPECT_EQ(r.out, QStringLiteral("1\ta\\\\b\\tc\\rd\\ne\\0f\t01ff\t0.1\n2\t<null>\t<null>\t2.5\n"));

    r = Sql({path, "SELECT id FROM t WHERE id = ?", "int:2"});
    EXPECT_EQ(r.out, QStringLiteral("2\n"));
    r = Sql({path, "SELECT count(*) FROM t WHERE s = ?", "2"});  // plain text binds as text
    EXPECT_EQ(r.out, QStringLiteral("0\n"));

    r = Sql({path, "SELEC broken"});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("3075")) << r.err.toStdString();
    // SELECT 1 needs no table, yet the missing file alone is an error.
    r = Sql({DvTest::TempDir() + "/missing.dt", "SELECT 1"});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("3024"));
}

TEST(DvtoolSql, PrintsRowsOfEveryStatementThatReturnsThem) {
    const QString path = DvTest::TempDir() + "/pragma.dt";
    {
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database db = ws.CreateDatabase(path);
        ASSERT_TRUE(db.Execute("CREATE TABLE t (id LONG, s TEXT(10))"));
    }
    ToolRun r = Sql({path, "PRAGMA table_info(t)"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].split('\t').size(), 6);
    EXPECT_TRUE(lines[0].startsWith("0\tid\t")) << lines[0].toStdString();
    r = Sql({path, "EXPLAIN SELECT * FROM t"});
    EXPECT_EQ(r.code, 0);
    // EXPLAIN prints one line per instruction, and their number is SQLite's affair, so only a
    // lower bound is checked.
    EXPECT_GT(r.out.count('\n'), 3);
    // An INSERT can return rows too, so printing must not depend on the statement being a SELECT.
    r = Sql({path, "INSERT INTO t (id) VALUES (7) RETURNING id"});
    EXPECT_EQ(r.out, QStringLiteral("7\n"));
}

TEST(DvtoolTask, FolderWithSemicolonOpensAndCreateNeverReplacesATask) {
    auto tool = [](const QStringList& args) {
        QProcess p;
        p.start(DvTest::ProgramDir() + "/dvtool", args);
        p.waitForFinished(60000);
        return p.exitCode();
    };
    const QString folder = DvTest::TempDir() + "/task;1";
    ASSERT_EQ(tool({"task", "create", folder}), 0);
    EXPECT_EQ(tool({"task", "open", folder}), 0);
    // Only the empty sub-folders gone: the task's data stays, and create says it did not create.
    ASSERT_TRUE(QDir(folder + "/REPORT").removeRecursively());
    QFile design(folder + "/design.dt");
    ASSERT_TRUE(design.open(QIODevice::Append));
    // Seven extra bytes that a newly made design.dt would lack, so the size tells whether the file
    // was replaced. It is measured after close, when the bytes are written.
    design.write("-marker");
    design.close();
    const qint64 size = QFileInfo(folder + "/design.dt").size();
    EXPECT_NE(tool({"task", "create", folder}), 0);
    EXPECT_EQ(QFileInfo(folder + "/design.dt").size(), size);
}
