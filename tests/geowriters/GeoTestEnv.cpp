/*
 * Sets up the surroundings a geology writer test runs in and checks what the writer leaves behind.
 * SetUp makes a private program folder, a task with its database and an output folder, and keeps
 * their paths in the fixture. A test then fills tables with Exec and places files with TaskFile,
 * runs a writer through Write, and reads the results with Column, Records and Notes. ProveDtd
 * hands the written file, and spoiled copies of it, to xmllint through Valid. The helpers build
 * their paths from what SetUp stored, so it has to succeed first.
 */
#include "tests/geowriters/GeoTestEnv.h"

#include "platform/base/Cp932.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/Dao.h"
#include "common/StringTable.h"
#include "taskdb/mdlDBAccess.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace DvXMLD2;

namespace {

const char* const kKKD[] = {"BORING.XML",   "BED0001.XML",  "COREPIC.XML",  "GRNDTST.XML", "STLIST.XML",
                            "OTHRFLS.XML",  "BRG0130.DTD",  "BRG0140.DTD",  "BED0200.DTD", "BED0201.DTD",
                            "CPIC0100.DTD", "GTST0100.DTD", "GTST0110.DTD", "ST0100.DTD",  "ST0200.DTD",
                            "OTHR0100.DTD", "OTHR0101.DTD"};

// The file is closed when f goes out of scope, so xmllint finds the whole text once this returns.
void WriteCp932(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Cp932::Encode(text));
}

}  // namespace

void GeoTest::SetUp() {
    QStringList files = {"design.tpl", "photo.tpl", "Data/DsgnInfo.dat", "Boring.dat", "Data/SoftInfo.dat"};
    for (const char* name : kKKD)
        files << QStringLiteral("define/KKD/") + QLatin1String(name);
    program = DvTest::UsePrivateProgramFolder(files);
    ASSERT_FALSE(program.isEmpty());
    StringTable::UseFolder(QStringLiteral("DvXMLD2"), QStringLiteral(DV_PROGRAM_DIR_STR "/strings/DvXMLD2"));
    task = DvTest::TempDir() + QStringLiteral("/task");
    ASSERT_TRUE(DvD20::mdlDBAccess::CreateTaskFolder(task));
    {
        // The block destroys scope before the state it was given, and both before a test opens the
        // database through dao.
        DvD20::mdlDBAccess::State state(false);
        DvD20::mdlDBAccess::StateScope scope(state);
        DvD20::mdlDBAccess::InitDatabaseEngine(false);
        ASSERT_TRUE(DvD20::mdlDBAccess::OpenTask(task));
        DvD20::mdlDBAccess::CloseTask();
        DvD20::mdlDBAccess::ReleaseDatabases();
    }
    out = DvTest::TempDir() + QStringLiteral("/out");
    QDir().mkpath(out);
    Err::Clear();
}

void GeoTest::TearDown() {
    DvTest::RestoreProgramFolder();
    StringTable::UseFolder(QStringLiteral("DvXMLD2"), QString());
    Err::Clear();
}

// Values bind to the question marks in order. A failed ASSERT leaves only this helper: the failure
// is recorded and the calling test runs on.
void GeoTest::Exec(const QString& sql, const QVariantList& values) {
    dao::Database d = dao::DBEngine::OpenDatabase(task + QStringLiteral("/design.dt"));
    ASSERT_TRUE(d);
    dao::Params params;
    for (const QVariant& v : values)
        params.append(v);
    ASSERT_TRUE(d.Execute(sql, params)) << qPrintable(sql) << " " << qPrintable(Err::Description());
    d.Close();
}

// NULL and empty text both come back as an empty string, so an expected QString() matches either.
QStringList GeoTest::Column(const QString& sql) {
    QStringList values;
    dao::Database d = dao::DBEngine::OpenDatabase(task + QStringLiteral("/design.dt"), false, true);
    dao::Recordset rs = d.OpenRecordset(sql);
    for (; rs && !rs.Eof(); rs.MoveNext())
        values << rs.Value(0).toString();
    // Lets go of the recordset before its database is closed.
    rs = dao::Recordset();
    d.Close();
    return values;
}

QString GeoTest::TaskFile(const QString& relative, qint64 size) {
    const QString path = task + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(size, 'x'));
    return path;
}

QString GeoTest::Write(GeologyWriterBase& writer, qint32 standardType, const QString& name, bool dataCheck) {
    writer.SetDataCheck(dataCheck);
    writer.SetKojiFile(task + QStringLiteral("/design.dt"));
    writer.SetStandardType(standardType);
    if (!writer.CreateXMLDoc())
        return QString();
    if (!writer.SaveXMLDoc(out + QLatin1Char('/') + name))
        return QString();
    return ReadCp932(out + QLatin1Char('/') + name);
}

// Strips the temporary folders so that expectations hold on each run: a 300 byte file gives
// "/BORING/LOG/BRG0003.TIF <- BORING/LOG/a.tif 300". A source outside both folders keeps its full
// path.
QStringList GeoTest::Records(const GeologyWriterBase& writer) {
    QStringList records;
    const QString kkd = program + QStringLiteral("/define/KKD/");
    for (const auto& f : writer.Files()) {
        QString source = f->SrcFileName;
        if (source.startsWith(task + QLatin1Char('/')))
            source = source.mid(task.size() + 1);
        else if (source.startsWith(kkd))
            source = QStringLiteral("KKD/") + source.mid(kkd.size());
        records << f->FileName + QStringLiteral(" <- ") + source + QLatin1Char(' ') + QString::number(f->FileLen);
    }
    return records;
}

QStringList GeoTest::Notes(GeologyWriterBase& writer) {
    QStringList notes;
    for (const auto& r : writer.ErrorLogs())
        notes << r->ShownMessage();
    return notes;
}

void GeoTest::ProveDtd(const QString& file, const QString& dtd, const QString& version, const QString& required) {
    const QString path = out + QLatin1Char('/') + file;
    // QFile::copy refuses to overwrite, so a DTD left by an earlier call goes first. It must lie
    // beside the XML, where xmllint looks up the relative name in the DOCTYPE.
    QFile::remove(out + QLatin1Char('/') + dtd);
    ASSERT_TRUE(QFile::copy(program + QStringLiteral("/define/KKD/") + dtd, out + QLatin1Char('/') + dtd))
        << qPrintable(dtd);
    QString why;
    // This also guards the refusals below: Valid is false when xmllint cannot run, which alone
    // would let them pass.
    EXPECT_TRUE(Valid(path, &why)) << qPrintable(file) << "\n" << qPrintable(why);
    const QString text = ReadCp932(path);

    QString other = text;
    // If the text does not hold this version, nothing is replaced, the copy stays valid and the
    // check below fails.
    other.replace(QStringLiteral("DTD_version=\"") + version + QLatin1Char('"'),
                  QStringLiteral("DTD_version=\"9.99\""));
    WriteCp932(out + QStringLiteral("/version.xml"), other);
    EXPECT_FALSE(Valid(out + QStringLiteral("/version.xml"))) << qPrintable(file);

    if (!required.isEmpty()) {
        QString dropped = text;
        const qsizetype at = dropped.indexOf(QLatin1Char('<') + required + QLatin1Char('>'));
        ASSERT_GE(at, 0) << qPrintable(required);
        const QString close = QStringLiteral("</") + required + QLatin1Char('>');
        // Cuts the first such element with both its tags: <測地系>1</測地系> found at 100 has its
        // closing tag at 106, so 106 + 6 - 100 = 12 characters go.
        dropped.remove(at, dropped.indexOf(close, at) + close.size() - at);
        WriteCp932(out + QStringLiteral("/dropped.xml"), dropped);
        EXPECT_FALSE(Valid(out + QStringLiteral("/dropped.xml"))) << qPrintable(required);
    }

    QString undeclared = text;
    // The last closing tag is the root's, so the new element becomes the root's last child.
    undeclared.insert(undeclared.lastIndexOf(QStringLiteral("</")), QStringLiteral("<未定義>x</未定義>"));
    WriteCp932(out + QStringLiteral("/undeclared.xml"), undeclared);
    EXPECT_FALSE(Valid(out + QStringLiteral("/undeclared.xml"))) << qPrintable(file);
}

QStringList Lines(const QString& text) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString ReadCp932(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? Cp932::Decode(f.readAll()) : QString();
}

// False also when xmllint does not start or runs past the time cap; why is then left untouched.
bool Valid(const QString& file, QString* why) {
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--valid"), QStringLiteral("--noout"), file});
    if (!lint.waitForFinished(DvTest::kWaitCapMs))
        return false;
    if (why)
        *why = QString::fromUtf8(lint.readAllStandardError());
    return lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
}
