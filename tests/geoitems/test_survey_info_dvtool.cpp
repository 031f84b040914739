// The survey information kinds of the test driver's item command (survey_C, survey_C_list), run as a
// separate process over a survey master of the test's own.
#include "tests/support/TestSupport.h"

#include "platform/base/Cp932.h"
#include "platform/dao/Dao.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

QString userData() { return DvTest::TempDir() + QStringLiteral("/userdata"); }

int Tool(const QStringList& args, QString* out = nullptr, QString* err = nullptr) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DV_USER_DATA_DIR"), userData());
    process.setProcessEnvironment(env);
    process.start(DvTest::ProgramDir() + QStringLiteral("/dvtool"), args);
    if (!process.waitForFinished(120000))
        return -1;
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (err)
        *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

}  // namespace

TEST(DvToolSurveyInfo, AddShowSetDeleteAndOrder) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    // The user's own copy of the survey master, with two subclasses of 基準点測量.
    ASSERT_TRUE(QDir().mkpath(userData()));
    const QString master = userData() + QStringLiteral("/Survey.dat");
    ASSERT_TRUE(QFile::copy(DvTest::ProgramDir() + QStringLiteral("/Survey.dat"), master));
    QFile::setPermissions(master, QFile::ReadOwner | QFile::WriteOwner);
    {
        dao::Database db = dao::DBEngine::OpenDatabase(master);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db.Execute("DELETE FROM tSurveyInfo"));
        ASSERT_TRUE(
            db.Execute("INSERT INTO tSurveyInfo (id, Class, ClassS, ClassSPath1, ClassSPath2, AddPathMark1, "
                       "AddPathMark2, Enabled, flags1, vno) VALUES (1, '基準点測量', '甲', 'SURVEY/KITEN/WORK/KO', "
                       "'SURVEY/KITEN/DATA/KO', 1, 1, 1, 0, 1), (2, '基準点測量', '乙', 'SURVEY/KITEN/WORK/OT', "
                       "'SURVEY/KITEN/DATA/OT', 1, 0, 1, 0, 2)"));
        db.Close();
    }
    const QString task = DvTest::TempDir() + QStringLiteral("/T");
    ASSERT_EQ(Tool({"task", "create", task}), 0);
    QString out, err;
    EXPECT_EQ(Tool({"item", "add", task, "survey_kiten"}, &out), 0);  // the preselected 甲
    EXPECT_EQ(out, "1");
    EXPECT_EQ(Tool({"item", "add", task, "survey_kiten_list", "乙", "--noresult"}, &out), 0);
    EXPECT_EQ(out, "2");
    EXPECT_EQ(Tool({"item", "add", task, "survey_kiten", "甲", "--list"}, &out), 0);
    EXPECT_EQ(out.split('\n'),
              (QStringList{"key\ttag\tNo\t測量区分\t測量細区分\t測量区域No(番号)\t等級",
                           "docsurveyinfo1\t\t  1\t基準点測量\t甲A\t\t", "docsurveyinfo2\t\t 2\t基準点測量\t乙\t\t",
                           "docsurveyinfo3\t\t  3\t基準点測量\t甲B\t\t", "3"}));
    EXPECT_EQ(Tool({"item", "show", task, "survey_kiten", "2"}, &out), 0);
    EXPECT_EQ(out.split('\n').value(3), "3\t○\t測量成果フォルダパス名\t\t-1\t1617\t");
    EXPECT_EQ(Tool({"item", "set", task, "survey_kiten", "3", "等級", "２１"}, &out), 0);
    EXPECT_EQ(out, "21");
    // No subclass of that name, and no subclass at all (用地測量): nothing is added.
    EXPECT_EQ(Tool({"item", "add", task, "survey_kiten", "丙"}), 1);
    EXPECT_EQ(Tool({"item", "add", task, "survey_youchi"}, &out, &err), 1);
    EXPECT_TRUE(err.contains("OK is disabled"));

    EXPECT_EQ(Tool({"item", "order", task, "survey_kiten", "3", "2", "1", "--list"}, &out), 0);
    EXPECT_EQ(out.split('\n').mid(1),
              (QStringList{"docsurveyinfo3\t\t 3\t基準点測量\t甲B\t\t", "docsurveyinfo2\t\t 2\t基準点測量\t乙\t\t",
                           "docsurveyinfo1\t\t 1\t基準点測量\t甲A\t\t21"}));
    EXPECT_EQ(Tool({"item", "delete", task, "survey_kiten", "1", "--no"}, &out, &err), 1);
    EXPECT_TRUE(err.contains("削除確認\t選択された測量情報 '甲A' を削除してもよろしいですか?"));
    EXPECT_EQ(Tool({"item", "delete", task, "survey_kiten", "1", "--yes", "--list"}, &out), 0);
    EXPECT_EQ(out.split('\n').mid(1),
              (QStringList{"docsurveyinfo1\t\t  1\t基準点測量\t乙\t\t", "docsurveyinfo2\t\t  2\t基準点測量\t甲"}));
    EXPECT_EQ(Tool({"item", "list", task, "survey_kiten"}, &out), 0);
    EXPECT_EQ(out.split('\n').mid(1),
              (QStringList{"docsurveyinfo1\t\t 1\t基準点測量\t乙\t\t", "docsurveyinfo2\t\t 2\t基準点測量\t甲"}));
    EXPECT_EQ(Tool({"item", "file", task, "survey_kiten", "1", "x"}), 2);
}

// With the delivered survey master, an information of every class is added (the first subclass), with a
// document of its other data and a record and a result under names the master lacks (typed into the add
// dialog), exported and checked: the medium names each class and subclass and carries each class's
// result file, and the check finds none of them missing.
TEST(DvToolSurveyInfo, EachClassOfTheDeliveredMasterIsAddedExportedAndChecked) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    QFile::remove(userData() + QStringLiteral("/Survey.dat"));  // the program folder's own master
    const QString task = DvTest::TempDir() + QStringLiteral("/classes");
    const QString medium = DvTest::TempDir() + QStringLiteral("/classes-medium");
    const QString document = DvTest::WriteFile(QStringLiteral("doc.pdf"), "%PDF-1.4\n");
    ASSERT_EQ(Tool({"task", "create", task}), 0);
    const struct {
        const char* kind;
        const char* name;
        const char* subclass;
        const char* recordPath;
    } classes[] = {{"kiten", "基準点測量", "1級基準点測量", "SURVEY/KITEN/WORK"},
                   {"suijun", "水準測量", "1級水準測量", "SURVEY/SUIJUN/WORK"},
                   {"chikei", "地形測量", "平板測量", "SURVEY/CHIKEI/WORK/HETS_A"},
                   {"rosen", "路線測量", "中心線測量", "SURVEY/ROSEN/WORK"},
                   {"kasen", "河川測量", "距離標設置測量", "SURVEY/KASEN/WORK"},
                   {"youchi", "用地測量", "資料調査", "SURVEY/YOUCHI/WORK"}};
    QString out, err;
    int id = 0;
    for (const auto& c : classes) {
        ++id;
        const QString kind = QStringLiteral("survey_") + QLatin1String(c.kind);
        ASSERT_EQ(Tool({"item", "add", task, kind, QString::fromUtf8(c.subclass), "--result"}, &out, &err), 0)
            << c.kind << qPrintable(err);
        EXPECT_EQ(out, QString::number(id));
        ASSERT_EQ(Tool({"item", "add", task, kind + QStringLiteral("_othrs")}, &out, &err), 0) << qPrintable(err);
        ASSERT_EQ(Tool({"item", "file", task, "resultfile", out, document}, &out, &err), 0) << qPrintable(err);
        for (const char* result : {"work", "data"}) {
            const QString name = QStringLiteral("自前の") + QLatin1String(result);
            ASSERT_EQ(Tool({"item", "add", task, kind + QLatin1Char('_') + QLatin1String(result),
                            QString::fromUtf8(c.subclass), "", name, "PDF"},
                           &out, &err),
                      0)
                << c.kind << ' ' << result << qPrintable(err);
            ASSERT_EQ(Tool({"item", "file", task, "resultfile", out, document}, &out, &err), 0) << qPrintable(err);
        }
    }
    ASSERT_EQ(Tool({"export", task, medium, "--no-report", "--no-drawing", "--no-photo", "--no-boring"}, &out, &err), 0)
        << qPrintable(out + err);
    QFile index(medium + QStringLiteral("/SURVEY/SURVEY.XML"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString xml = Cp932::Decode(index.readAll());
    for (const auto& c : classes) {
        for (const QString& element :
             {QStringLiteral("<測量区分>%1</測量区分>").arg(QString::fromUtf8(c.name)),
              QStringLiteral("<測量細区分>%1</測量細区分>").arg(QString::fromUtf8(c.subclass)),
              QStringLiteral("<測量記録フォルダパス名>%1</測量記録フォルダパス名>").arg(QLatin1String(c.recordPath))})
            EXPECT_TRUE(xml.contains(element)) << qPrintable(element);
    }
    const char* const resultFiles[] = {"KITEN/SURV_KTN.XML", "SUIJUN/SURV_SJN.XML", "CHIKEI/SURV_CHI.XML",
                                       "ROSEN/SURV_RSN.XML", "KASEN/SURV_KSN.XML",  "YOUCHI/SURV_YCH.XML"};
    for (const char* file : resultFiles) {
        QFile results(medium + QStringLiteral("/SURVEY/") + QLatin1String(file));
        ASSERT_TRUE(results.open(QIODevice::ReadOnly)) << file;
        const QString text = Cp932::Decode(results.readAll());
        for (const char* name : {"<測量成果名称>自前のwork</測量成果名称>", "<測量成果名称>自前のdata</測量成果名称>"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << file << ' ' << name;
    }
    ASSERT_EQ(Tool({"check", medium}, &out, &err), 0) << qPrintable(err);
    EXPECT_FALSE(out.isEmpty());
    for (const QString& line : out.split(QLatin1Char('\n')))
        EXPECT_FALSE(line.contains(QStringLiteral("測量区分")) || line.contains(QStringLiteral("測量細区分")))
            << qPrintable(line);
    // The medium as the standalone checker reads it: every survey management file is there.
    ASSERT_EQ(Tool({"check", medium, "--wizard"}, &out, &err), 0) << qPrintable(err);
    for (const QString& line : out.split(QLatin1Char('\n')))
        EXPECT_FALSE(line.contains(QStringLiteral("測量")) && line.contains(QStringLiteral("管理ファイル[")))
            << qPrintable(line);
}
