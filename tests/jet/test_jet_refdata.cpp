// Jet files written by Access (the shared reference folder jet/, when it is there; DV_REFDATA_DIR
// names another): every table of every Jet 4 file read through the database layer as mdbtools'
// mdb-export reads it (row counts, texts, numbers, dates, Booleans); Jet 3 files refused with 3343.
#include "platform/base/ErrObject.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Workspace.h"
#include "platform/jet/JetFormat.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The separators hold control characters, and -Q below turns quoting off, so commas, quotes and
// line breaks inside a text can't split a row or a field in the wrong place.
const QString kField = QStringLiteral("<F\x1f>");
const QString kRow = QStringLiteral("<R\x1e>\n");
// Null needs a mark of its own: without it a Null and an empty text would both arrive as an empty
// field.
const QString kNull = QStringLiteral("\x1d");

// A folder named by the variable is returned without a look at the disk. If it doesn't exist, the
// test fails on its count of Jet 4 files; only an empty result here makes it skip.
QString ReferenceFolder() {
    const QString given = qEnvironmentVariable("DV_REFDATA_DIR");
    if (!given.isEmpty())
        return given + QStringLiteral("/jet");
    // The shared folder beside the checkout or beside the folder of worktrees.
    QDir up(QStringLiteral(DV_TEST_DATA_DIR_STR "/../.."));
    // cdUp runs before each look, so the start folder itself is not tried, only the three folders
    // above it.
    for (int level = 0; level < 3 && up.cdUp(); ++level)
        if (QFileInfo(up.filePath(QStringLiteral("shared/refdata/jet"))).isDir())
            return up.filePath(QStringLiteral("shared/refdata/jet"));
    return QString();
}

// mdb-export's rows of a table, each a list of its fields (kNull for Null).
QList<QStringList> Exported(const QString& file, const QString& table) {
    QProcess tool;
    // -D and -T get the same pattern, so Same can read date-only and date-time columns with one
    // format.
    tool.start(QStringLiteral("mdb-export"),
               {QStringLiteral("-H"), QStringLiteral("-Q"), QStringLiteral("-d"), kField, QStringLiteral("-R"), kRow,
                QStringLiteral("-0"), kNull, QStringLiteral("-D"), QStringLiteral("%Y-%m-%d %H:%M:%S"),
                QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"), file, table});
    // A failed or overlong run gives one row of one field, which also breaks the row count of an
    // empty table, so the failure can't pass for "no rows".
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
        return {{QStringLiteral("<mdb-export failed>")}};
    QStringList rows = QString::fromUtf8(tool.readAllStandardOutput()).split(kRow);
    // Each row ends with kRow, so the split leaves an empty piece at the end. Empty output also
    // splits into one empty piece, and an empty table thus gives no rows.
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    QList<QStringList> out;
    for (const QString& row : rows)
        out << row.split(kField);
    return out;
}

// Whether the layer's value is what mdb-export printed for a column of that type.
bool Same(const QVariant& ours, int type, const QString& theirs) {
    // Booleans come before the Null checks because mdb-export prints them as 1 or 0; anything but
    // "1" counts as False.
    if (type == dao::dbBoolean)
        return ours.toBool() == (theirs == QLatin1String("1"));
    if (theirs == kNull)
        return dao::IsNull(ours);
    if (dao::IsNull(ours))
        return false;
    switch (type) {
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong: return ours.toString() == theirs;
    case dao::dbSingle:
    case dao::dbDouble:
    case dao::dbCurrency: {
        const double a = ours.toDouble(), b = theirs.toDouble();
        // The tolerance is relative above 1 and absolute below it: 2,000,000 may differ by 2, but
        // 0.5 only by 0.000001.
        return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a));  // mdb-export prints fewer digits
    }
    case dao::dbDate: {
        const QDateTime b = QDateTime::fromString(theirs, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // secsTo returns 0 for an invalid date, so without isValid a text that didn't parse would
        // count as equal.
        return b.isValid() && std::llabs(ours.toDateTime().secsTo(b)) <= 1;
    }
    case dao::dbText:
    case dao::dbMemo: return ours.toString().compare(theirs, Qt::CaseInsensitive) == 0 || ours.toString() == theirs;
    default: return true;  // binaries: mdb-export's forms of them are not compared
    }
}

}  // namespace

TEST(JetReference, EveryJet4TableReadsAsMdbExportReadsIt) {
    const QString folder = ReferenceFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "no reference folder of Jet files";
    // Once there are files to compare, a missing tool is a failure and no reason to skip.
    ASSERT_EQ(QProcess::execute(QStringLiteral("mdb-export"), {QStringLiteral("--version")}), 0)
        << "mdb-export (mdbtools, scripts/install-deps.sh) is needed";
    jet::RegisterJetFormat(DvTest::ProgramDir() + QStringLiteral("/dvjetread"));
    int jet4 = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name)) {
        SCOPED_TRACE(qPrintable(file.fileName()));
        QFile bytes(file.filePath());
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
        const QByteArray head = bytes.read(0x15);
        // Offset 0x14 holds the Jet version, 0 for Jet 3. The size check comes first because at()
        // must not go past the end.
        const bool isJet3 = head.size() == 0x15 && head.at(0x14) == 0;
        dao::Database db = dao::DBEngine::OpenDatabase(file.filePath(), false, true);
        if (isJet3) {
            EXPECT_FALSE(db);
            EXPECT_EQ(Err::Number(), 3343);
            // The error number outlives the failed open, so it is cleared before the next file.
            Err::Clear();
            continue;
        }
        ASSERT_TRUE(db) << Err::Number();
        ++jet4;
        for (int t = 0; t < db.TableDefs().Count(); ++t) {
            const QString table = db.TableDefs()[t].Name();
            SCOPED_TRACE(qPrintable(table));
            const QList<QStringList> theirs = Exported(file.filePath(), table);
            // Rows are compared by position, so the recordset must deliver them in the order in
            // which mdb-export prints them.
            dao::Recordset rs = db.OpenRecordset(table, {}, dao::dbOpenTable);
            ASSERT_TRUE(rs);
            int row = 0;
            for (; !rs.Eof(); rs.MoveNext(), ++row) {
                // These two checks are ASSERTs because at() below needs a valid index; a wrong
                // value is only an EXPECT, so the other fields are still compared.
                ASSERT_LT(row, theirs.size()) << "more rows than mdb-export";
                const QStringList& fields = theirs.at(row);
                ASSERT_EQ(fields.size(), rs.Fields().Count()) << row;
                for (int c = 0; c < rs.Fields().Count(); ++c) {
                    const dao::Field f = rs.Fields()[c];
                    EXPECT_TRUE(Same(f.Value(), f.Type(), fields.at(c)))
                        << "row " << row << " " << qPrintable(f.Name()) << ": "
                        << qPrintable(f.Value().toString().left(80)) << " / " << qPrintable(fields.at(c).left(80));
                }
            }
            // The loop catches surplus rows; this catches missing ones.
            EXPECT_EQ(row, theirs.size());
        }
        db.Close();
    }
    // Without this, a folder with no Jet 4 file would pass with nothing compared.
    EXPECT_GT(jet4, 0);
}
