// The survey information kinds of the test driver's item command (survey_C, survey_C_list), run as a
// separate process over a survey master of the test's own.
#include "tests/support/TestSupport.h"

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
        GTEST_SKIP() << "dvtool not built";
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
