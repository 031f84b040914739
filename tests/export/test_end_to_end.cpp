// A task exported with the real writers: every delivered XML file is valid against the DTD delivered
// beside it, and each style sheet turns its file into a page showing its values.
#include "tests/export/ExportTestEnv.h"

#include "platform/base/Cp932.h"
#include "platform/dao/Dao.h"
#include "tests/support/TestSupport.h"
#include "common/ComponentFactory.h"
#include "common/FileSteps.h"
#include "xmltools/face/DvXMLD2Library.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <cerrno>
#include <functional>

using namespace DvXMLD2;

namespace {

// The page xsltproc makes of an XML file with a style sheet, as text.
QString Page(const QString& xsl, const QString& xml) {
    QProcess run;
    run.start(QStringLiteral("xsltproc"), {xsl, xml});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return QString();
    const QByteArray page = run.readAllStandardOutput();
    return Cp932::Decode(page);
}

void UseRealDefineFolder(const QString& program) {
    QDir(program + QStringLiteral("/define")).removeRecursively();
    const QString real = QStringLiteral(DV_PROGRAM_DIR_STR "/define");
    QDirIterator it(real, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = program + QStringLiteral("/define/") + QDir(real).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
    }
}

// A work record, a report with an original file, a drawing, a survey with one result, and their
// files (made by file).
void HoldDocumentParts(const QString& task, const std::function<void(const QString&)>& file) {
    const QString db = task + QStringLiteral("/design.dt");
    Exec(db, QStringLiteral("INSERT INTO tGYOMU (ID, GyomuNo, GyomuName, GyomuBegin, GyomuEnd) VALUES (1, 'G1', "
                            "'道路設計業務', '20040601', '20050331')"));
    Exec(db,
         QStringLiteral(
             "INSERT INTO tREPORT (reportid, ReportName, ReportFileName, vno) VALUES (1, '設計報告書', 'a.pdf', 1)"));
    Exec(db, QStringLiteral("INSERT INTO tREPORT_ORGFILES (ID, reportid, FileName, vno) VALUES (1, 1, 'a.doc', 1)"));
    Exec(db, QStringLiteral("INSERT INTO tDRAWING (zumenid, ZumenName, ZumenFileName, OutputFileName, vno) VALUES (1, "
                            "'一般平面図', 'p.p21', 'D0PL001Z.P21', 1)"));
    Exec(db, QStringLiteral("INSERT INTO tSURVEY_INFO (ID, Class, class_s, RecordPath, vno) VALUES (1, '基準点測量', "
                            "'4級', 'SURVEY/KITEN/WORK', 1)"));
    Exec(db, QStringLiteral("INSERT INTO tSURV_RESULT_INFO (InfoID, ClassPath, ResultClassPath, PathMark, "
                            "SurvResultName, FileHeader1, FileHeader2, vno) "
                            "VALUES (1, 'KITEN', 'DATA', 'K', '観測手簿', 'AB', 'CD', 1)"));
    Exec(db, QStringLiteral("INSERT INTO tSURV_RESULT_FILES (ID, InfoID, FileName, vno) VALUES (1, 1, 's.sim', 1)"));
    file(QStringLiteral("REPORT/a.pdf"));
    file(QStringLiteral("REPORT/ORG/a.doc"));
    file(QStringLiteral("DRAWING/p.p21"));
    file(QStringLiteral("SURVEY/KITEN/DATA/s.sim"));
}

}  // namespace

TEST_F(ExportTest, ExportedFilesAreValidAndTheirStyleSheetsShowThem) {
    UseRealDefineFolder(program);
    RegisterLibrary();
    HoldDocumentParts(task, [this](const QString& file) { TaskFile(file, 10); });

    CExportXML run;
    run.SetOwner(&owner);
    run.SetKojiFolder(task);
    run.SetSaveFolder(out);
    run.SetExportStyleSheet(true);
    run.SetExportStyleSheetEx(true);
    ASSERT_TRUE(run.ExportXML()) << Messages(run).join(QLatin1Char('\n')).toStdString();
    for (const char* file : {"REPORT/REPORT01.PDF", "REPORT/ORG/REP01_01.DOC", "DRAWING/D0PL001Z.P21",
                             "SURVEY/KITEN/DATA/ABKCD001.SIM", "Menu.htm", "Autorun.inf", "XSLS/INDEX.XSL"})
        EXPECT_TRUE(QFileInfo::exists(out + QLatin1Char('/') + QLatin1String(file))) << file;

    const struct {
        const char* xml;
        const char* xsl;
        const char* shown;
    } files[] = {
        {"INDEX_D.XML", "INDE_D03.XSL", "道路設計業務"},
        {"REPORT/REPORT.XML", "REPORT/REP03.XSL", "設計報告書"},
        {"DRAWING/DRAWING.XML", "DRAWING/DRAW03.XSL", "一般平面図"},
        {"SURVEY/SURVEY.XML", "SURVEY/SURVEY02.XSL", "4級"},
        {"SURVEY/KITEN/SURV_KTN.XML", "SURVEY/KITEN/SURV_D02.XSL", "観測手簿"},
    };
    for (const auto& f : files) {
        const QString xml = out + QLatin1Char('/') + QLatin1String(f.xml);
        QString why;
        EXPECT_TRUE(ValidByDtd(xml, &why)) << f.xml << "\n" << qPrintable(why);
        const QString page = Page(out + QLatin1Char('/') + QLatin1String(f.xsl), xml);
        EXPECT_TRUE(page.contains(QString::fromUtf8(f.shown))) << f.xsl << "\n" << qPrintable(page.left(400));
    }
    EXPECT_TRUE(Page(out + QStringLiteral("/REPORT/REP03.XSL"), out + QStringLiteral("/REPORT/REPORT.XML"))
                    .contains(QStringLiteral("href=\"ORG/REP01_01.DOC\"")))
        << "delivered files as relative links";
    EXPECT_TRUE(Page(out + QStringLiteral("/INDE_D03.XSL"), out + QStringLiteral("/INDEX_D.XML"))
                    .contains(QStringLiteral("href=\"REPORT/REPORT.XML\"")))
        << "the index links each part's file";
}

// A management file whose save fails (no room left, made to fail as each file of the table is written
// into its work file) ends the run, which names the part, the file, its work file and the system's
// reason; nothing is written. (Before, only the part was named.)
TEST_F(ExportTest, AManagementFileThatCannotBeSavedEndsTheRunNamingItAndWhy) {
    UseRealDefineFolder(program);
    RegisterLibrary();
    HoldDocumentParts(task, [this](const QString& file) { TaskFile(file, 10); });
    Exec(task + QStringLiteral("/design.dt"),
         QStringLiteral("INSERT INTO tBORING_ST (INVName, vno) VALUES ('土質試験', 1)"));
    static QByteArray failing;  // what the file that cannot be saved holds
    static int passing = 0;     // its saves that go through first
    static const FileSteps::Table full = {FileSteps::SystemSteps().sync,
                                          FileSteps::SystemSteps().rename,
                                          FileSteps::SystemSteps().unlink,
                                          FileSteps::SystemSteps().syncAll,
                                          FileSteps::SystemSteps().create,
                                          [](const QString& path, const QByteArray& bytes, QString* reason) {
                                              if (!bytes.contains(failing) || passing-- > 0)
                                                  return FileSteps::SystemSteps().write(path, bytes, reason);
                                              *reason = FileSteps::SystemReason(ENOSPC);
                                              return false;
                                          }};
    const FileSteps::Replaced injected(full);
    const struct {
        const char* holds;
        int passing;
        const char* file;
        const char* part;
    } cases[] = {
        {"INDE_D03.DTD", 0, "INDEX_D.XML", "業務管理ファイル"},
        {"INDE_D03.DTD", 1, "INDEX_D.XML", "業務管理ファイル"},  // the medium's own, once the files are placed
        {"REP03.DTD", 0, "REPORT.XML", "報告書"},
        {"DRAW03.DTD", 0, "DRAWING.XML", "図面"},
        {"SURVEY02.DTD", 0, "SURVEY.XML", "測量情報"},
        {"SURV_D02.DTD", 0, "SURV_KTN.XML", "測量成果情報-基準点測量"},
        {"SOILTESTLIST", 0, "STLIST.XML", "土質試験結果一覧表"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.passing));
        failing = c.holds;
        passing = c.passing;
        CExportXML run;
        run.SetOwner(&owner);
        run.SetKojiFolder(task);
        run.SetSaveFolder(out);
        EXPECT_FALSE(run.ExportXML());
        const QString said = Messages(run).join(QLatin1Char('\n'));
        const QRegularExpression named(
            QStringLiteral("^") + QLatin1String(c.file) +
                QStringLiteral(" を作業用ファイル /\\S+/~tm\\d+\\.TMP に書き込めませんでした。\\(") +
                QRegularExpression::escape(FileSteps::SystemReason(ENOSPC)) + QStringLiteral("\\)$"),
            QRegularExpression::MultilineOption);
        EXPECT_TRUE(named.match(said).hasMatch()) << qPrintable(said);
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.part) + QStringLiteral("の提出データを作成できませんでした。")))
            << qPrintable(said);
        EXPECT_TRUE(Tree(out).isEmpty()) << qPrintable(Tree(out).join(QLatin1Char(' ')));
    }
    failing = QByteArrayLiteral("\x01 nothing holds this");
}

TEST_F(ExportTest, EveryStyleSheetRendersItsSample) {
    const QString define = QStringLiteral(DV_PROGRAM_DIR_STR "/define/XSLD/");
    const QString sample = DvTest::WriteFile(
        QStringLiteral("sample.xml"), Cp932::Encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n"
                                                                   "<photodata DTD_version=\"03\">\r\n <写真情報>\r\n"
                                                                   "  <写真タイトル>着工前</写真タイトル>\r\n"
                                                                   "  <写真ファイル名>P0000001.JPG</写真ファイル名>\r\n"
                                                                   " </写真情報>\r\n</photodata>\r\n")));
    for (const char* name :
         {"INDE_D03.XSL", "IND_ED03.XSL", "REP03.XSL", "REP03E.XSL", "DRAW03.XSL", "DRAW03E.XSL", "PHOTO03.XSL",
          "PHOTO03J.XSL", "SURVEY02.XSL", "SURV_D02.XSL", "INDEX.XSL", "INDEX2.XSL"}) {
        const QString page = Page(define + QLatin1String(name), sample);
        EXPECT_TRUE(page.contains(QStringLiteral("着工前"))) << name;
        EXPECT_TRUE(page.contains(QStringLiteral("<h2>写真情報</h2>"))) << name;
    }
    EXPECT_TRUE(Page(define + QStringLiteral("PHOTO03J.XSL"), sample)
                    .contains(QStringLiteral("<img src=\"PIC/P0000001.JPG\"")));
    EXPECT_FALSE(Page(define + QStringLiteral("PHOTO03.XSL"), sample).contains(QStringLiteral("<img")));
}

TEST_F(ExportTest, PhotographsSpreadOverDiskFoldersWithTheirFileOnEach) {
    UseRealDefineFolder(program);
    RegisterLibrary();
    const QString photoDb = task + QStringLiteral("/photo.dt");
    Exec(photoDb,
         QStringLiteral(
             "INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES (1, 0, 1, 'F', 1)"));
    for (int i = 1; i <= 4; ++i) {
        Exec(photoDb, QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, "
                                     "Folder1, PicFileTitle, FlagsXMLExport) "
                                     "VALUES (%1, '%1', 1, %1, 'P%1.JPG', '工事', 'T', 1)")
                          .arg(i));
        TaskFile(QStringLiteral("PHOTO/PIC/p%1.jpg").arg(i), 400000);  // registered in upper case
    }
    Exec(photoDb,
         QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, ViewNo, DraFileName) VALUES (1, 4, 1, 'D1.JPG')"));
    TaskFile(QStringLiteral("PHOTO/DRA/D1.JPG"), 1000);
    CExportXML run;
    run.SetOwner(&owner);
    run.SetKojiFolder(task);
    run.SetSaveFolder(out);
    run.SetExportReport(false);
    run.SetExportDrawing(false);
    run.SetExportSurvey(false);
    run.SetExportBoring(false);
    owner.divide = true;
    owner.diskSize = 1000000;
    ASSERT_TRUE(run.ExportXML()) << Messages(run).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(run.MediaCount(), 2);
    for (const char* file :
         {"DISK1/PHOTO/PIC/P1.JPG", "DISK1/PHOTO/PIC/P2.JPG", "DISK2/PHOTO/PIC/P3.JPG", "DISK2/PHOTO/PIC/P4.JPG",
          "DISK2/PHOTO/DRA/D1.JPG", "DISK1/PHOTO/PHOTO.XML", "DISK2/PHOTO/PHOTO.XML", "DISK2/INDEX_D.XML"})
        EXPECT_TRUE(QFileInfo::exists(out + QLatin1Char('/') + QLatin1String(file))) << file;
    const QString text = ReadCp932File(out + QStringLiteral("/DISK2/PHOTO/PHOTO.XML"));
    EXPECT_EQ(text.count(QStringLiteral("<メディア番号>2</メディア番号>")), 2);
    QString why;
    EXPECT_TRUE(ValidByDtd(out + QStringLiteral("/DISK1/PHOTO/PHOTO.XML"), &why)) << qPrintable(why);
}
