// The photo import wizard offscreen: its pages driven with the mouse, the source check, the folder
// check and proposal, and the finish texts.
#include "common/FileSteps.h"
#include "common/basRegCtrl2.h"
#include "datacheck/engine/frmReplaceDiskEx.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FileDialogs.h"
#include "tests/photoimport/PhotoTestEnv.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowChecks.h"
#include "xmltools/photoimport/frmImportPHOTO.h"
#include "xmltools/shared/frmConfirm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <functional>

using namespace PhotoTest;
using DvXMLD2::frmImportPHOTO;

namespace {

class Wizard : public PhotoImportTest {
protected:
    void TearDown() override {
        FileDialogs::ClearAnswerer();
        PhotoImportTest::TearDown();
    }
    // A data file folder/Photo.ivg (below TempDir) whose tPicInfo holds the rows of values.
    QString DataFileWith(const QString& folder, const QString& values) {
        const QString data = DvTest::TempDir() + QLatin1Char('/') + folder + QStringLiteral("/Photo.ivg");
        QDir().mkpath(QFileInfo(data).path());
        EXPECT_TRUE(QFile::copy(DvTest::ProgramDir() + QStringLiteral("/photo.tpl"), data));
        QFile(data).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(Rows(data, QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, "
                                              "PicFileName) VALUES ") +
                                   values)
                        .isEmpty());
        return data;
    }
    // The data-file wizard (or that of another source kind readType) on task driven by the mouse to its
    // confirmation page: the data file chosen in the file dialog, the target option clicked.
    static void ToConfirmation(frmImportPHOTO& form, const QString& data, const QString& task, int option,
                               int readType = 1) {
        FileDialogs::SetAnswerer([data](const FileDialogs::Request&, bool) { return QStringList{data}; });
        form.SetReadType(readType);
        form.SetCurrentKojiFile(task + QStringLiteral("/design.dt"));
        form.show();
        QTest::mouseClick(form.cmdNext, Qt::LeftButton);
        QTest::mouseClick(form.cmdSelect, Qt::LeftButton);
        ASSERT_EQ(form.txtIndexCXML->text(), data);
        QTest::mouseClick(form.cmdNext, Qt::LeftButton);
        ASSERT_EQ(form.CurrentPage(), 3);
        QTest::mouseClick(form.optKoji[option], Qt::LeftButton);
        QTest::mouseClick(form.cmdNext, Qt::LeftButton);
        ASSERT_EQ(form.CurrentPage(), 4);
    }
    // The wizard of source kind readType driven by the mouse to its confirmation page with a new task
    // in folder, which its folder page makes at the user's word (Yes to its question).
    static void ToNewTaskInMadeFolder(frmImportPHOTO& form, const QString& source, int readType,
                                      const QString& folder) {
        FileDialogs::SetAnswerer([source](const FileDialogs::Request&, bool) { return QStringList{source}; });
        form.SetReadType(readType);  // as the main window opens it for the chosen import
        form.show();
        QTest::mouseClick(form.cmdNext, Qt::LeftButton);
        QTest::mouseClick(form.cmdSelect, Qt::LeftButton);
        QTest::mouseClick(form.cmdNext, Qt::LeftButton);
        ASSERT_EQ(form.CurrentPage(), 3) << DvTest::ShownMessages().join('\n').toStdString();
        form.txtSaveTo->clear();
        QTest::keyClicks(form.txtSaveTo, folder);
        DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});  // make the folder
        QTest::mouseClick(form.cmdNext, Qt::LeftButton);
        ASSERT_EQ(form.CurrentPage(), 4);
        ASSERT_TRUE(QFileInfo(folder).isDir());
    }
    // Runs the import with the Next button on the real windows: each dialog the run shows is answered
    // by answer (which adds what it showed) until the question whether to stop, answered Yes. What
    // they showed, in order.
    static QStringList RunUntilStopped(frmImportPHOTO& form,
                                       const std::function<void(QWidget*, QStringList&)>& answer) {
        MsgBox::ClearAnswerer();
        MsgBox::SetWindowsOffscreen(true);
        QStringList shown;
        DvTest::PollingAction answering([&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
                shown << box->text();
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
                return true;
            }
            if (modal && modal->isVisible())
                answer(modal, shown);
            return false;
        });
        QTest::mouseClick(form.cmdNext, Qt::LeftButton);
        MsgBox::SetWindowsOffscreen(false);
        DvTest::InstallAnswerer();
        return shown;
    }
};

const QString kStopQuestion = QStringLiteral(
    "ウィザードは完了していません。中断した場合は最初からやり直す必要があります。\r\nデータの読み込みを中断しますか?");

}  // namespace

TEST_F(Wizard, TargetOptionsFollowTheOpenTask) {
    frmImportPHOTO form;
    EXPECT_TRUE(form.optKoji[2]->isChecked());
    EXPECT_FALSE(form.optKoji[0]->isEnabled() || form.optKoji[1]->isEnabled());
    EXPECT_TRUE(form.txtSaveTo->isEnabled());
    const QString task = NewTask();
    form.SetCurrentKojiFile(task + QStringLiteral("/design.dt"));
    EXPECT_TRUE(form.optKoji[0]->isChecked());
    EXPECT_FALSE(form.txtSaveTo->isEnabled());
    EXPECT_FALSE(form.cmdSaveTo->isEnabled());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("写真提出データ読み込みウィザード"));
    form.SetReadType(1);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Imvara データ読み込みウィザード"));
    EXPECT_EQ(form.lblKojiInfo[2]->text(), QStringLiteral("工事開始日:"));
}

TEST_F(Wizard, SourceCheckOfEachEdition) {
    frmImportPHOTO form;
    // One photograph each: a file without any is refused.
    const QString grouped = QStringLiteral(
        "<写真情報><写真ファイル情報><シリアル番号>1</シリアル番号><写真ファイル名>a.jpg</写真ファイル名>"
        "</写真ファイル情報></写真情報>");
    const QString flat =
        QStringLiteral("<写真情報><シリアル番号>1</シリアル番号><写真ファイル名>a.jpg</写真ファイル名></写真情報>");
    const QString v03 = WriteXml(QStringLiteral("a"), grouped, QStringLiteral("03"));
    ASSERT_TRUE(form.CheckPhotoXmlFile(v03 + QStringLiteral("/PHOTO.XML")));
    EXPECT_EQ(form.lblKojiInfoValue[0]->text(),
              QStringLiteral("（選択したファイルの適用基準には、工事情報は含まれていません。）"));
    EXPECT_FALSE(form.chkImportKoji->isEnabled() || form.chkImportKoji->isChecked());

    const QString v02 = WriteXml(
        QStringLiteral("b"),
        QStringLiteral("<基礎情報><媒体情報予備>m</媒体情報予備></基礎情報><ソフトウェア情報><ソフトウェア名>S</"
                       "ソフトウェア名><バージョン情報>1.0</バージョン情報></ソフトウェア情報><工事情報><工事件名等>"
                       "<工事番号>N</工事番号><工事名称>名</工事名称></工事件名等></工事情報>") +
            grouped,
        QStringLiteral("02"));
    ASSERT_TRUE(form.CheckPhotoXmlFile(v02 + QStringLiteral("/photo.xml").toUpper()));
    EXPECT_EQ(form.lblKojiInfoValue[0]->text() + QLatin1Char('|') + form.lblKojiInfoValue[1]->text() +
                  QLatin1Char('|') + form.lblKojiInfoValue[2]->text() + QLatin1Char('|') +
                  form.lblKojiInfoValue[3]->text(),
              QStringLiteral("N|名|S 1.0|m"));
    EXPECT_TRUE(form.chkImportKoji->isEnabled());

    const QString v01 = WriteXml(
        QStringLiteral("c"),
        QStringLiteral("<基礎情報><ソフトウェア名>T</ソフトウェア名></基礎情報><工事情報><工事番号>K</工事番号>"
                       "<工事名称>旧</工事名称></工事情報>") +
            flat,
        QString());
    ASSERT_TRUE(form.CheckPhotoXmlFile(v01 + QStringLiteral("/PHOTO.XML")));
    EXPECT_EQ(form.lblKojiInfoValue[0]->text() + QLatin1Char('|') + form.lblKojiInfoValue[1]->text() +
                  QLatin1Char('|') + form.lblKojiInfoValue[2]->text(),
              QStringLiteral("K|旧|T "));

    MsgBox::ClearLog();
    EXPECT_FALSE(form.CheckPhotoXmlFile(DvTest::WriteFile(QStringLiteral("d/INDEX_D.XML"), "<x/>")));
    ASSERT_EQ(MsgBox::Log().size(), 1);
    EXPECT_EQ(MsgBox::Log()[0].Prompt,
              QStringLiteral("ファイルは PHOTO.XML ではありません。\r\nPHOTO.XMLを選択してください。"));
}

TEST_F(Wizard, FolderCheckAndProposal) {
    frmImportPHOTO form;
    const QString base = DvTest::TempDir();
    DvTest::WriteFile(QStringLiteral("withfile/a.txt"), "x");
    QDir().mkpath(base + QStringLiteral("/withsub/OTHER"));
    QDir().mkpath(base + QStringLiteral("/withphoto/photo"));
    // Left by an import killed before it made anything else: the folder holds nothing of a task.
    DvTest::WriteFile(QStringLiteral("deadlock/.dvtask-lock"), "");
    struct Case {
        QString text;
        bool passes;
        QString message;
    };
    const QString refused = QStringLiteral("フォルダ名には次の文字は使えません。\r\n \\ : , ; * \" < > |");
    const Case cases[] = {
        {QStringLiteral("  "), false, QStringLiteral("フォルダ名が入力されていません。")},
        {base + QStringLiteral("/a:b"), false, refused},
        {base + QStringLiteral("\\x"), false, refused},
        {QStringLiteral("relative/x"), false, QStringLiteral("relative/x は有効なフォルダではありません。")},
        {base + QStringLiteral("/withfile/"), false,
         base + QStringLiteral("/withfile にはファイルが存在しています。空のフォルダを選択してください。\r\n(a.txt)")},
        {base + QStringLiteral("/withsub"), false,
         base + QStringLiteral("/withsub にはフォルダが存在しています。空のフォルダを選択してください。\r\n(OTHER/)")},
        // A photo folder of the user's is no part of a new task: the import would copy beside its pictures.
        {base + QStringLiteral("/withphoto"), false,
         base +
             QStringLiteral("/withphoto にはフォルダが存在しています。空のフォルダを選択してください。\r\n(photo/)")},
        {base + QStringLiteral("/deadlock"), true, QString()},
    };
    for (const Case& c : cases) {
        MsgBox::ClearLog();
        EXPECT_EQ(form.CheckSaveToFolder(c.text), c.passes) << c.text.toStdString();
        EXPECT_EQ(MsgBox::Log().isEmpty() ? QString() : MsgBox::Log()[0].Prompt, c.message);
    }
    // A folder that does not exist: the question, then made.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_TRUE(form.CheckSaveToFolder(base + QStringLiteral("/made/deep")));
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/made/deep")).isDir());

    // The proposal: the recent folder, the construction name as one component, a free number.
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Recentd"), QStringLiteral("Folder1"), base);
    form.lblKojiInfoValue[1]->setText(QStringLiteral("a/b:c"));
    EXPECT_EQ(form.ProposedFolder(), base + QStringLiteral("/a_b_c"));
    form.lblKojiInfoValue[1]->setText(QStringLiteral(".."));
    EXPECT_EQ(form.ProposedFolder(), base + QStringLiteral("/業務"));
    QDir().mkpath(base + QStringLiteral("/業務"));
    QDir().mkpath(base + QStringLiteral("/業務1"));
    EXPECT_EQ(form.ProposedFolder(), base + QStringLiteral("/業務2"));
}

// The whole wizard with the mouse: choose the file, propose and make the folder, run, finish.
TEST_F(Wizard, DrivenToTheEndIntoANewTask) {
    const QString medium = OnePhotoMedium();
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Recentd"), QStringLiteral("Folder1"),
                                DvTest::TempDir());
    FileDialogs::SetAnswerer([&](const FileDialogs::Request& r, bool) {
        EXPECT_EQ(r.DialogTitle, QStringLiteral("PHOTO.XMLの選択"));
        EXPECT_EQ(r.InitDir, QDir::homePath());
        return QStringList{medium + QStringLiteral("/PHOTO.XML")};
    });
    frmImportPHOTO form;
    form.show();
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    ASSERT_EQ(form.CurrentPage(), 2);
    EXPECT_FALSE(form.cmdNext->isEnabled());
    QTest::mouseClick(form.cmdSelect, Qt::LeftButton);
    EXPECT_EQ(form.txtIndexCXML->text(), medium + QStringLiteral("/PHOTO.XML"));
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    ASSERT_EQ(form.CurrentPage(), 3);
    EXPECT_EQ(form.txtSaveTo->text(), DvTest::TempDir() + QStringLiteral("/業務"));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});  // make the folder
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    ASSERT_EQ(form.CurrentPage(), 4);
    EXPECT_TRUE(form.txtConfirm->toPlainText().endsWith(QStringLiteral("保存先 : ") + DvTest::TempDir() +
                                                        QStringLiteral("/業務\n")));
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    ASSERT_EQ(form.CurrentPage(), 6);
    EXPECT_EQ(form.txtFinish->toPlainText(), QStringLiteral("データの読み込みは正常に終了しました。\n"));
    EXPECT_EQ(form.FolderSaveTo(), DvTest::TempDir() + QStringLiteral("/業務"));
    EXPECT_TRUE(QFileInfo::exists(form.FolderSaveTo() + QStringLiteral("/PHOTO/PIC/P0000001.jpg")));
    EXPECT_EQ(form.cmdCancel->text(), QStringLiteral("完了(&F)"));
    form.chkOpenThisFile->setChecked(false);
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Import"), QStringLiteral("OpenFile"),
                                         QString())
                  .toString(),
              QStringLiteral("False"));
}

TEST_F(Wizard, FinishTextAfterAFailure) {
    const QString task = NewTask();
    // A file the check can load but whose root is not "photodata": the reader refuses it.
    DvTest::WriteFile(QStringLiteral("broken/PHOTO.XML"),
                      "<?xml version=\"1.0\"?>\n<other><写真情報><シリアル番号>1</シリアル番号>"
                      "<写真ファイル名>a.jpg</写真ファイル名></写真情報></other>\n");
    frmImportPHOTO form;
    form.SetCurrentKojiFile(task + QStringLiteral("/design.dt"));
    form.txtIndexCXML->setText(DvTest::TempDir() + QStringLiteral("/broken/PHOTO.XML"));
    ASSERT_TRUE(form.SelectPage(4));
    ASSERT_TRUE(form.SelectPage(5));
    EXPECT_EQ(form.CurrentPage(), 6);
    EXPECT_TRUE(form.ErrorFlag());
    EXPECT_TRUE(form.FolderSaveTo().isEmpty()) << "nothing written, nothing to open";
    EXPECT_TRUE(form.txtFinish->toPlainText().startsWith(
        QStringLiteral("データの読み込み中にエラーが発生しました。\n\n写真属性情報ファイル 'PHOTO.XML' "
                       "を読み込めませんでした。")));
}

// The wizard's replace from a PHOTO.XML without medium numbers brings in its photographs with their
// pictures. (Before, it ended well with the task emptied of photographs.)
TEST_F(Wizard, AReplaceFromAFileWithoutMediumNumbersBringsInItsPhotographs) {
    const QString task = TaskWithAPhotograph();
    const QString medium =
        WriteXml(QStringLiteral("medium"),
                 QStringLiteral(
                     "<写真情報><写真ファイル情報><シリアル番号>1</シリアル番号><写真ファイル名>a.jpg</写真ファイル名>"
                     "</写真ファイル情報></写真情報>"),
                 QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("medium/PIC/a.jpg"), "a");
    frmImportPHOTO form;
    form.SetCurrentKojiFile(task + QStringLiteral("/design.dt"));
    form.txtIndexCXML->setText(medium + QStringLiteral("/PHOTO.XML"));
    ASSERT_TRUE(form.SelectPage(4));
    ASSERT_TRUE(form.SelectPage(5));
    EXPECT_EQ(form.CurrentPage(), 6);
    EXPECT_EQ(form.txtFinish->toPlainText(), QStringLiteral("データの読み込みは正常に終了しました。\n"));
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo")),
              QStringList{QStringLiteral("1|P0000001.jpg")});
    EXPECT_EQ(FileBytes(task + QStringLiteral("/PHOTO/PIC/P0000001.jpg")), QByteArray("a"));
}

// The target page keeps the user from a run that would write over what it reads or over the user's
// files: a new task's folder holding the user's picture, and an add or replace whose medium lies in
// the open task's own photo folder, are each refused with a box, the page stays and nothing is
// touched; a folder of its own passes.
TEST_F(Wizard, TheTargetPageRefusesTheUsersFolderAndTheTasksOwnPhotoFolder) {
    const QString photo = QStringLiteral(
        "<写真情報><写真ファイル情報><シリアル番号>1</シリアル番号><写真ファイル名>P0000001.JPG</写真ファイル名>"
        "<メディア番号>1</メディア番号></写真ファイル情報></写真情報>");
    const QString medium = WriteXml(QStringLiteral("medium"), photo, QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("medium/PIC/P0000001.JPG"), "medium's");
    DvTest::WriteFile(QStringLiteral("users/PHOTO/PIC/P0000001.JPG"), "mine");
    DvTest::WriteFile(QStringLiteral("users/notes/keep.txt"), "mine");
    const QString task = NewTask();
    WriteXml(QStringLiteral("task/PHOTO"), photo, QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("task/PHOTO/PIC/P0000001.JPG"), "the task's");
    // (The wizard keeps its settings in the test's folder too: what the runs read and write is held.)
    const auto snapshot = [] {
        QStringList all;
        for (const char* folder : {"/medium", "/users", "/task"})
            all << DvTest::Snapshot(DvTest::TempDir() + QLatin1String(folder));
        return all.join(QLatin1Char('\n'));
    };
    const QString before = snapshot();

    const auto toTargetPage = [](frmImportPHOTO& form, const QString& file) {
        form.show();
        QTest::mouseClick(form.cmdNext, Qt::LeftButton);
        form.txtIndexCXML->setText(file);
        QTest::mouseClick(form.cmdNext, Qt::LeftButton);
        return form.CurrentPage() == 3;
    };
    {
        frmImportPHOTO form;
        ASSERT_TRUE(toTargetPage(form, medium + QStringLiteral("/PHOTO.XML")));
        const QString users = DvTest::TempDir() + QStringLiteral("/users");
        form.txtSaveTo->clear();
        DvTest::TypeText(form.txtSaveTo, users);
        MsgBox::ClearLog();
        QTest::mouseClick(form.cmdNext, Qt::LeftButton);
        EXPECT_EQ(form.CurrentPage(), 3);
        EXPECT_EQ(DvTest::ShownMessages(),
                  QStringList{users + QStringLiteral(" にはフォルダが存在しています。空のフォルダを選択してください。"
                                                     "\r\n(PHOTO/, notes/)")});
    }
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        frmImportPHOTO form;
        form.SetCurrentKojiFile(task + QStringLiteral("/design.dt"));
        ASSERT_TRUE(toTargetPage(form, task + QStringLiteral("/PHOTO/PHOTO.XML")));
        QTest::mouseClick(form.optKoji[option], Qt::LeftButton);
        MsgBox::ClearLog();
        QTest::mouseClick(form.cmdNext, Qt::LeftButton);
        EXPECT_EQ(form.CurrentPage(), 3);
        EXPECT_EQ(DvTest::ShownMessages(),
                  QStringList{QStringLiteral("読み込み元の '") + task + QStringLiteral("/PHOTO' は保存先の '") + task +
                              QStringLiteral("/PHOTO' の中にあるため、読み込めません。読み込み元を保存先の外に移して"
                                             "から読み込んでください。")});
    }
    EXPECT_EQ(snapshot(), before);

    // The medium beside the task passes on to the confirmation.
    frmImportPHOTO form;
    form.SetCurrentKojiFile(task + QStringLiteral("/design.dt"));
    ASSERT_TRUE(toTargetPage(form, medium + QStringLiteral("/PHOTO.XML")));
    QTest::mouseClick(form.optKoji[1], Qt::LeftButton);
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    EXPECT_EQ(form.CurrentPage(), 4);
}

// The data-file wizard driven by the mouse through an add whose picture copy meets a full disc: the
// file-confirm dialog asks, 中止 and Yes to the question end the run, the task stays as it
// was, and the last page names the file that failed and why.
TEST_F(Wizard, ADataFileAddWithAFailedCopyAsksAndTheLastPageNamesTheFile) {
    const QString data =
        DataFileWith(QStringLiteral("src"), QStringLiteral("(1, '1', 0, 1, 'a.JPG'), (2, '2', 0, 2, 'b.JPG')"));
    DvTest::WriteFile(QStringLiteral("src/PHOTO/PIC/a.JPG"), "a");
    DvTest::WriteFile(QStringLiteral("src/PHOTO/PIC/b.JPG"), "b");
    const QString task = NewTask();
    const QStringList before = Dump(task + QStringLiteral("/photo.dt"));
    frmImportPHOTO form;
    ToConfirmation(form, data, task, 1);
    QStringList shown;
    {
        const CopyFault full(QStringLiteral("photoimport:file:PHOTO/PIC/P0000002.JPG"), ENOSPC);
        shown = RunUntilStopped(form, [](QWidget* modal, QStringList& shown) {
            if (auto* confirm = qobject_cast<DvXMLD2::frmConfirm*>(modal)) {
                shown << confirm->lblMessage->text();
                QTest::mouseClick(confirm->cmdButton[3], Qt::LeftButton);  // 中止(&A)
            }
        });
    }

    const QString failed =
        QStringLiteral("ファイル PHOTO/PIC/b.JPG のコピーに失敗しました。(PHOTO/PIC/P0000002.JPG: ") +
        FileSteps::SystemReason(ENOSPC) + QLatin1Char(')');
    EXPECT_EQ(shown, (QStringList{failed, kStopQuestion})) << qPrintable(shown.join(QStringLiteral("|")));
    ASSERT_EQ(form.CurrentPage(), 6);
    EXPECT_EQ(form.txtFinish->toPlainText(),
              QStringLiteral("データの読み込み中にエラーが発生しました。\n\n") + failed +
                  QStringLiteral("\nユーザーによりImvaraデータの読み込みが中断されました。"));
    EXPECT_TRUE(form.FolderSaveTo().isEmpty());
    EXPECT_EQ(Dump(task + QStringLiteral("/photo.dt")), before);
    EXPECT_EQ(QDir(task + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files), QStringList());
}

// The data-file wizard on a data file copied without its photo folder: before the task is touched the
// disc prompt asks for the folder on its real dialog, its box at the data file's folder; キャンセル and
// Yes to the question end the run, the last page says so and the task is as it was. (Before, the
// replace asked nothing and emptied the task.)
TEST_F(Wizard, ADataFileWithoutItsPhotoFolderIsAskedForOnTheDiscPrompt) {
    const QString data = DataFileWith(QStringLiteral("alone"), QStringLiteral("(1, '1', 0, 1, 'a.JPG')"));
    const QString task = TaskWithAPhotograph();
    const QStringList before = DvTest::Snapshot(task);
    frmImportPHOTO form;
    ToConfirmation(form, data, task, 0);                    // replace
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider(nullptr);  // the real dialog
    const QStringList shown = RunUntilStopped(form, [](QWidget* modal, QStringList& shown) {
        if (auto* prompt = qobject_cast<DvDCD2::frmReplaceDiskEx*>(modal)) {
            shown << prompt->lblMessage->text() + QLatin1Char('|') + prompt->txtPath->text();
            // Its longer message shown whole in the prompt's form.
            EXPECT_FALSE(DvTest::IsAllBlack(DvTest::ShownPicture(prompt)));
            EXPECT_EQ(DvTest::CutWrappedTexts(prompt) + DvTest::CutTexts(prompt), QStringList());
            QTest::mouseClick(prompt->cmdCancel, Qt::LeftButton);
        }
    });

    EXPECT_EQ(shown, (QStringList{QStringLiteral("Imvaraデータの写真フォルダ 'PHOTO' のあるディスクを挿入し [続行] を"
                                                 "クリックしてください。\r\n読み込み元が異なる場合は場所を指定して"
                                                 "ください。|") +
                                      DvTest::TempDir() + QStringLiteral("/alone"),
                                  kStopQuestion}))
        << qPrintable(shown.join(QStringLiteral("|")));
    ASSERT_EQ(form.CurrentPage(), 6);
    EXPECT_EQ(form.txtFinish->toPlainText(), QStringLiteral("データの読み込み中にエラーが発生しました。\n\n"
                                                            "ユーザーによりImvaraデータの読み込みが中断されました。"));
    EXPECT_TRUE(form.FolderSaveTo().isEmpty());
    EXPECT_EQ(DvTest::Snapshot(task), before) << "the task as it was";
}

// A picture folder that leads out of the medium (a link to the user's folder) is asked about on the
// real dialogs before the task is touched, as a missing one is: each picture of the data file in the
// file-confirmation box, the disc of a PHOTO.XML whose names all lead out in the disc prompt; 中止 or
// キャンセル, and Yes to the question, end the run, the last page says so and the task is as it was.
// (Before, the replace asked nothing and emptied the task.)
TEST_F(Wizard, APictureFolderThatLeadsOutOfTheMediumIsAskedAbout) {
    const QString temp = DvTest::TempDir();
    const QString data = DataFileWith(QStringLiteral("iv"), QStringLiteral("(1, '1', 0, 1, 'a.JPG')"));
    DvTest::WriteFile(QStringLiteral("mine/ivpic/a.JPG"), "a");
    ASSERT_TRUE(QDir().mkpath(temp + QStringLiteral("/iv/PHOTO")));
    ASSERT_TRUE(QFile::link(temp + QStringLiteral("/mine/ivpic"), temp + QStringLiteral("/iv/PHOTO/PIC")));
    const QString xml = MediumWhosePicLeadsOut();
    ASSERT_FALSE(xml.isEmpty());
    const QString task = TaskWithAPhotograph();
    const QStringList before = DvTest::Snapshot(task);
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider(nullptr);  // the real dialogs
    const struct {
        QString source;
        int readType;
        QString asked;
    } runs[] = {
        {data, 1, QStringLiteral("ファイル 'PHOTO/PIC/a.JPG' は提出データの外を指すため、読み込めません。")},
        {xml + QStringLiteral("/PHOTO.XML"), 0,
         QStringLiteral("'1 枚目' のディスクを挿入し [続行] をクリックしてください。\r\n読み込み元が異なる場合は"
                        "場所を指定してください。")},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.readType);
        frmImportPHOTO form;
        ToConfirmation(form, run.source, task, 0, run.readType);  // replace
        const QStringList shown = RunUntilStopped(form, [](QWidget* modal, QStringList& shown) {
            if (auto* confirm = qobject_cast<DvXMLD2::frmConfirm*>(modal)) {
                shown << confirm->lblMessage->text();
                QTest::mouseClick(confirm->cmdButton[3], Qt::LeftButton);  // 中止(&A)
            } else if (auto* prompt = qobject_cast<DvDCD2::frmReplaceDiskEx*>(modal)) {
                shown << prompt->lblMessage->text();
                QTest::mouseClick(prompt->cmdCancel, Qt::LeftButton);
            }
        });
        EXPECT_EQ(shown, (QStringList{run.asked, kStopQuestion})) << qPrintable(shown.join(QStringLiteral("|")));
        ASSERT_EQ(form.CurrentPage(), 6);
        EXPECT_TRUE(form.txtFinish->toPlainText().contains(QStringLiteral("読み込みが中断されました。")))
            << qPrintable(form.txtFinish->toPlainText());
        EXPECT_EQ(DvTest::Snapshot(task), before) << "the task as it was";
    }
}

// A new task's folder that the folder page made at the user's word goes with a run stopped before it
// took the folder: the data file's photo folder missing, キャンセル at the disc prompt and Yes to the
// question leave no folder. (Before, the empty folder stayed.)
TEST_F(Wizard, ARunStoppedBeforeItTookTheFolderTakesTheFolderItsPageMadeWithIt) {
    const QString data = DataFileWith(QStringLiteral("alone"), QStringLiteral("(1, '1', 0, 1, 'a.JPG')"));
    frmImportPHOTO form;
    ToNewTaskInMadeFolder(form, data, 1, DvTest::TempDir() + QStringLiteral("/made/for/it"));
    if (HasFatalFailure())
        return;
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider(nullptr);  // the real dialog
    const QStringList shown = RunUntilStopped(form, [](QWidget* modal, QStringList& shown) {
        if (auto* prompt = qobject_cast<DvDCD2::frmReplaceDiskEx*>(modal)) {
            shown << prompt->lblMessage->text();
            QTest::mouseClick(prompt->cmdCancel, Qt::LeftButton);
        }
    });
    EXPECT_EQ(shown.size(), 2) << qPrintable(shown.join(QStringLiteral("|")));
    ASSERT_EQ(form.CurrentPage(), 6);
    EXPECT_FALSE(QFileInfo::exists(DvTest::TempDir() + QStringLiteral("/made")));
}

// The folder the wizard's folder page made at the user's word is the run's: a run into it that fails
// (here its task database cannot be made, the disc full) removes it with the rest of what it made, and
// the last page names the failure with the system's reason. (Before, the folder stayed, empty, and the
// photo imports said that design.dt was not found.)
TEST_F(Wizard, ARunThatFailsTakesTheFolderItsPageMadeWithIt) {
    const QString medium = OnePhotoMedium();
    const QString data = DvTest::TempDir() + QStringLiteral("/iv/Photo.ivg");
    QDir().mkpath(DvTest::TempDir() + QStringLiteral("/iv/PHOTO/PIC"));
    ASSERT_TRUE(QFile::copy(DvTest::ProgramDir() + QStringLiteral("/photo.tpl"), data));
    QFile(data).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    qputenv("DV_FAULT_ERRNO", "photoimport:file:design.dt=" + QByteArray::number(ENOSPC));
    const auto faultGone = qScopeGuard([] { qunsetenv("DV_FAULT_ERRNO"); });
    for (const QString& source : {medium + QStringLiteral("/PHOTO.XML"), data}) {
        SCOPED_TRACE(source.toStdString());
        frmImportPHOTO form;
        ToNewTaskInMadeFolder(form, source, source == data ? 1 : 0, DvTest::TempDir() + QStringLiteral("/made/for/it"));
        if (HasFatalFailure())
            return;
        QTest::mouseClick(form.cmdNext, Qt::LeftButton);
        ASSERT_EQ(form.CurrentPage(), 6);
        EXPECT_TRUE(
            form.txtFinish->toPlainText().contains(QStringLiteral("design.dt: ") + FileSteps::SystemReason(ENOSPC)))
            << form.txtFinish->toPlainText().toStdString();
        EXPECT_FALSE(QFileInfo::exists(DvTest::TempDir() + QStringLiteral("/made")));
    }
}
