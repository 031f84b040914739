// The new task wizard: the folder box following the name, the page checks and the created task.
#include "tests/mainprog/MainProgTestEnv.h"

#include "platform/base/Cp932.h"
#include "platform/dao/Dao.h"
#include "platform/base/MsgBox.h"
#include "tests/support/TestSupport.h"
#include "main/startup/frmCreateNewD.h"
#include "taskdb/mdlDBAccess.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace DvD20;

using namespace MainProgTools;

namespace {
// Gives the path without creating it; tests that need the folder call mkpath first. The relative
// names such as "place/taken" used with WriteFile mean this same folder.
QString Place() { return DvTest::TempDir() + QStringLiteral("/place"); }
}  // namespace

TEST_F(MainProgTest, FolderBoxFollowsTheNameUntilChanged) {
    QDir().mkpath(Place());
    frmCreateNewD wizard;
    wizard.SetSaveTo(Place());
    // setText() sends the same change signal as typing, so the folder box reacts as it would to
    // the user.
    wizard.txtName->setText(QStringLiteral("橋梁設計"));
    EXPECT_EQ(wizard.txtFolder->text(), QStringLiteral("橋梁設計"));
    EXPECT_EQ(wizard.txtSaveTo->text(), Place() + QStringLiteral("/橋梁設計"));

    // The box now differs from the name, which ends the following: the next name change must leave
    // "bridge" alone.
    wizard.txtFolder->setText(QStringLiteral("bridge"));
    wizard.txtName->setText(QStringLiteral("橋梁設計2"));
    EXPECT_EQ(wizard.txtFolder->text(), QStringLiteral("bridge"));

    // Once the folder box shows the beginning of the name again, it follows again.
    wizard.txtFolder->setText(QStringLiteral("橋梁設計2"));
    // Just before this line both boxes hold the same text ending in 2, so the box counts as
    // following and takes over the 3.
    wizard.txtName->setText(QStringLiteral("橋梁設計3"));
    EXPECT_EQ(wizard.txtFolder->text(), QStringLiteral("橋梁設計3"));
}

// The folder name is limited by CP932 bytes, not characters, and the limit depends on how long the
// chosen place already is.
TEST_F(MainProgTest, FolderNameIsCutToTheRoomThePlaceLeaves) {
    frmCreateNewD wizard;
    QString place = QStringLiteral("/");
    // One byte for the slash and 149 for the letters give 150.
    while (Cp932::ByteLength(place) < 150)
        place += QLatin1Char('p');
    wizard.SetSaveTo(place);
    // Guards the arithmetic below: if the wizard changed the place, the expected 50 bytes would
    // mean nothing.
    ASSERT_EQ(Cp932::ByteLength(wizard.SaveTo()), 150);
    wizard.txtName->setText(QString(40, QChar(0x3042)));  // 80 bytes
    // Each of these characters takes two bytes, so 25 of the 40 remain. With the 150 bytes of the
    // place that makes 200.
    EXPECT_EQ(Cp932::ByteLength(wizard.txtFolder->text()), 50);
}

TEST_F(MainProgTest, FirstPageChecksNameFolderAndUse) {
    QDir().mkpath(Place());
    // A plain file, not a folder, holds the name; it must count as used as well.
    DvTest::WriteFile(QStringLiteral("place/taken"), "x");
    frmCreateNewD wizard;
    wizard.SetSaveTo(Place());
    wizard.cmdNext_Click();
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("業務名称を入力してください。"));
    wizard.txtName->setText(QStringLiteral("taken"));
    // Has to come after the name is set, because setting the name fills this box.
    wizard.txtFolder->clear();
    wizard.cmdNext_Click();
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("フォルダ名を入力してください。"));
    wizard.txtFolder->setText(QStringLiteral("taken"));
    wizard.cmdNext_Click();
    EXPECT_EQ(DvTest::ShownMessages().last(),
              QStringLiteral("フォルダ名 'taken' は既に使用されています。別のフォルダ名に変更してください。"));
    // None of the three refusals may turn the page.
    EXPECT_EQ(wizard.Page(), 0);
    wizard.txtFolder->setText(QStringLiteral("free"));
    wizard.cmdNext_Click();
    EXPECT_EQ(wizard.Page(), 1);
    EXPECT_EQ(wizard.cmdNext->text(), QStringLiteral("完了"));
    wizard.cmdBack_Click();
    EXPECT_EQ(wizard.Page(), 0);
    EXPECT_FALSE(wizard.cmdBack->isEnabled());
}

TEST_F(MainProgTest, FinishCreatesTheTaskWithDateAndEditions) {
    QDir().mkpath(Place());
    frmCreateNewD wizard;
    wizard.SetSaveTo(Place());
    wizard.txtName->setText(QStringLiteral("新しい業務"));
    wizard.cmdNext_Click();
    ASSERT_EQ(wizard.Page(), 1);
    wizard.cboSetting->setCurrentIndex(2);
    // setCurrentIndex() does not send activated(), which Qt keeps for choices made by the user, so
    // the signal is sent by hand for the wizard to take the choice over.
    emit wizard.cboSetting->activated(2);
    // On the second page this button finishes the wizard's input; the folder and database are
    // checked after Create().
    wizard.cmdNext_Click();
    ASSERT_TRUE(wizard.Create());
    const QString folder = Place() + QStringLiteral("/新しい業務");
    EXPECT_EQ(wizard.FileName(), folder);

    // Opened apart from the wizard, so the checks read what really reached the file.
    dao::Database db = dao::DBEngine::OpenDatabase(folder + QStringLiteral("/design.dt"), false, true);
    ASSERT_TRUE(static_cast<bool>(db));
    dao::Recordset work = db.OpenRecordset(QStringLiteral("SELECT * FROM tGYOMU"));
    ASSERT_FALSE(work.Eof());
    EXPECT_EQ(work.Value(QStringLiteral("GyomuName")).toString(), QStringLiteral("新しい業務"));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    EXPECT_EQ(work.Value(QStringLiteral("GyomuBegin")).toString(), today);
    EXPECT_EQ(work.Value(QStringLiteral("GyomuEnd")).toString(), today);
    work.Close();
    db.Close();
    const AppliedStandards record = mdlDBAccess::ReadTaskStandards(folder);
    // The third entry of the box stands for the set 5, 6 and 9 and leaves IndexC at 0. All four
    // are read back from the task folder.
    EXPECT_EQ(record.IndexD, 5);
    EXPECT_EQ(record.Drawing, 6);
    EXPECT_EQ(record.Photo, 9);
    EXPECT_EQ(record.IndexC, 0);
    // The chosen edition is also kept in the settings, beyond the task itself.
    EXPECT_EQ(ReadSetting(QStringLiteral("Common"), QStringLiteral("DefRuleDrawing")), QStringLiteral("6"));
}

TEST_F(MainProgTest, FinishRefusesAFolderMadeMeanwhile) {
    QDir().mkpath(Place());
    frmCreateNewD wizard;
    wizard.SetSaveTo(Place());
    wizard.txtName->setText(QStringLiteral("late"));
    wizard.cmdNext_Click();
    ASSERT_EQ(wizard.Page(), 1);
    // The name was free when the first page checked it. Create() therefore has to check again and
    // may not rely on the earlier result.
    DvTest::WriteFile(QStringLiteral("place/late"), "x");
    wizard.cmdNext_Click();
    EXPECT_FALSE(wizard.Create());
    EXPECT_EQ(DvTest::ShownMessages().last(),
              QStringLiteral("フォルダ名 'late' は既に使用されています。別のフォルダ名に変更してください。"));
}

TEST_F(MainProgTest, FailedDatabaseWriteLeavesNoHalfMadeFolder) {
    QDir().mkpath(Place());
    // This is the test's private copy of the template, so spoiling it does not touch other tests.
    QFile templateFile(program + QStringLiteral("/design.tpl"));
    ASSERT_TRUE(templateFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    templateFile.write("not a database");
    // Closing writes the text out before the wizard uses the template.
    templateFile.close();
    frmCreateNewD wizard;
    wizard.SetSaveTo(Place());
    wizard.txtName->setText(QStringLiteral("broken"));
    wizard.cmdNext_Click();
    ASSERT_EQ(wizard.Page(), 1);
    wizard.cmdNext_Click();
    EXPECT_FALSE(wizard.Create());
    EXPECT_EQ(wizard.Page(), 1);
    // The failure comes after the page checks have passed, so whatever was made up to then must be
    // gone again, leaving the name free for another try.
    EXPECT_FALSE(QFileInfo::exists(Place() + QStringLiteral("/broken")));
    EXPECT_FALSE(DvTest::ShownMessages().isEmpty());
}
