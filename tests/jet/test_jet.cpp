// The Jet reader: writer-made Jet 4 files opened read-only through the database layer, every column
// kind and value exact; and the ways a load fails (a damaged file, a reader that hangs, crashes,
// exits with an error or writes what does not parse), each an open failing with 3343.
#include "platform/base/ErrObject.h"
#include "platform/dao/Database.h"
#include "platform/dao/Workspace.h"
#include "platform/jet/JetFormat.h"
#include "tests/support/JetWriter.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace JetTest;

namespace {

QString Reader() { return DvTest::ProgramDir() + QStringLiteral("/dvjetread"); }

Table SampleTable() {
    Table t;
    t.name = QStringLiteral("tSample");
    t.columns = {{QStringLiteral("ID"), kLong, 0, true}, {QStringLiteral("Name"), kText, 50},
                 {QStringLiteral("Flag"), kBool},        {QStringLiteral("Num"), kDouble},
                 {QStringLiteral("Note"), kMemo},        {QStringLiteral("B"), kByte},
                 {QStringLiteral("I"), kInteger},        {QStringLiteral("C"), kCurrency},
                 {QStringLiteral("S"), kSingle},         {QStringLiteral("D"), kDate},
                 {QStringLiteral("Bin"), kBinary, 10},   {QStringLiteral("O"), kOle},
                 {QStringLiteral("G"), kGuid},           {QStringLiteral("Dec"), kDecimal, 0, false, 10, 2}};
    t.rows.push_back({1, QString::fromUtf8("写真\tabc\\"), true, 0.1, QStringLiteral("line1\r\nline2"), 200, -3,
                      12.3456, 2.5f, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)), QByteArray("\x01\x00\x02", 3),
                      QByteArray("ole"), QStringLiteral("{12345678-9abc-def0-1234-56789abcdef0}"), -123.45});
    t.rows.push_back({7, QString(), false, QVariant(), QString(20000, QChar(u'長')), QVariant(), QVariant(), QVariant(),
                      QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    return t;
}

QString WriteSample(const std::vector<Table>& tables) {
    const QString path = DvTest::TempDir() + QStringLiteral("/sample.mdb");
    QString error;
    EXPECT_TRUE(WriteJetFile(path, tables, &error)) << error.toStdString();
    return path;
}

// A stand-in reader program: a shell script with the given body.
QString FakeReader(const QByteArray& body) {
    const QString path = DvTest::WriteFile(QStringLiteral("fake-reader.sh"), "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

class JetReader : public testing::Test {
protected:
    void SetUp() override { jet::RegisterJetFormat(Reader()); }
    void TearDown() override { jet::RegisterJetFormat(Reader()); }
};

}  // namespace

TEST_F(JetReader, EveryColumnKindKeepsItsDefinitionAndExactValues) {
    const QString path = WriteSample({SampleTable()});
    dao::Database db = dao::DBEngine::OpenDatabase(path, false, true);
    ASSERT_TRUE(db) << Err::Number();
    EXPECT_TRUE(db.ReadOnly());
    ASSERT_EQ(db.TableDefs().Count(), 1);
    dao::TableDef td = db.TableDefs()["tSample"];
    ASSERT_TRUE(td);

    struct Expected {
        const char* name;
        int type;
        int size;
        int attributes;  // -1: not looked at
    };
    const Expected columns[] = {
        {"ID", dao::dbLong, 4, 17},    {"Name", dao::dbText, 50, -1},  {"Flag", dao::dbBoolean, 1, -1},
        {"Num", dao::dbDouble, 8, -1}, {"Note", dao::dbMemo, 0, -1},   {"B", dao::dbByte, 1, -1},
        {"I", dao::dbInteger, 2, -1},  {"C", dao::dbCurrency, 8, -1},  {"S", dao::dbSingle, 4, -1},
        {"D", dao::dbDate, 8, -1},     {"Bin", dao::dbBinary, -1, -1}, {"O", dao::dbLongBinary, 0, -1},
        {"G", dao::dbText, 38, -1},    {"Dec", dao::dbDouble, 8, -1},
    };
    ASSERT_EQ(td.Fields().Count(), int(std::size(columns)));
    for (int i = 0; i < td.Fields().Count(); ++i) {
        const dao::Field f = td.Fields()[i];
        SCOPED_TRACE(columns[i].name);
        EXPECT_EQ(f.Name(), QString::fromLatin1(columns[i].name));
        EXPECT_EQ(f.Type(), columns[i].type);
        if (columns[i].size >= 0) {
            EXPECT_EQ(f.Size(), columns[i].size);
        }
        if (columns[i].attributes >= 0) {
            EXPECT_EQ(f.Attributes(), columns[i].attributes);
        }
    }

    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tSample ORDER BY ID"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs.Value("ID").toInt(), 1);
    EXPECT_EQ(rs.Value("Name").toString(), QString::fromUtf8("写真\tabc\\"));
    EXPECT_TRUE(rs.Value("Flag").toBool());
    EXPECT_EQ(db.ScalarValue(QStringLiteral("SELECT Flag FROM tSample WHERE ID = 1")).toInt(), -1) << "True is -1";
    EXPECT_EQ(rs.Value("Num").toDouble(), 0.1);  // exact, not a printed 16-digit approximation
    EXPECT_EQ(rs.Value("Note").toString(), QStringLiteral("line1\r\nline2"));
    EXPECT_EQ(rs.Value("B").toInt(), 200);
    EXPECT_EQ(rs.Value("I").toInt(), -3);
    EXPECT_DOUBLE_EQ(rs.Value("C").toDouble(), 12.3456);
    EXPECT_EQ(rs.Value("S").toDouble(), 2.5);
    EXPECT_EQ(rs.Value("D").toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(rs.Value("Bin").toByteArray(), QByteArray("\x01\x00\x02", 3));
    EXPECT_EQ(rs.Value("O").toByteArray(), QByteArray("ole"));
    EXPECT_EQ(rs.Value("G").toString(), QStringLiteral("{12345678-9ABC-DEF0-1234-56789ABCDEF0}"));
    EXPECT_DOUBLE_EQ(rs.Value("Dec").toDouble(), -123.45);

    ASSERT_TRUE(rs.MoveNext());
    EXPECT_EQ(rs.Value("ID").toInt(), 7);
    EXPECT_TRUE(rs.Value("Name").isValid() && !rs.Value("Name").isNull()) << "an empty text is not Null";
    EXPECT_EQ(rs.Value("Name").toString(), QString());
    EXPECT_EQ(rs.Value("Flag").toInt(), 0);
    for (const char* name : {"Num", "B", "I", "C", "S", "D", "Bin", "O", "G", "Dec"})
        EXPECT_TRUE(dao::IsNull(rs.Value(QString::fromLatin1(name)))) << name;
    EXPECT_EQ(rs.Value("Note").toString(), QString(20000, QChar(u'長'))) << "a memo over 16 KB comes whole";
}

TEST_F(JetReader, ManyRowsOverSeveralPagesAndSeveralTables) {
    Table big;
    big.name = QStringLiteral("tBig");
    big.columns = {{QStringLiteral("Id"), kLong}, {QStringLiteral("Text"), kText, 255}};
    for (int i = 1; i <= 300; ++i)
        big.rows.push_back({i, QStringLiteral("row %1 ").arg(i) + QString(100, QChar('z'))});
    Table empty;
    empty.name = QStringLiteral("tEmpty");
    empty.columns = {{QStringLiteral("Only"), kInteger}};
    const QString path = WriteSample({big, empty});

    dao::Database db = dao::DBEngine::OpenDatabase(path, false, true);
    ASSERT_TRUE(db);
    EXPECT_EQ(db.ScalarValue(QStringLiteral("SELECT COUNT(*) FROM tBig")).toInt(), 300);
    EXPECT_EQ(db.ScalarValue(QStringLiteral("SELECT SUM(Id) FROM tBig")).toInt(), 300 * 301 / 2);
    EXPECT_EQ(db.ScalarValue(QStringLiteral("SELECT Text FROM tBig WHERE Id = 250")).toString(),
              QStringLiteral("row 250 ") + QString(100, QChar('z')));
    EXPECT_EQ(db.ScalarValue(QStringLiteral("SELECT COUNT(*) FROM tEmpty")).toInt(), 0);
    EXPECT_FALSE(db.TableDefs().Contains(QStringLiteral("MSysObjects")));
}

TEST_F(JetReader, WritableOpenIsRefusedAndTheFileStaysAsItWas) {
    const QString path = WriteSample({SampleTable()});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    Err::Clear();
    EXPECT_FALSE(dao::DBEngine::OpenDatabase(path, false, false));
    EXPECT_EQ(Err::Number(), 3027);
    dao::Database db = dao::DBEngine::OpenDatabase(path, true, true);
    ASSERT_TRUE(db);
    EXPECT_FALSE(db.Execute(QStringLiteral("DELETE FROM tSample")));
    db.Close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// mdbtools' own programs read the writer's files, so the fixtures do not merely agree with our reader.
TEST(JetWriterFiles, ReadByMdbTools) {
    const QString path = WriteSample({SampleTable()});
    QProcess tables;
    tables.start(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path});
    ASSERT_TRUE(tables.waitForFinished(30000)) << "mdb-tables (package mdbtools) must be installed";
    EXPECT_EQ(tables.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(tables.readAllStandardOutput()).trimmed(), QStringLiteral("tSample"));

    QProcess exporter;
    exporter.start(QStringLiteral("mdb-export"), {path, QStringLiteral("tSample")});
    ASSERT_TRUE(exporter.waitForFinished(30000));
    EXPECT_EQ(exporter.exitCode(), 0);
    const QString csv = QString::fromUtf8(exporter.readAllStandardOutput());
    EXPECT_TRUE(csv.startsWith(QStringLiteral("ID,Name,Flag,Num,Note,B,I,C,S,D,Bin,O,G,Dec\n1,")));
    EXPECT_TRUE(csv.contains(QStringLiteral("\"{12345678-9ABC-DEF0-")) && csv.contains(QStringLiteral("}\",-123.45\n")))
        << csv.left(300).toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral(",\"") + QString(20000, QChar(u'長')) + QStringLiteral("\",")))
        << "the long memo";
}

TEST_F(JetReader, FailedLoadsAnswer3343) {
    const QString good = WriteSample({SampleTable()});
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();

    struct Case {
        const char* what;
        QByteArray fileBytes;   // empty: the good file
        QByteArray readerBody;  // empty: the real reader
        int timeoutMs;
    };
    const Case cases[] = {
        {"a file cut at a page's end", bytes.left(4 * 4096), {}, 120000},
        {"a file cut inside a page", bytes.left(3 * 4096 + 100), {}, 120000},
        {"a reader that hangs", {}, "sleep 30", 500},
        {"a reader that crashes", {}, "kill -SEGV $$", 120000},
        {"a reader that fails", {}, "echo 'dvjet\t1'; exit 3", 120000},
        {"output that does not parse",
         {},
         "printf 'dvjet\\t1\\ntable\\tt\\ncolumn\\tA\\t4\\t0\\t1\\nrow\\tIx\\nend\\n'",
         120000},
        {"output cut before its end", {}, "printf 'dvjet\\t1\\ntable\\tt\\ncolumn\\tA\\t4\\t0\\t1\\n'", 120000},
        {"a date beyond Jet's calendar",
         {},
         "printf 'dvjet\\t1\\ntable\\tt\\ncolumn\\tD\\t8\\t8\\t0\\nrow\\tF7FEFFFFFFFFFFFFF\\nend\\n'",
         120000},
        {"a date that is no number",
         {},
         "printf 'dvjet\\t1\\ntable\\tt\\ncolumn\\tD\\t8\\t8\\t0\\nrow\\tF7FF8000000000000\\nend\\n'",
         120000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString path = good;
        if (!c.fileBytes.isEmpty())
            path = DvTest::WriteFile(QStringLiteral("damaged.mdb"), c.fileBytes);
        jet::RegisterJetFormat(c.readerBody.isEmpty() ? Reader() : FakeReader(c.readerBody), c.timeoutMs);
        Err::Clear();
        EXPECT_FALSE(dao::DBEngine::OpenDatabase(path, false, true));
        EXPECT_EQ(Err::Number(), 3343);
    }
    // The process goes on, and the next open with the real reader works.
    jet::RegisterJetFormat(Reader());
    EXPECT_TRUE(dao::DBEngine::OpenDatabase(good, false, true));
}
