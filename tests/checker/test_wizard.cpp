/*
 * Tests the wizard window page by page, without a user: clicks and key events go straight to its
 * controls, and queued answers stand in for message boxes and the file dialog. An index file is
 * either given to the constructor, which opens on page 3, or read from page 2. What it holds then
 * decides the labels, the targets that can be chosen and the standard types on the method pages.
 * Pages are counted from 1, while the tab control's own index starts at 0.
 */
#include "tests/checker/CheckerTestUtil.h"

#include "checker/basRegCtrl.h"
#include "checker/frmCheckXMLKir.h"
#include "checker/mdlMain.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "platform/base/basScreen.h"
#include "platform/ui/FileDialogs.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/TabPages.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QKeyEvent>
#include <QCoreApplication>

using namespace quelck3;

namespace {

int Page(const frmCheckXMLKir& w) { return w.tabWizard->SelectedPage(); }

// Stops without a failure when a click does not change the page, which the tests of refused pages
// rely on.
void NextTo(frmCheckXMLKir& w, int page) {
    while (Page(w) < page) {
        const int before = Page(w);
        w.cmdNext->click();
        if (Page(w) == before)
            return;
    }
}

}  // namespace

TEST(CheckerWizard, CommandLineStartWithAValidIndexFile) {
    const QString path = CkTest::WriteIndexFile("media/INDEX_D.XML", CkTest::MediaBody());
    frmCheckXMLKir w(path);
    EXPECT_EQ(Page(w), 3);
    // Back is hidden because a command-line start skips pages 1 and 2. Coming to page 3 by way of
    // page 2 leaves it visible.
    EXPECT_TRUE(w.cmdBack->isHidden());
    EXPECT_EQ(w.txtIndexDXML->text(), path);
    EXPECT_EQ(w.lblTecrisNumberValue->text(), "12345678");
    EXPECT_EQ(w.lblGyomuNameValue->text(), "河川改修設計業務");
    EXPECT_EQ(w.lblOrderNameValue->text(), "○○事務所");
    EXPECT_EQ(w.lblCompNameValue->text(), "株式会社テスト");
    EXPECT_EQ(w.MediaDir(), DvTest::TempDir() + "/media");
    EXPECT_EQ(w.MediaTotal(), 1);
    EXPECT_EQ(w.DTDVersion(), "03");
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
    NextTo(w, 9);
    EXPECT_EQ(Page(w), 9);
    EXPECT_EQ(w.txtConfirm->toPlainText(),
              QStringLiteral("業務実績システム登録番号: 12345678\n業務名称: 河川改修設計業務\n発注機関: "
                             "○○事務所\n受注者名: 株式会社テスト\n\n読込元 : ") +
                  path + "\n");
    // The arguments are joined again with single spaces, so a path that was split at a space comes
    // back whole.
    EXPECT_EQ(mdlMain::CommandLineText({"/a b/INDEX_D.XML", "x"}), "/a b/INDEX_D.XML x");
}

TEST(CheckerWizard, IndexFileMessages) {
    // An empty message means that the file must be accepted. The second medium of two asks for the
    // first one, and a missing total is read as 0, which is what the third message reports.
    struct Case {
        QString file;
        QString body;
        QString message;
    } cases[] = {
        {"m1/index_d.xml", CkTest::MediaBody(), QString()},
        {"m2/INDEX_D.XML", CkTest::MediaBody(2, 2), "1枚目のメディアを挿入してください。"},
        {"m3/INDEX_D.XML", "<基礎情報><メディア番号>1</メディア番号></基礎情報>",
         "メディア総枚数の値が異常です。（0枚）"},
        {"m4/OTHER.XML", CkTest::MediaBody(),
         "ファイルは土木設計業務の業務管理ファイルではありません。\nINDEX_D.XML 又は INDEX_ED.XMLを選択してください。"},
    };
    frmCheckXMLKir w;
    EXPECT_EQ(Page(w), 1);
    EXPECT_TRUE(w.cmdBack->isHidden());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        MsgBox::ClearLog();
        const QString path = CkTest::WriteIndexFile(c.file, c.body);
        EXPECT_EQ(w.ReadIndexFile(path), c.message.isEmpty());
        // value(0) gives an empty string for an empty list, so the accepted case also proves that
        // no message was shown.
        EXPECT_EQ(DvTest::ShownMessages().value(0), c.message);
    }
    MsgBox::ClearLog();
    EXPECT_FALSE(w.ReadIndexFile(DvTest::TempDir() + "/nothing/INDEX_D.XML"));
    EXPECT_EQ(DvTest::ShownMessages().value(0), "ファイルが見つかりません。");

    // An empty work name, the 2001 registration number, and the telecommunications file.
    w.ReadIndexFile(CkTest::WriteIndexFile("m5/INDEX_ED.XML", CkTest::MediaBody(1, 1, ""), "02"));
    EXPECT_EQ(w.lblGyomuNameValue->text(), "(業務名称未記入)");
    // With edition "02" the number shown is the 2001 registration number, not the 12345678 that
    // edition "03" shows.
    EXPECT_EQ(w.lblTecrisNumberValue->text(), "T-1");
    EXPECT_EQ(w.DTDVersion(), "02");
    EXPECT_TRUE(w.IsTelecom());
    w.ReadIndexFile(CkTest::WriteIndexFile("m6/index_ed.xml", CkTest::MediaBody()));
    // The telecommunications test is case-sensitive: index_ed.xml does not count, although
    // INDEX_ED.XML does.
    EXPECT_FALSE(w.IsTelecom());
    // An empty root is accepted with nothing filled.
    EXPECT_TRUE(w.ReadIndexFile(CkTest::WriteIndexFile("m7/INDEX_D.XML", "")));
    EXPECT_TRUE(w.lblGyomuNameValue->text().isEmpty());
    // A broken file shows the run-time error message.
    MsgBox::ClearLog();
    // The x element is never closed, so parsing fails, and that must give exactly one message.
    EXPECT_FALSE(w.ReadIndexFile(DvTest::WriteFile("m8/INDEX_D.XML", "<gyomudata><x></gyomudata>")));
    EXPECT_EQ(DvTest::ShownMessages().size(), 1);
}

TEST(CheckerWizard, BadCommandLineStillOpensOnPageThreeAndPageSixIsRefused) {
    // The quotation marks stay part of the path, so no such file is found although the index file
    // itself exists.
    const QString quoted = "\"" + CkTest::WriteIndexFile("media/INDEX_D.XML", CkTest::MediaBody()) + "\"";
    frmCheckXMLKir w(quoted);
    EXPECT_EQ(DvTest::ShownMessages(), QStringList{"ファイルが見つかりません。"});
    EXPECT_EQ(Page(w), 3);
    EXPECT_TRUE(w.cmdBack->isHidden());
    EXPECT_TRUE(w.txtIndexDXML->text().isEmpty());
    NextTo(w, 6);
    EXPECT_EQ(Page(w), 5);
    // The first message came from the constructor and the second from the refused step to page 6.
    // Each further click on Next asks again, which makes three below.
    EXPECT_EQ(DvTest::ShownMessages().size(), 2);
    w.cmdNext->click();
    EXPECT_EQ(Page(w), 5);
    EXPECT_EQ(DvTest::ShownMessages().size(), 3);

    // The second medium of a set cannot reach the method pages either.
    frmCheckXMLKir second(CkTest::WriteIndexFile("disc2/INDEX_D.XML", CkTest::MediaBody(2, 2)));
    NextTo(second, 6);
    EXPECT_EQ(Page(second), 5);
}

// A command-line index file that is there but broken: the parse error is shown, the field keeps the
// file, and page 6 shows the parse error again instead of saying the file is missing.
TEST(CheckerWizard, BrokenCommandLineIndexIsNeverCalledMissing) {
    const QString path = DvTest::WriteFile("broken/INDEX_D.XML", "<gyomudata><x></gyomudata>");
    frmCheckXMLKir w(path);
    ASSERT_EQ(DvTest::ShownMessages().size(), 1);
    EXPECT_NE(DvTest::ShownMessages().first(), QStringLiteral("ファイルが見つかりません。"));
    EXPECT_EQ(w.txtIndexDXML->text(), path);
    NextTo(w, 6);
    EXPECT_EQ(Page(w), 5);
    ASSERT_EQ(DvTest::ShownMessages().size(), 2);
    // The two messages are compared with each other, so the test does not depend on the parser's
    // wording.
    EXPECT_EQ(DvTest::ShownMessages().last(), DvTest::ShownMessages().first());
}

TEST(CheckerWizard, PageTwoAndItsPathBox) {
    frmCheckXMLKir w;
    w.cmdNext->click();
    EXPECT_EQ(Page(w), 2);
    EXPECT_FALSE(w.cmdBack->isHidden());
    // Next follows the path box: it is disabled while the box is empty and enabled as soon as it
    // holds text.
    EXPECT_FALSE(w.cmdNext->isEnabled());
    const QString path = CkTest::WriteIndexFile("media/INDEX_D.XML", CkTest::MediaBody());
    w.txtIndexDXML->setText(path);
    EXPECT_TRUE(w.cmdNext->isEnabled());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key before it returns. Enter reads the file and fills the labels but
    // does not turn the page.
    QCoreApplication::sendEvent(w.txtIndexDXML, &enter);
    EXPECT_EQ(w.lblTecrisNumberValue->text(), "12345678");
    EXPECT_EQ(Page(w), 2);
    w.txtIndexDXML->clear();
    EXPECT_FALSE(w.cmdNext->isEnabled());
    w.txtIndexDXML->setText(path);
    // Leaving page 2 with Next accepts the path as well, without Enter having been pressed for it
    // again.
    w.cmdNext->click();
    EXPECT_EQ(Page(w), 3);
    EXPECT_FALSE(w.cmdBack->isHidden());
    EXPECT_EQ(w.FindMediaDrive(), DvTest::TempDir() + "/media");
}

TEST(CheckerWizard, TargetRules) {
    frmCheckXMLKir w(CkTest::WriteIndexFile("media/INDEX_D.XML", CkTest::MediaBody()));
    for (int kind = 0; kind < 15; ++kind)
        EXPECT_TRUE(w.chkXMLFile[kind]->isChecked() && w.chkXMLFile[kind]->isEnabled()) << kind;
    // Some kinds depend on others: 5 on 4, 7 on 6, 13 and 14 on 12, and 12 to 14 on 11. Clearing
    // the leading kind disables its dependents but leaves their ticks, so ticking it again
    // restores the earlier choice.
    w.chkXMLFile[4]->click();
    EXPECT_FALSE(w.chkXMLFile[5]->isEnabled());
    EXPECT_TRUE(w.chkXMLFile[5]->isChecked());
    w.chkXMLFile[4]->click();
    EXPECT_TRUE(w.chkXMLFile[5]->isEnabled());
    w.chkXMLFile[6]->click();
    EXPECT_FALSE(w.chkXMLFile[7]->isEnabled());
    w.chkXMLFile[12]->click();
    EXPECT_TRUE(w.chkXMLFile[12]->isEnabled());
    EXPECT_FALSE(w.chkXMLFile[13]->isEnabled());
    EXPECT_FALSE(w.chkXMLFile[14]->isEnabled());
    w.chkXMLFile[12]->click();
    // Kind 12 has just been ticked again, so it is 11 alone that disables all three here.
    w.chkXMLFile[11]->click();
    for (int kind : {12, 13, 14})
        EXPECT_FALSE(w.chkXMLFile[kind]->isEnabled()) << kind;

    // Select all: all ticked -> all clear -> all ticked.
    w.chkXMLFile[11]->click();
    w.chkXMLFile[6]->click();
    // Kinds 11 and 6 were ticked again just above, so every box is ticked and this click clears
    // them all.
    w.cmdSelectAll[0]->click();
    for (int kind = 0; kind < 15; ++kind)
        EXPECT_FALSE(w.chkXMLFile[kind]->isChecked()) << kind;
    EXPECT_TRUE(w.cmdNext->isEnabled());
    w.cmdNext->click();
    EXPECT_TRUE(w.cmdNext->isEnabled());
    w.cmdNext->click();
    EXPECT_EQ(Page(w), 5);
    // An empty choice blocks Next only on page 5; pages 3 and 4 let it through.
    EXPECT_FALSE(w.cmdNext->isEnabled());
    // setChecked is needed because click would do nothing on a disabled box. UpdateNextButton is
    // then called directly to judge the new state.
    w.chkXMLFile[13]->setChecked(true);  // ticked but disabled: still nothing to check
    w.UpdateNextButton();
    EXPECT_FALSE(w.cmdNext->isEnabled());
    // Only kind 13 is ticked, so the toggle ticks all the boxes instead of clearing them.
    w.cmdSelectAll[0]->click();
    for (int kind = 0; kind < 15; ++kind)
        EXPECT_TRUE(w.chkXMLFile[kind]->isChecked()) << kind;
    EXPECT_TRUE(w.cmdNext->isEnabled());
}

TEST(CheckerWizard, MethodPages) {
    // Written before the window is built, so that the stored value shows in the check box on page
    // 6.
    basRegCtrl::Write("xmlckwd", "AllFileCheck", "1");
    frmCheckXMLKir w(CkTest::WriteIndexFile("media/INDEX_D.XML", CkTest::MediaBody()));
    w.chkXMLFile[2]->click();
    w.chkXMLFile[6]->click();  // kind 7 disabled with its tick
    NextTo(w, 6);
    ASSERT_EQ(Page(w), 6);
    EXPECT_FALSE(w.chkFileSetting[2]->isEnabled());
    EXPECT_FALSE(w.cmdSetting[2]->isEnabled());
    EXPECT_FALSE(w.chkFileSetting[7]->isEnabled());
    EXPECT_TRUE(w.chkFileSetting[0]->isEnabled());
    // A settings button needs two things: its kind must be a target, and its method box must be
    // clear. Kind 0 is a target but still ticked, so its button opens only after the click below.
    EXPECT_FALSE(w.cmdSetting[0]->isEnabled());
    w.chkFileSetting[0]->click();
    EXPECT_TRUE(w.cmdSetting[0]->isEnabled());
    EXPECT_TRUE(w.chkAllFileCheck->isChecked());
    // The stored choice follows the tick and not the enabled state, so kind 7 is saved as 1
    // although clearing kind 6 has disabled it.
    EXPECT_EQ(basRegCtrl::Read("xmlckwd", "BODaraFileCheck", ""), "1");  // kind 7 still ticked
    w.chkAllFileCheck->click();
    // The box is saved as soon as it is clicked, without leaving the page.
    EXPECT_EQ(basRegCtrl::Read("xmlckwd", "AllFileCheck", ""), "0");
    // Kind 0 was cleared above, so the first click ticks all the boxes, disabled ones included,
    // and the second clears them all.
    w.cmdSelectAll[1]->click();  // not all ticked: tick all
    for (int kind = 0; kind < 15; ++kind)
        EXPECT_TRUE(w.chkFileSetting[kind]->isChecked()) << kind;
    w.cmdSelectAll[1]->click();
    for (int kind = 0; kind < 15; ++kind)
        EXPECT_FALSE(w.chkFileSetting[kind]->isChecked()) << kind;
    // All boxes are clear now, but kind 2 is no target, so its button stays disabled while that of
    // kind 3 opens.
    EXPECT_FALSE(w.cmdSetting[2]->isEnabled());
    EXPECT_TRUE(w.cmdSetting[3]->isEnabled());
}

TEST(CheckerWizard, StandardTypesFromTheEditions) {
    // Each row gives the editions written into the files and the type numbers expected from them.
    // The index name matters too: drawing edition 02 gives 2 beside INDEX_D.XML but 3 beside
    // INDEX_ED.XML. A missing file still gets a type: without PHOTO.XML the photo type is 5,
    // whereas the unknown edition 09 gives 9.
    struct Case {
        const char* index;
        const char* indexName;
        const char* drawing;  // "" = no DRAWING.XML
        const char* photo;
        const char* survey;
        // Survey edition 02 is decided by this text: either of the two 200406-01 names gives type
        // 2, anything else gives 3. With edition 01 and an empty text the type is 1.
        const char* surveyStandard;
        int indexType, drawingType, photoType, surveyType;
    } cases[] = {
        {"03", "INDEX_D.XML", "03", "04", "01", "", 4, 5, 9, 1},
        {"03", "INDEX_ED.XML", "03", "03", "02", "電通200406-01", 5, 6, 5, 2},
        {"02", "INDEX_D.XML", "02", "02", "02", "土木200406-01", 1, 2, 2, 2},
        {"02", "INDEX_ED.XML", "02", "", "02", "other", 1, 3, 5, 3},
        {"", "INDEX_D.XML", "", "", "", "", 4, 5, 5, 3},
        {"04", "INDEX_D.XML", "09", "09", "09", "", 4, 5, 9, 3},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // A new folder for each row keeps files of an earlier row from being found where the row
        // expects none.
        const QString dir = QString("m%1/").arg(n++);
        const QString index = CkTest::WriteIndexFile(dir + c.indexName, CkTest::MediaBody(), c.index);
        // The names are in lower case here on purpose of the lookup: edition 02 must give type 2,
        // not the 5 that a missing drawing file gives beside INDEX_D.XML.
        if (*c.drawing)
            CkTest::WriteXml(dir + "drawing/drawing.xml", "drawingdata", c.drawing);
        if (*c.photo)
            CkTest::WriteXml(dir + "PHOTO/PHOTO.XML", "photodata", c.photo);
        if (*c.survey)
            CkTest::WriteXml(dir + "SURVEY/SURVEY.XML", "surveydata", c.survey,
                             QString("<基礎情報><適用要領基準>%1</適用要領基準></基礎情報>")
                                 .arg(QString::fromUtf8(c.surveyStandard)));
        frmCheckXMLKir w(index);
        NextTo(w, 6);
        ASSERT_EQ(Page(w), 6);
        EXPECT_EQ(w.StandardTypeIndexD(), c.indexType);
        EXPECT_EQ(w.StandardTypeDrawing(), c.drawingType);
        EXPECT_EQ(w.StandardTypePhoto(), c.photoType);
        EXPECT_EQ(w.StandardTypeSurvey(), c.surveyType);
        // The boring type is 2 in every row, whatever the index edition, and no row writes a
        // boring file.
        EXPECT_EQ(w.StandardTypeBoring(), 2);
    }
}

TEST(CheckerWizard, GroundTestCodesAndSheetKinds) {
    const QString index = CkTest::WriteIndexFile("media/INDEX_D.XML", CkTest::MediaBody());
    frmCheckXMLKir w(index);
    EXPECT_EQ(w.ScanGrndTstFile(), "");
    // Without a ground test file the codes in use are unknown, so all 33 sheet kinds are swapped.
    EXPECT_EQ(w.SwappedSheetKinds().size(), 33);
    CkTest::WriteXml(
        "media/BORING/TEST/grndtst.xml", "grndtstdata", "03",
        "<試験情報><各種試験情報><試験コード>A1202</試験コード><試験コード></試験コード></各種試験情報>"
        "<各種試験情報><試験コード>A1202</試験コード><試験コード>ZZ99</試験コード></各種試験情報></試験情報>"
        "<試験情報><その他><試験コード>A1203</試験コード></その他></試験情報>");
    // Only codes inside 各種試験情報 are collected, so A1203 under その他 is passed over. Blank codes are
    // dropped, but repeats are kept and joined with "#".
    EXPECT_EQ(w.ScanGrndTstFile(), "A1202#A1202#ZZ99");
    // The repeated A1202 gives kind 0 once, and ZZ99 matches no kind.
    EXPECT_EQ(w.SwappedSheetKinds(), QList<qint32>{0});
    CkTest::WriteXml("media/BORING/TEST/grndtst.xml", "grndtstdata", "03",
                     "<試験情報><各種試験情報><試験コード>ZZ99</試験コード></各種試験情報></試験情報>");
    // A file that holds only unknown codes gives an empty list, unlike a missing file, which gives
    // all 33.
    EXPECT_TRUE(w.SwappedSheetKinds().isEmpty());
    EXPECT_EQ(w.GetStdVersionString(DvTest::TempDir() + "/none.xml"), "");
}

TEST(CheckerWizard, ProgressStatusAndTheCancelQuestion) {
    frmCheckXMLKir w;
    w.UpdateProgress(42.5f);
    // Fractions are rounded (42.5 becomes 43), and values outside 0 to 100 are brought back to the
    // nearer end.
    EXPECT_EQ(w.pbrStatus->value(), 43);
    w.UpdateProgress(-3);
    EXPECT_EQ(w.pbrStatus->value(), 0);
    w.UpdateProgress(250);
    EXPECT_EQ(w.pbrStatus->value(), 100);
    w.UpdateStatus("one", "two");
    // An empty first text leaves the first label as it was; it does not clear it.
    w.UpdateStatus("", "three");
    EXPECT_EQ(w.lblStatus1->text(), "one");
    EXPECT_EQ(w.lblStatus2->text(), "three");

    // No question is asked unless a cancel is pending.
    EXPECT_FALSE(w.QuestionCancel());
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
    w.SetCanceled(true);
    EXPECT_FALSE(w.QuestionCancel());  // default No
    // Answering No also drops the pending cancel, so the same request is not asked about twice.
    EXPECT_FALSE(w.Canceled());
    ASSERT_EQ(DvTest::ShownMessages().size(), 1);
    EXPECT_TRUE(
        DvTest::ShownMessages()[0].startsWith("提出データ チェック ウィザードは完了していません。中断した場合は"));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    // This setter raises the same pending cancel as SetCanceled, and this time the queued Yes
    // confirms it.
    w.SetpblnUserCancel(true);
    EXPECT_TRUE(w.QuestionCancel());
    EXPECT_EQ(w.OwnerForm(), &w);
    EXPECT_NE(w.ldLoad(), nullptr);
}

TEST(CheckerWizard, ClosingAsksExceptOnTheLastPage) {
    auto* w = new frmCheckXMLKir;
    w->show();
    w->close();  // No by default
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(DvTest::ShownMessages().value(0),
              "提出データ チェック ウィザードは完了していません。\nチェックを中止しますか？");
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    // The Cancel button asks the same closing question, and the queued Yes lets the window go.
    w->cmdCancel->click();
    EXPECT_FALSE(w->isVisible());
    delete w;

    // The finished wizard closes without a question.
    frmCheckXMLKir done;
    done.show();
    // Signals are blocked so that the jump does not set off the wizard's handling of a page
    // change. Index 10 is page 11, the last one.
    done.tabWizard->blockSignals(true);
    done.tabWizard->setCurrentIndex(10);
    done.tabWizard->blockSignals(false);
    MsgBox::ClearLog();
    done.cmdCancel->click();
    EXPECT_FALSE(done.isVisible());
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
}

TEST(CheckerWizard, FileDialogReportButtonAndSize) {
    const QString path = CkTest::WriteIndexFile("media/INDEX_ED.XML", CkTest::MediaBody());
    FileDialogs::Request asked;
    // The answerer takes the place of the dialog and keeps the request for the checks below. It
    // refers to local variables, so it is cleared right after the click.
    FileDialogs::SetAnswerer([&](const FileDialogs::Request& request, bool) {
        asked = request;
        return QStringList{path};
    });
    frmCheckXMLKir w;
    w.txtIndexDXML->setText(DvTest::TempDir() + "/media/whatever.xml");
    w.cmdKoji->click();
    FileDialogs::ClearAnswerer();
    EXPECT_EQ(asked.DialogTitle, "業務管理ファイルの選択");
    EXPECT_EQ(asked.FileName, "INDEX_D.XML");
    // The dialog starts in the folder of the path typed into the box, even though whatever.xml was
    // never written there.
    EXPECT_EQ(asked.InitDir, DvTest::TempDir() + "/media");
    EXPECT_TRUE(
        asked.Filter.startsWith("すべての業務管理ファイル (INDEX_D.XML; INDEX_ED.XML)|INDEX_D.XML;INDEX_ED.XML|"));
    EXPECT_EQ(w.txtIndexDXML->text(), path);
    // The chosen file is read at once, without Enter or Next.
    EXPECT_TRUE(w.IsTelecom());

    MsgBox::ClearLog();
    w.cmdReport->click();
    EXPECT_EQ(DvTest::ShownMessages().value(0), "データチェック機能の呼び出しに失敗しました。");
    // The window must be usable again after the failed call.
    EXPECT_TRUE(w.isEnabled());

    // The minimum size is held in twips. At the fallback of 15 twips per pixel, 8670 by 5025 means
    // 578 by 335 pixels.
    const float tppx = basScreen::TwipsPerPixelX() > 0 ? basScreen::TwipsPerPixelX() : 15;
    const float tppy = basScreen::TwipsPerPixelY() > 0 ? basScreen::TwipsPerPixelY() : 15;
    EXPECT_GE(w.width() * tppx, 8670);
    EXPECT_GE(w.height() * tppy, 5025);
}

TEST(CheckerWizard, TheDiscPromptStopsThroughTheWindow) {
    frmCheckXMLKir w;
    // As on the progress page: Cancel only sets the flag, which the question then asks about.
    w.tabWizard->blockSignals(true);
    w.tabWizard->setCurrentIndex(9);
    w.tabWizard->blockSignals(false);
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider([](const DvDCD2::mdlAppCommon::ReplaceDiskRequest& request) {
        // The prompt has to pass on the window it was given, or the provider would have no owner
        // to work with.
        EXPECT_NE(request.Owner, nullptr);
        DvDCD2::mdlAppCommon::ReplaceDiskAnswer answer;
        answer.Answer = DvDCD2::mdlAppCommon::ReplaceDiskAnswer::Cancel;
        return answer;
    });
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    QString missing = DvTest::TempDir() + "/gone/DRAWING.XML";
    // The provider's Cancel alone does not end the check. The window asks its own question first,
    // and only the queued Yes turns the result into PromptCancelled.
    EXPECT_EQ(DvDCD2::mdlAppCommon::PromptReplaceDisk(missing, &w, false), DvDCD2::mdlAppCommon::PromptCancelled);
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider(nullptr);
    ASSERT_EQ(DvTest::ShownMessages().size(), 1);
    EXPECT_TRUE(DvTest::ShownMessages()[0].contains("提出データのチェックを中断しますか?"));
}

TEST(CheckerWizard, FirstDiscCopiedToAFixedDisk) {
    struct Case {
        const char* folder;
        bool disk1;
    } cases[] = {{"set/DISK1", true}, {"set/disk1", false}, {"set/DISK2", false}, {"DISK1x", false}};
    for (const Case& c : cases) {
        frmCheckXMLKir w(CkTest::WriteIndexFile(QString::fromLatin1(c.folder) + "/INDEX_D.XML", CkTest::MediaBody()));
        // Only a last folder named exactly DISK1 counts: lower case, another number or a longer
        // name such as DISK1x does not. MediaDir is the index file's folder either way.
        EXPECT_EQ(w.HDDCMData(), c.disk1) << c.folder;
        EXPECT_EQ(w.MediaDir(), DvTest::TempDir() + "/" + c.folder);
    }
}
