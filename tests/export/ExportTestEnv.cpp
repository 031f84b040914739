#include "tests/export/ExportTestEnv.h"

#include "platform/base/ErrObject.h"
#include "platform/dao/Dao.h"
#include "tests/support/TestSupport.h"
#include "common/ComponentFactory.h"
#include "common/StringTable.h"
#include "taskdb/mdlDBAccess.h"
#include "xmltools/export/GeologyWriters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include "platform/base/Cp932.h"

using namespace DvXMLD2;

namespace ExportFakes {

QMap<QString, Script>& Scripts() {
    static QMap<QString, Script> scripts;
    return scripts;
}

QStringList& Calls() {
    static QStringList calls;
    return calls;
}

namespace {
const char* const kClasses[] = {"CExportXMLINDEX_D03", "CExportXMLINDEX_D02",  "CExportXMLREPORT_03",
                                "CExportXMLREPORT_02", "CExportXMLDRAWING_03", "CExportXMLDRAWING_02",
                                "CExportXMLPHOTO_03",  "CExportXMLPHOTO_02",   "CExportXMLSURVEY_02",
                                "CExportXMLSURV_02",   "CExportSURVEYDOCFiles"};
}

void RegisterAll() {
    for (const char* name : kClasses) {
        const QString className = QString::fromLatin1(name);
        if (!Scripts().contains(className))
            continue;
        ComponentFactory::Register(QStringLiteral("DvXMLD2.") + className,
                                   [className] { return new FakeWriter(className); });
    }
}

void UnregisterAll() {
    for (const char* name : kClasses)
        ComponentFactory::Unregister(QStringLiteral("DvXMLD2.") + QLatin1String(name));
}

FakeWriter::FakeWriter(const QString& className) : m_class(className), m_script(Scripts().value(className)) {}

void FakeWriter::SetStandardType(qint32 v) {
    Calls() << m_class + QStringLiteral(".StandardType=") + QString::number(v);
}

void FakeWriter::SetUpperStandardName(const QString& v) {
    Calls() << m_class + QStringLiteral(".UpperStandardName=") + v;
}

void FakeWriter::SetFirstMediaSize(qint64 v) {
    Calls() << m_class + QStringLiteral(".FirstMediaSize=") + QString::number(v);
}

void FakeWriter::SetMediaSize(qint64 v) { Calls() << m_class + QStringLiteral(".MediaSize=") + QString::number(v); }

qint32 FakeWriter::NeedMediaCount() const {
    return m_script.needMediaCount ? m_script.needMediaCount : m_needMediaCount;
}

qint64 FakeWriter::NeedSpace() const {
    if (m_script.needSpace >= 0)
        return m_script.needSpace;
    qint64 sum = 0;
    for (const auto& f : m_files)
        sum += f->FileLen;
    return sum;
}

bool FakeWriter::CreateXMLDoc() {
    Calls() << m_class + QStringLiteral(".Create DataCheck=") +
                   (m_dataCheck ? QStringLiteral("1") : QStringLiteral("0"));
    for (const QString& text : m_script.messages)
        m_logs.Add(0, 0, 0, 99, text);
    for (const CFile& f : m_script.files)
        m_files.Add(f.FileName, f.MediaNo ? f.MediaNo : 1, f.FileLen, f.SerialNo, f.SrcFileName, f.Category);
    return m_script.create;
}

bool FakeWriter::SaveXMLDoc(const QString& path) {
    if (!m_script.save)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(
        QStringLiteral("<%1 media=\"%2\" of=\"%3\"/>\r\n").arg(m_class).arg(m_mediaNo).arg(m_needMediaCount).toUtf8());
    return true;
}

}  // namespace ExportFakes

void ExportTest::SetUp() {
    program = DvTest::UsePrivateProgramFolder(
        {"design.tpl", "photo.tpl", "Data/DsgnInfo.dat", "Boring.dat", "Data/SoftInfo.dat"});
    ASSERT_FALSE(program.isEmpty());
    // Small stand-ins for the program's DTD and style files.
    auto stand_in = [&](const QString& relative, const QByteArray& bytes) {
        const QString path = program + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    for (const char* name : {"INDE_D03.DTD", "REP03.DTD", "DRAW03.DTD", "PHOTO03.DTD", "SURVEY02.DTD", "SURV_D02.DTD"})
        stand_in(QStringLiteral("define/KKD/") + QLatin1String(name), QByteArray(100, 'd'));
    for (const char* name : {"INDE_D03.XSL", "REP03.XSL", "Menu.htm", "Autorun.inf", "Menu1.htm", "INDEX.XSL"})
        stand_in(QStringLiteral("define/XSLD/") + QLatin1String(name), QByteArray(10, 's'));
    ASSERT_TRUE(QFileInfo(program + QStringLiteral("/define/KKD/REP03.DTD")).isFile()) << qPrintable(program);
    // The geology writers are the real ones, with their templates: a task without geology data
    // gives their no-data messages.
    for (const char* name : {"BORING.XML", "BED0001.XML", "COREPIC.XML", "GRNDTST.XML", "STLIST.XML", "OTHRFLS.XML"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(DV_PROGRAM_DIR_STR "/define/KKD/") + QLatin1String(name),
                                program + QStringLiteral("/define/KKD/") + QLatin1String(name)));
    ComponentFactory::Register(QStringLiteral("DvXMLD2.CExportXMLBORING"), [] { return new CExportXMLBORING; });
    ComponentFactory::Register(QStringLiteral("DvXMLD2.CExportXMLBORING_DATA"),
                               [] { return new CExportXMLBORING_DATA; });
    ComponentFactory::Register(QStringLiteral("DvXMLD2.CExportXMLBORING_PIC"), [] { return new CExportXMLBORING_PIC; });
    ComponentFactory::Register(QStringLiteral("DvXMLD2.CExportXMLBORING_GTST"),
                               [] { return new CExportXMLBORING_GTST; });
    ComponentFactory::Register(QStringLiteral("DvXMLD2.CExportXMLBORING_ST"), [] { return new CExportXMLBORING_ST; });
    ComponentFactory::Register(QStringLiteral("DvXMLD2.CExportXMLBORING_OTHRS"),
                               [] { return new CExportXMLBORING_OTHRS; });
    task = DvTest::TempDir() + QStringLiteral("/task");
    ASSERT_TRUE(DvD20::mdlDBAccess::CreateTaskFolder(task));
    {
        // Opened once, as the main program does, so that its records are stored in their normal form.
        DvD20::mdlDBAccess::State state(false);
        DvD20::mdlDBAccess::StateScope scope(state);
        DvD20::mdlDBAccess::InitDatabaseEngine(false);
        ASSERT_TRUE(DvD20::mdlDBAccess::OpenTask(task));
        DvD20::mdlDBAccess::CloseTask();
        DvD20::mdlDBAccess::ReleaseDatabases();
    }
    out = DvTest::TempDir() + QStringLiteral("/out");
    QDir().mkpath(out);
    // The survey element names come from the program's string table.
    StringTable::UseFolder(QStringLiteral("DvXMLD2"), QStringLiteral(DV_PROGRAM_DIR_STR "/strings/DvXMLD2"));
    ExportFakes::Scripts().clear();
    ExportFakes::Calls().clear();
    ExportFakes::Scripts()[QStringLiteral("CExportXMLINDEX_D03")] = {};
    // Fixed disk: no disc mode; plenty of room.
    CExportXML::SetDriveProbes({[](const QString&) { return 2; }, [](const QString&) { return qint64(1) << 40; },
                                [](const QString&) { return true; }, [](const QString&) { return 4096; }});
    Err::Clear();
}

void ExportTest::TearDown() {
    ExportFakes::UnregisterAll();
    CExportXML::ResetDriveProbes();
    DvD20::mdlDBAccess::CloseTask();
    DvD20::mdlDBAccess::ReleaseDatabases();
    DvTest::RestoreProgramFolder();
    StringTable::UseFolder(QStringLiteral("DvXMLD2"), QString());
    Err::Clear();
}

QList<CFile> ExportTest::Reports(int count, qint64 size, const QString& folder) {
    QList<CFile> files;
    for (int i = 1; i <= count; ++i) {
        CFile f;
        f.SrcFileName = TaskFile(QStringLiteral("REPORT/f%1.pdf").arg(i), size);
        f.FileName = folder + QStringLiteral("REP%1.PDF").arg(i, 3, 10, QLatin1Char('0'));
        f.FileLen = size;
        f.Category = 1;
        f.MediaNo = 1;
        files << f;
    }
    return files;
}

QString ExportTest::TaskFile(const QString& relative, qint64 size, char fill) {
    const QString path = task + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(size, fill));
    return path;
}

QStringList ExportTest::Messages(CExportXML& run) {
    QStringList lines;
    for (const auto& r : run.ErrorLogs())
        lines << r->ShownMessage();
    return lines;
}

QStringList ExportTest::Tree(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files << QDir(folder).relativeFilePath(it.filePath()) +
                     (it.fileInfo().isDir() ? QStringLiteral("/") : QString());
    }
    files.sort();
    return files;
}

void ExportTest::PrepareRun(CExportXML& run) {
    ExportFakes::RegisterAll();
    run.SetOwner(&owner);
    run.SetKojiFolder(task);
    run.SetSaveFolder(out);
}

// xmllint --valid on a file whose DTD lies beside it; true when it is valid.
void Exec(const QString& db, const QString& sql, const dao::Params& params) {
    dao::Database d = dao::DBEngine::OpenDatabase(db);
    ASSERT_TRUE(d) << qPrintable(db);
    ASSERT_TRUE(d.Execute(sql, params)) << qPrintable(sql);
    d.Close();
}

bool ValidByDtd(const QString& file, QString* output) {
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--valid"), QStringLiteral("--noout"), file});
    if (!lint.waitForFinished(60000))
        return false;
    if (output)
        *output = QString::fromUtf8(lint.readAllStandardError());
    return lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
}

QString ReadCp932File(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? Cp932::Decode(f.readAll()) : QString();
}

static void WriteCp932File(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Cp932::Encode(text));
}

void ProveDtd(const QString& folder, const QString& file, const QString& dtd, const QString& dropped,
              const QString& first, const QString& second, const QString& version) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(DV_PROGRAM_DIR_STR "/define/KKD/") + dtd, folder + QLatin1Char('/') + dtd))
        << qPrintable(dtd);
    QString why;
    const QString path = folder + QLatin1Char('/') + file;
    EXPECT_TRUE(ValidByDtd(path, &why)) << qPrintable(dtd) << "\n"
                                        << qPrintable(why) << qPrintable(ReadCp932File(path));
    const QString text = ReadCp932File(path);

    // An always-written element dropped.
    QString broken = text;
    const qsizetype at = broken.indexOf(QLatin1Char('<') + dropped + QLatin1Char('>'));
    ASSERT_GE(at, 0) << qPrintable(dropped);
    const QString close = QStringLiteral("</") + dropped + QLatin1Char('>');
    broken.remove(at, broken.indexOf(close, at) + close.size() - at);
    WriteCp932File(folder + QStringLiteral("/dropped.xml"), broken);
    EXPECT_FALSE(ValidByDtd(folder + QStringLiteral("/dropped.xml"))) << qPrintable(dropped);

    // Two siblings swapped (two single-text elements one after the other).
    auto element = [&](const QString& name) {
        const qsizetype b = text.indexOf(QLatin1Char('<') + name + QLatin1Char('>'));
        const QString end = QStringLiteral("</") + name + QLatin1Char('>');
        return text.mid(b, text.indexOf(end, b) + end.size() - b);
    };
    const QString a = element(first), b = element(second);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    QString swapped = text;
    swapped.replace(a, QStringLiteral("\x01"));
    swapped.replace(b, a);
    swapped.replace(QStringLiteral("\x01"), b);
    WriteCp932File(folder + QStringLiteral("/swapped.xml"), swapped);
    EXPECT_FALSE(ValidByDtd(folder + QStringLiteral("/swapped.xml"))) << qPrintable(first);

    QString other = text;
    other.replace(QStringLiteral("DTD_version=\"") + version + QLatin1Char('"'), QStringLiteral("DTD_version=\"99\""));
    WriteCp932File(folder + QStringLiteral("/version.xml"), other);
    EXPECT_FALSE(ValidByDtd(folder + QStringLiteral("/version.xml")));
}
