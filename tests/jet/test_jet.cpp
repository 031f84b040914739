// The Jet reader: writer-made Jet 4 files opened read-only through the database layer, every column
// kind and value exact, and what Access leaves after edits (compressed text, dropped columns, moved
// and deleted rows); the ways a load fails (a Jet 3 or damaged file, a reader that hangs, crashes,
// exits with an error or writes what does not parse), each an open failing with 3343; and, where the
// shared reference folder is there, files written by Access read as mdbtools' mdb-export reads them.
#include "platform/base/ErrObject.h"
#include "platform/dao/Database.h"
#include "platform/dao/Workspace.h"
#include "platform/jet/JetFormat.h"
#include "tests/support/JetWriter.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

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

// mdb-export's CSV: fields separated by commas, records by line feeds, text-like fields quoted with
// doubled quotes inside (and line breaks kept); a field tells whether it was quoted.
struct CsvField {
    QString text;
    bool quoted = false;
};

std::vector<std::vector<CsvField>> ParseCsv(const QString& text) {
    std::vector<std::vector<CsvField>> records;
    std::vector<CsvField> record;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        CsvField field;
        if (text[i] == QLatin1Char('"')) {
            field.quoted = true;
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        field.text += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.text += text[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\n'))
                ++i;
            field.text = text.mid(start, i - start);
        }
        record.push_back(field);
        if (i < n && text[i] == QLatin1Char(',')) {
            ++i;
            continue;
        }
        if (i < n)
            ++i;  // the line feed
        records.push_back(record);
        record.clear();
    }
    return records;
}

const QString kExportNull = QStringLiteral("<NULL>");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One value as both sides can write it: numbers to the digits the column's type holds, money in
// ten-thousandths, dates to the second, bytes in upper-case hex. mdb-export writes an empty text as
// Null, so the two are one here (the tests of the writer's files tell them apart).
bool IsText(int type) { return type == dao::dbText || type == dao::dbMemo; }
const QString kNullText = QStringLiteral("(Null)");

QString Canonical(int type, const QVariant& ours) {
    if (dao::IsNull(ours) || (IsText(type) && ours.toString().isEmpty()))
        return kNullText;
    switch (type) {
    case dao::dbBoolean: return ours.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong: return QString::number(ours.toLongLong());
    case dao::dbCurrency: return QString::number(qRound64(ours.toDouble() * 10000.0));
    case dao::dbSingle: return QString::number(double(float(ours.toDouble())), 'g', 7);
    case dao::dbDouble: return QString::number(ours.toDouble(), 'g', 15);
    case dao::dbDate: return ours.toDateTime().toString(kDateFormat);
    case dao::dbBinary:
    case dao::dbLongBinary: return QString::fromLatin1(ours.toByteArray().toHex().toUpper());
    default: return QLatin1Char('"') + ours.toString();
    }
}

QString CanonicalExport(int type, const CsvField& field) {
    if ((!field.quoted && field.text == kExportNull) || (IsText(type) && field.text.isEmpty()))
        return kNullText;
    switch (type) {
    case dao::dbCurrency: return QString::number(qRound64(field.text.toDouble() * 10000.0));
    case dao::dbSingle: return QString::number(double(float(field.text.toDouble())), 'g', 7);
    case dao::dbDouble: return QString::number(field.text.toDouble(), 'g', 15);
    case dao::dbBinary:
    case dao::dbLongBinary: return field.text.toUpper();
    case dao::dbBoolean:
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
    case dao::dbDate: return field.text;
    default: return QLatin1Char('"') + field.text;
    }
}

// Compares every table of a Jet 4 file, opened through the layer, with mdb-export's output: the
// tables, each table's columns, and its rows as a multiset (a table has no order; libmdb returns a
// moved row where its data lies). Returns the differences found (empty when the file agrees) and
// counts the rows read.
QStringList DifferencesFromMdbExport(const QString& path, int* rowsRead) {
    QStringList differences;
    dao::Database db = dao::DBEngine::OpenDatabase(path, false, true);
    if (!db)
        return {QStringLiteral("the open fails with %1").arg(Err::Number())};
    QStringList exported = RunTool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path}).split(QLatin1Char('\n'));
    exported.removeAll(QString());
    QStringList ours;
    for (int i = 0; i < db.TableDefs().Count(); ++i)
        ours << db.TableDefs()[i].Name();
    exported.sort();
    ours.sort();
    if (exported != ours)
        differences
            << QStringLiteral("tables: %1 / ours %2").arg(exported.join(QLatin1Char(',')), ours.join(QLatin1Char(',')));
    for (const QString& table : exported) {
        if (!ours.contains(table))
            continue;
        const QString csv = RunTool(QStringLiteral("mdb-export"),
                                    {QStringLiteral("-0"), kExportNull, QStringLiteral("-b"), QStringLiteral("hex"),
                                     QStringLiteral("-D"), QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("-T"),
                                     QStringLiteral("%Y-%m-%d %H:%M:%S"), path, table});
        const auto records = ParseCsv(csv);
        dao::Recordset rs = db.OpenRecordset(table);
        if (records.empty() || !rs) {
            differences << table + QStringLiteral(": not read");
            continue;
        }
        const dao::Fields fields = rs.Fields();
        QStringList header, names;
        std::vector<int> types;
        for (const CsvField& f : records[0])
            header << f.text;
        for (int c = 0; c < fields.Count(); ++c) {
            names << fields[c].Name();
            types.push_back(fields[c].Type());
        }
        if (header != names) {
            differences << table + QStringLiteral(": columns %1 / ours %2")
                                       .arg(header.join(QLatin1Char(',')), names.join(QLatin1Char(',')));
            continue;
        }
        QStringList expected, actual;
        for (size_t r = 1; r < records.size(); ++r) {
            QStringList row;
            for (size_t c = 0; c < records[r].size() && c < types.size(); ++c)
                row << CanonicalExport(types[c], records[r][c]);
            expected << row.join(QLatin1Char('\x1f'));
        }
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList row;
            for (int c = 0; c < fields.Count(); ++c)
                row << Canonical(types[size_t(c)], rs.Value(c));
            actual << row.join(QLatin1Char('\x1f'));
        }
        *rowsRead += int(actual.size());
        if (expected.size() != actual.size())
            differences << table + QStringLiteral(": %1 rows / ours %2").arg(expected.size()).arg(actual.size());
        expected.sort();
        actual.sort();
        for (qsizetype r = 0, shown = 0; r < std::min(expected.size(), actual.size()) && shown < 3; ++r) {
            if (expected[r] != actual[r]) {
                differences << table +
                                   QStringLiteral(": row %1 / ours %2").arg(expected[r].left(200), actual[r].left(200));
                ++shown;
            }
        }
    }
    return differences;
}

// The shared reference folder of Jet files written by Access: DV_REFDATA_DIR, or the "shared/refdata"
// folder beside one of the source tree's parents; "" when there is none.
QString RefDataJetDir() {
    QString root = QProcessEnvironment::systemEnvironment().value(QStringLiteral("DV_REFDATA_DIR"));
    if (!root.isEmpty())
        return QDir(root + QStringLiteral("/jet")).exists() ? root + QStringLiteral("/jet") : QString();
    for (QDir dir(DvTest::DataDir()); dir.cdUp();) {
        const QString candidate = dir.absolutePath() + QStringLiteral("/shared/refdata/jet");
        if (QDir(candidate).exists())
            return candidate;
    }
    return QString();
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
    ASSERT_TRUE(tables.waitForFinished(DvTest::kWaitCapMs)) << "mdb-tables (package mdbtools) must be installed";
    EXPECT_EQ(tables.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(tables.readAllStandardOutput()).trimmed(), QStringLiteral("tSample"));

    QProcess exporter;
    exporter.start(QStringLiteral("mdb-export"), {path, QStringLiteral("tSample")});
    ASSERT_TRUE(exporter.waitForFinished(DvTest::kWaitCapMs));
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
        const char* reason;  // what the error's description says after the layer's text
    };
    const char* const damaged = "ファイルの内容を解釈できません。ファイルが壊れています。";
    const Case cases[] = {
        {"a file cut at a page's end",
         bytes.left(4 * 4096),
         {},
         120000,
         "Jet 4 形式のデータベースではないか、ファイルが壊れています。"},
        {"a file cut inside a page",
         bytes.left(3 * 4096 + 100),
         {},
         120000,
         "ファイルが途中で切れているか、壊れています。"},
        {"a Jet 3 file",
         QByteArray(bytes).replace(0x14, 1, QByteArray(1, '\0')),
         {},
         120000,
         "Jet 3 形式 (Access 97 以前) のデータベースは読み込めません。"},
        {"a reader that hangs", {}, "sleep 30", 500, "読み込みが時間内に終わりませんでした。"},
        {"a reader that crashes", {}, "kill -SEGV $$", 120000, "読み込みプログラムが異常終了しました。"},
        {"a reader that fails",
         {},
         "echo 'dvjet\t1'; exit 3",
         120000,
         "読み取れない値があります。ファイルが壊れています。"},
        {"output that does not parse",
         {},
         "printf 'dvjet\\t1\\ntable\\tt\\ncolumn\\tA\\t4\\t0\\t1\\nrow\\tIx\\nend\\n'",
         120000,
         damaged},
        {"output cut before its end",
         {},
         "printf 'dvjet\\t1\\ntable\\tt\\ncolumn\\tA\\t4\\t0\\t1\\n'",
         120000,
         damaged},
        {"a date beyond Jet's calendar",
         {},
         "printf 'dvjet\\t1\\ntable\\tt\\ncolumn\\tD\\t8\\t8\\t0\\nrow\\tF7FEFFFFFFFFFFFFF\\nend\\n'",
         120000,
         damaged},
        {"a date that is no number",
         {},
         "printf 'dvjet\\t1\\ntable\\tt\\ncolumn\\tD\\t8\\t8\\t0\\nrow\\tF7FF8000000000000\\nend\\n'",
         120000,
         damaged},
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
        EXPECT_EQ(Err::Description().toStdString(),
                  (QStringLiteral("データベース形式 '") + path + QStringLiteral("' を認識できません。")).toStdString() +
                      c.reason);
    }
    // The process goes on, and the next open with the real reader works.
    jet::RegisterJetFormat(Reader());
    EXPECT_TRUE(dao::DBEngine::OpenDatabase(good, false, true));
}

// What Access leaves after edits: columns dropped after rows were written (the rows keep their
// values and null bits, so the later columns' numbers have gaps), rows an update moved to a later
// page (a pointer in their place), deleted rows. The moved rows come whole and in their place.
TEST_F(JetReader, DroppedColumnsMovedAndDeletedRows) {
    Table t;
    t.name = QStringLiteral("tEdited");
    t.columns = {{QStringLiteral("ID"), kLong},       {QStringLiteral("Gone"), kText, 20},
                 {QStringLiteral("Name"), kText, 50}, {QStringLiteral("GoneToo"), kLong},
                 {QStringLiteral("Size"), kInteger},  {QStringLiteral("Note"), kMemo}};
    t.columns[1].dropped = true;
    t.columns[3].dropped = true;
    for (int i = 1; i <= 7; ++i) {
        // Odd rows: the dropped text has a value and Name is Null; even rows the other way round.
        const bool odd = i % 2 == 1;
        t.rows.push_back({i, odd ? QVariant(QStringLiteral("gone%1").arg(i)) : QVariant(),
                          odd ? QVariant() : QVariant(QStringLiteral("name%1").arg(i)), 1000 + i, i * 10,
                          QStringLiteral("note %1 ").arg(i) + QString(40, QChar(u'記'))});
    }
    t.movedRows = {1, 2};
    t.deletedRows = {4};
    const QString path = WriteSample({t});

    dao::Database db = dao::DBEngine::OpenDatabase(path, false, true);
    ASSERT_TRUE(db) << Err::Number();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("tEdited"));
    ASSERT_TRUE(rs);
    QStringList names;
    for (int c = 0; c < rs.Fields().Count(); ++c)
        names << rs.Fields()[c].Name();
    EXPECT_EQ(names, QStringList({"ID", "Name", "Size", "Note"}));
    std::vector<int> ids;
    for (; !rs.Eof(); rs.MoveNext()) {
        const int id = rs.Value("ID").toInt();
        SCOPED_TRACE(id);
        ids.push_back(id);
        if (id % 2 == 1) {
            EXPECT_TRUE(dao::IsNull(rs.Value("Name")));
        } else {
            EXPECT_EQ(rs.Value("Name").toString(), QStringLiteral("name%1").arg(id));
        }
        EXPECT_EQ(rs.Value("Size").toInt(), id * 10);
        EXPECT_EQ(rs.Value("Note").toString(), QStringLiteral("note %1 ").arg(id) + QString(40, QChar(u'記')));
    }
    EXPECT_EQ(ids, std::vector<int>({1, 2, 3, 4, 6, 7})) << "the deleted row is left out, the moved ones stay in place";

    // mdbtools reads the fixture alike, so it holds what Access would have left.
    int rows = 0;
    const QStringList differences = DifferencesFromMdbExport(path, &rows);
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
}

// Jet 4 compresses texts and memos whose characters allow it: one-byte runs and two-byte runs, each
// switch marked by a zero byte; a text with a character that cannot be written so stays plain.
TEST_F(JetReader, CompressedTextReadsAsWritten) {
    const QStringList texts = {
        QStringLiteral("only ascii"),
        QString(),
        QString::fromUtf8("Grüße 日本語の文字 and back, ∑ at the end∑"),
        QString::fromUtf8("全角のみ"),
        QString::fromUtf8("a\u3000b"),  // U+3000 has a zero byte: stored plain
        QString::fromUtf8("line\r\nbreak\ttab"),
    };
    Table t;
    t.name = QStringLiteral("tCompressed");
    t.columns = {{QStringLiteral("ID"), kLong}, {QStringLiteral("Text"), kText, 255}, {QStringLiteral("Memo"), kMemo}};
    t.columns[1].compressed = true;
    t.columns[2].compressed = true;
    for (int i = 0; i < texts.size(); ++i)
        t.rows.push_back({i, texts[i], texts[i] + QStringLiteral(" memo")});
    // A memo long enough for long-value pages, its runs crossing the pages' ends.
    QString longMemo;
    for (int i = 0; i < 900; ++i)
        longMemo += QStringLiteral("ab") + QChar(u'字');
    t.rows.push_back({100, QStringLiteral("long"), longMemo});
    const QString path = WriteSample({t});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(f.readAll().contains(QByteArray("\xff\xfeonly ascii", 12))) << "the fixture holds compressed text";
    f.close();

    dao::Database db = dao::DBEngine::OpenDatabase(path, false, true);
    ASSERT_TRUE(db) << Err::Number();
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Text, Memo FROM tCompressed WHERE ID = ?"), {i});
        ASSERT_TRUE(rs && !rs.Eof());
        EXPECT_FALSE(dao::IsNull(rs.Value("Text")));
        EXPECT_EQ(rs.Value("Text").toString(), texts[i]);
        EXPECT_EQ(rs.Value("Memo").toString(), texts[i] + QStringLiteral(" memo"));
    }
    EXPECT_EQ(db.ScalarValue(QStringLiteral("SELECT Memo FROM tCompressed WHERE ID = 100")).toString(), longMemo);
    int rows = 0;
    const QStringList differences = DifferencesFromMdbExport(path, &rows);
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
}

// Every file of the shared reference folder: Jet 4 ones read as mdb-export reads them, Jet 3 ones
// refused. Skipped where the folder is not there.
TEST_F(JetReader, AccessFilesReadAsMdbExportReadsThem) {
    const QString folder = RefDataJetDir();
    if (folder.isEmpty())
        GTEST_SKIP() << "no shared reference folder (shared/refdata/jet)";
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder + QLatin1Char('/') + name;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(0x15);
        f.close();
        if (head.size() == 0x15 && head[0x14] == 0) {
            Err::Clear();
            EXPECT_FALSE(dao::DBEngine::OpenDatabase(path, false, true));
            EXPECT_EQ(Err::Number(), 3343);
            std::cout << name.toStdString() << ": Jet 3, refused\n";
            continue;
        }
        int rows = 0;
        const QStringList differences = DifferencesFromMdbExport(path, &rows);
        EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
        std::cout << name.toStdString() << ": "
                  << (differences.isEmpty() ? QStringLiteral("as mdb-export, %1 rows").arg(rows)
                                            : QStringLiteral("%1 differences").arg(differences.size()))
                         .toStdString()
                  << "\n";
    }
}
