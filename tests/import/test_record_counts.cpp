// A run that stored fewer records than its file holds, or could not read a part, fails with a
// finding saying why: the index, report, survey, survey-result, geology and photo data-file readers,
// each with one record the database refuses (a trigger) or one part it cannot read; and the runs
// whose applied editions cannot be recorded.
#include "tests/import/GeologyTestEnv.h"

#include "taskdb/TaskSettings.h"
#include "tests/support/TestSupport.h"
#include "xmltools/import/CImportBORINGXML.h"
#include "xmltools/import/CImportXML.h"
#include "xmltools/import/CImportXMLBORING.h"
#include "xmltools/import/CImportXMLBORING_DATA.h"
#include "xmltools/import/CImportXMLINDEX_D03.h"
#include "xmltools/import/CImportXMLREPORT_03.h"
#include "xmltools/import/CImportXMLSURVEY_02.h"
#include "xmltools/photoimport/PhotoDataImport.h"
#include "xmltools/shared/RecordCount.h"

#include <QDir>
#include <QFile>

#include <functional>

using namespace DvXMLD2;

namespace {

class RecordCounts : public GeologyTest {
protected:
    // Runs statement on the database file at path.
    static void Execute(const QString& path, const QString& statement) {
        dao::Database file = dao::DBEngine::OpenDatabase(path);
        ASSERT_TRUE(file) << qPrintable(path);
        EXPECT_TRUE(file.Execute(statement)) << qPrintable(statement);
        file.Close();
    }
    static QString Refuse(const QString& table, const QString& when, const QString& event = QStringLiteral("INSERT")) {
        return QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %2 ON %1 WHEN %3 BEGIN SELECT RAISE(ABORT, 'no'); END")
            .arg(table, event, when);
    }
    // The survey reader of edition 02 on the medium m; its findings.
    bool ReadSurvey(QStringList& findings) {
        CImportXMLSURVEY_02 reader;
        reader.SetSurveyFile(temp + QStringLiteral("/m/SURVEY/SURVEY.XML"));
        reader.SetStandardType(2);
        reader.SetDatabaseFile(task + QStringLiteral("/design.dt"));
        const bool ok = reader.ImportXML();
        findings = Texts(reader.ErrorLogs());
        return ok;
    }
    // The geology management file of the medium m with the borings named, read in a transaction of
    // the test's own; its findings.
    bool ReadBoring(const QStringList& names, QStringList& findings) {
        QString body;
        for (const QString& name : names)
            body += QStringLiteral("<ボーリング情報><ボーリング名>%1</ボーリング名></ボーリング情報>").arg(name);
        const QString file = BoringXml(QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.40"), body);
        db = dao::DBEngine::OpenDatabase(task + QStringLiteral("/design.dt"), true, false);
        CImportXMLBORING reader;
        reader.SetBoringOnly(true);
        const bool ok = Read(reader, file);
        db.Close();
        db = dao::Database();
        findings = Texts(reader.ErrorLogs());
        return ok;
    }
    // A reader of the delivery on a file of the medium m against the task; its findings.
    bool ReadPart(ImportReader& reader, QStringList& findings) {
        reader.SetDatabaseFile(task + QStringLiteral("/design.dt"));
        const bool ok = reader.ImportXML();
        findings = Texts(reader.ErrorLogs());
        return ok;
    }
    static QString SurveyResult() {
        return QStringLiteral("<測量成果情報><測量区分フォルダ名>KITEN</測量区分フォルダ名><測量成果区分フォルダ名>DATA"
                              "</測量成果区分フォルダ名></測量成果情報>");
    }
};

}  // namespace

TEST_F(RecordCounts, ARefusedRecordOrAnUnreadablePartFailsTheRunWithAFindingOfWhy) {
    db.Close();
    db = dao::Database();
    const QString photoDt = task + QStringLiteral("/photo.dt");
    ASSERT_TRUE(QFile::copy(program + QStringLiteral("/photo.tpl"), photoDt));
    QFile(photoDt).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString design = task + QStringLiteral("/design.dt");
    const QString info = QStringLiteral("<測量情報><測量区分>水準測量</測量区分></測量情報>");
    const QString empty = QStringLiteral("<SURVEY DTD_version=\"02\"/>");

    const struct {
        const char* what;
        QString database;  // the file the refusing trigger goes into; none when empty
        QString trigger;
        std::function<void()> medium;
        std::function<bool(QStringList&)> run;
        QString finding;  // the run's last finding starts with it
    } cases[] = {
        {"a survey information", design, Refuse(QStringLiteral("tSURVEY_INFO"), QStringLiteral("NEW.ID = 2")),
         [&] {
             Xml(QStringLiteral("m/SURVEY/SURVEY.XML"),
                 QStringLiteral("<SURVEY DTD_version=\"02\">%1%1</SURVEY>").arg(info));
         },
         [&](QStringList& findings) { return ReadSurvey(findings); },
         RecordCountFinding(QStringLiteral("測量情報管理ファイル"), QStringLiteral("SURVEY.XML"),
                            QStringLiteral("測量情報"), 2, 1)},
        {"a survey result", design, Refuse(QStringLiteral("tSURV_RESULT_INFO"), QStringLiteral("NEW.vno = 2")),
         [&] {
             Xml(QStringLiteral("m/SURVEY/SURVEY.XML"), empty);
             Xml(QStringLiteral("m/SURVEY/KITEN/SURV_KTN.XML"),
                 QStringLiteral("<SURV_DATA DTD_version=\"02\">%1%1</SURV_DATA>").arg(SurveyResult()));
         },
         [&](QStringList& findings) { return ReadSurvey(findings); },
         RecordCountFinding(QStringLiteral("測量成果管理ファイル"), QStringLiteral("SURV_KTN.XML"),
                            QStringLiteral("測量成果情報"), 2, 1)},
        {"an unreadable survey-result file", QString(), QString(),
         [&] {
             Xml(QStringLiteral("m/SURVEY/SURVEY.XML"), empty);
             Xml(QStringLiteral("m/SURVEY/KITEN/SURV_KTN.XML"), QStringLiteral("<SURV_DATA DTD_version=\"02\">"));
         },
         [&](QStringList& findings) { return ReadSurvey(findings); },
         QStringLiteral("測量成果管理ファイル[SURV_KTN.XML]を読み込めませんでした。")},
        {"a boring", design, Refuse(QStringLiteral("tBORING"), QStringLiteral("NEW.boringid = 2")), [] {},
         [&](QStringList& findings) {
             return ReadBoring({QStringLiteral("A"), QStringLiteral("B")}, findings);
         },
         RecordCountFinding(QStringLiteral("地質情報ファイル"), QStringLiteral("BORING.XML"),
                            QStringLiteral("レコード"), 2, 1)},
        {"a core photograph", design, Refuse(QStringLiteral("tBORING_PIC"), QStringLiteral("NEW.vno = 2")),
         [&] {
             Xml(QStringLiteral("m/BORING/PIC/COREPIC.XML"),
                 QStringLiteral("<COREPICTURE>%1%1</COREPICTURE>")
                     .arg(QStringLiteral("<デジタルコア写真情報><写真ファイル名>C1.JPG</写真ファイル名>"
                                         "</デジタルコア写真情報>")));
         },
         [&](QStringList& findings) { return ReadBoring({QStringLiteral("A")}, findings); },
         RecordCountFinding(QStringLiteral("地質情報ファイル"), QStringLiteral("COREPIC.XML"),
                            QStringLiteral("レコード"), 2, 1)},
        {"a photograph of the data file", photoDt,
         Refuse(QStringLiteral("tPicInfo"), QStringLiteral("NEW.PicFileTitle = 'B'")),
         [&] {
             const QString data = temp + QStringLiteral("/m/Photo.ivg");
             QDir().mkpath(temp + QStringLiteral("/m"));
             ASSERT_TRUE(QFile::copy(program + QStringLiteral("/photo.tpl"), data));
             QFile(data).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
             Execute(data, QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, "
                                          "PicFileTitle) VALUES (1, '1', 0, 1, 'a.JPG', 'A'), "
                                          "(2, '2', 0, 2, 'b.JPG', 'B')"));
             File(QStringLiteral("m/PHOTO/PIC/a.JPG"), "a");
             File(QStringLiteral("m/PHOTO/PIC/b.JPG"), "b");
         },
         [&](QStringList& findings) {
             RecordingImportOwner owner;
             PhotoDataImport run;
             run.SetOwner(&owner);
             run.SetDataFile(temp + QStringLiteral("/m/Photo.ivg"));
             run.SetTarget(kTargetAdd);
             run.SetCurrentKojiFile(design);
             run.SetSaveTo(task);
             const bool ok = run.CreateTaskFromPhotoData();
             findings = owner.log.split(QStringLiteral("\r\n"));
             // The add fails whole: the refused photograph leaves no bare row behind, and the one
             // stored before it goes with the run.
             dao::Database photos = dao::DBEngine::OpenDatabase(photoDt);
             EXPECT_EQ(photos.ScalarValue(QStringLiteral("SELECT COUNT(*) FROM tPicInfo")).toInt(), 0);
             photos.Close();
             return ok;
         },
         RecordCountFinding(QStringLiteral("写真データファイル"), QStringLiteral("Photo.ivg"), QStringLiteral("写真"),
                            2, 1)},
    };
    // The records of the delivery's index and report files, and the joined descriptions of a boring
    // exchange file's rock-grade table (a write of their own before): each refused one fails its file.
    const QString address = QStringLiteral("<住所情報><住所コード>%1</住所コード><住所>%2</住所></住所情報>");
    const struct {
        const char* what;
        QStringList triggers;
        std::function<void()> medium;
        std::function<bool(QStringList&)> run;
        QString finding;
    } more[] = {
        {"an address of the index",
         {Refuse(QStringLiteral("tGYOMU_ADDR"), QStringLiteral("NEW.AddrCode = '2'"))},
         [&] {
             Xml(QStringLiteral("m/INDEX_D.XML"),
                 QStringLiteral("<gyomudata DTD_version=\"03\"><業務件名等><業務名称>A</業務名称>%1%2</業務件名等>"
                                "</gyomudata>")
                     .arg(address.arg(1).arg(QStringLiteral("一")), address.arg(2).arg(QStringLiteral("二"))));
         },
         [&](QStringList& findings) {
             CImportXMLINDEX_D03 reader;
             reader.SetRootFile(temp + QStringLiteral("/m/INDEX_D.XML"));
             return ReadPart(reader, findings);
         },
         RecordCountFinding(QStringLiteral("業務管理ファイル"), QStringLiteral("INDEX_D.XML"),
                            QStringLiteral("レコード"), 3, 2)},
        {"an original file of a report",
         {Refuse(QStringLiteral("tREPORT_ORGFILES"), QStringLiteral("1"))},
         [&] {
             Xml(QStringLiteral("m/REPORT/REPORT.XML"),
                 QStringLiteral("<reportdata DTD_version=\"03\"><報告書ファイル情報><報告書名>R</報告書名>"
                                "<報告書ファイル名>R.PDF</報告書ファイル名><報告書オリジナルファイル情報>"
                                "<報告書オリジナルファイル名>A.DOC</報告書オリジナルファイル名>"
                                "</報告書オリジナルファイル情報></報告書ファイル情報></reportdata>"));
         },
         [&](QStringList& findings) {
             CImportXMLREPORT_03 reader;
             reader.SetReportFile(temp + QStringLiteral("/m/REPORT/REPORT.XML"));
             return ReadPart(reader, findings);
         },
         RecordCountFinding(QStringLiteral("報告書管理ファイル"), QStringLiteral("REPORT.XML"),
                            QStringLiteral("レコード"), 1, 0)},
        {"the descriptions of a rock-grade row",
         {Refuse(QStringLiteral("tBORING_DATA_T1S"), QStringLiteral("NEW.Exp <> ''")),
          Refuse(QStringLiteral("tBORING_DATA_T1S"), QStringLiteral("NEW.Exp <> ''"), QStringLiteral("UPDATE"))
              .replace(QStringLiteral("refuse_"), QStringLiteral("refuse_update_"))},
         [&] {
             Xml(QStringLiteral("m/BORING/DATA/BED0001.XML"),
                 QStringLiteral("<ボーリング情報><標題情報/><コア情報><岩級区分判定表><岩級区分判定表_項目名>I1"
                                "</岩級区分判定表_項目名><岩級区分判定表_判定><岩級区分判定表_コード>1"
                                "</岩級区分判定表_コード><岩級区分判定表_説明>a</岩級区分判定表_説明>"
                                "</岩級区分判定表_判定></岩級区分判定表></コア情報></ボーリング情報>"));
         },
         [&](QStringList& findings) {
             db = dao::DBEngine::OpenDatabase(task + QStringLiteral("/design.dt"), true, false);
             CImportXMLBORING_DATA reader;
             const bool ok = Read(reader, temp + QStringLiteral("/m/BORING/DATA/BED0001.XML"));
             db.Close();
             db = dao::Database();
             findings = Texts(reader.ErrorLogs());
             return ok;
         },
         QStringLiteral("地質情報ファイル[BED0001.XML]にはレコードが")},
    };
    for (const auto& c : more) {
        SCOPED_TRACE(c.what);
        QDir(temp + QStringLiteral("/m")).removeRecursively();
        c.medium();
        for (const QString& trigger : c.triggers)
            Execute(design, trigger);
        QStringList findings;
        EXPECT_FALSE(c.run(findings));
        EXPECT_TRUE(!findings.isEmpty() && findings.last().startsWith(c.finding)) << qPrintable(findings.join('\n'));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(temp + QStringLiteral("/m")).removeRecursively();
        c.medium();
        if (!c.database.isEmpty())
            Execute(c.database, c.trigger);
        QStringList findings;
        EXPECT_FALSE(c.run(findings));
        EXPECT_TRUE(!findings.isEmpty() && findings.last().startsWith(c.finding)) << qPrintable(findings.join('\n'));
    }
}

// A run whose applied editions cannot be recorded fails with a finding saying so: the task would
// open with editions that do not fit its rows. The delivery run leaves nothing behind (also as the
// test driver runs it: exit 1); the geology run leaves the task as it was.
TEST_F(RecordCounts, EditionsThatCannotBeRecordedFailTheRun) {
    db.Close();
    db = dao::Database();
    const QString notRecorded =
        QStringLiteral("適用要領・基準(案)設定を業務データに記録できませんでした。読み込みを中止しました。");
    const QString refuse = Refuse(QStringLiteral("tSYSOPTION"), QStringLiteral("NEW.DataType = 2"));
    // The task of the replace, before the template refuses the record.
    Execute(task + QStringLiteral("/design.dt"),
            QStringLiteral("INSERT INTO tBORING (boringid, boringName, vno) VALUES (1, 'Old', 1)"));
    DvD20::AppliedStandards old;
    old.IndexD = 4;
    old.Boring = 1;
    {
        dao::Database d = dao::DBEngine::OpenDatabase(task + QStringLiteral("/design.dt"));
        ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource, Comments) "
                                             "VALUES (2, 2, ?, 'x')"),
                              {DvD20::TaskSettingsBytes::ToBytes(old)}));
        d.Close();
    }
    Execute(task + QStringLiteral("/design.dt"),
            Refuse(QStringLiteral("tSYSOPTION"), QStringLiteral("NEW.DataType = 2"), QStringLiteral("UPDATE")));
    Execute(program + QStringLiteral("/design.tpl"), refuse);
    Index03(QStringLiteral("d"));
    BoringXml(QStringLiteral("g/BORING/BORING.XML"), QStringLiteral("1.30"),
              QStringLiteral("<ボーリング情報><ボーリング名>New</ボーリング名></ボーリング情報>"));

    {
        RecordingImportOwner owner;
        CImportXML run;
        run.SetOwner(&owner);
        run.SetINDEXDFileName(QStringLiteral("INDEX_D.XML"));
        run.SetMediaDir(temp + QStringLiteral("/d"));
        run.SetSaveFolder(temp + QStringLiteral("/delivery"));
        EXPECT_FALSE(run.ImportXML());
        // With the engine's reason.
        EXPECT_TRUE(Texts(run.ErrorLogs()).value(Texts(run.ErrorLogs()).size() - 1).startsWith(notRecorded + " ("));
        EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/delivery/design.dt")));
    }
    for (const qint32 readType : {CImportBORINGXML::NewTask, CImportBORINGXML::Replace}) {
        SCOPED_TRACE(readType);
        RecordingImportOwner owner;
        CImportBORINGXML run;
        run.SetOwner(&owner);
        run.SetMediaDir(temp + QStringLiteral("/g/BORING"));
        run.SetSaveFolder(readType == CImportBORINGXML::Replace ? task : temp + QStringLiteral("/geology"));
        run.SetReadType(readType);
        EXPECT_FALSE(run.ImportXML());
        EXPECT_EQ(Texts(run.ErrorLogs()).filter(notRecorded + " (").size(), 1)
            << qPrintable(Texts(run.ErrorLogs()).join('\n'));
    }
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT boringName FROM tBORING")), QStringList{QStringLiteral("Old")});
    dao::Database d = dao::DBEngine::OpenDatabase(task + QStringLiteral("/design.dt"), false, true);
    EXPECT_EQ(DvD20::TaskSettingsBytes::ToAppliedStandards(
                  d.ScalarValue(QStringLiteral("SELECT DataSource FROM tSYSOPTION WHERE DataType = 2")).toByteArray()),
              old);
    d.Close();

    // The test driver says the run failed.
    DvTest::CopyFolder(DvTest::ProgramDir() + QStringLiteral("/strings"), program + QStringLiteral("/strings"));
    const DvTest::ToolRun tool =
        DvTest::RunDvtool({QStringLiteral("import"), QStringLiteral("delivery"),
                           temp + QStringLiteral("/d/INDEX_D.XML"), temp + QStringLiteral("/tool")});
    EXPECT_EQ(tool.code, 1) << qPrintable(tool.out + tool.err);
    EXPECT_TRUE(tool.out.contains(QStringLiteral("99\t") + notRecorded)) << qPrintable(tool.out);
}
