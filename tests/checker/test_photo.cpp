/*
 * Exercises the photo dialog's rules: which edition a code selects, which boxes depend on others,
 * how the pixel threshold is typed and corrected, and what OK, Cancel and Reset leave in the
 * store. Each test prepares stored values, loads them with LoadCheckSetting, acts on the controls
 * and compares both the controls and the stored texts. Nothing the user changes reaches the store
 * before OK, which is why the store is read after the closing click.
 */
#include "tests/checker/CheckerTestUtil.h"

#include "checker/basRegCtrl.h"
#include "checker/frmCheckPhotoXML.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/TabPages.h"
#include "platform/ui/UpDown.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace quelck3;

namespace {

// Enters keys at the end of the box's text as a user would, between a focus-in and a focus-out.
// Both focus events matter: the first selects the text, the second makes the dialog correct the
// entry.
void Type(QLineEdit* box, const QString& keys) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &in);
    QCoreApplication::processEvents();  // the whole text is selected
    // Without dropping the selection the first key would replace the start text, and "1" followed
    // by "2x3" would end as 23 instead of 123.
    box->deselect();
    box->end(false);
    for (QChar c : keys) {
        // Digits have the same Qt key code as their character code; backspace has a code of its
        // own.
        const int key = c == QLatin1Char(0x08) ? int(Qt::Key_Backspace) : int(c.unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &press);
    }
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

QString Stored(const QString& section, const char* name) {
    return basRegCtrl::Read(section, QString::fromLatin1(name), "<none>");
}

}  // namespace

TEST(CheckerPhotoDialog, EmptyProfileEditionsAndNames) {
    frmCheckPhotoXML d;
    EXPECT_EQ(d.StandardType(), 9);
    EXPECT_FALSE(d.Edit());
    d.LoadCheckSetting(5);
    EXPECT_EQ(d.txtStandardTypeName->text(), "デジタル写真管理情報基準(案) 平成16年6月 国土交通省");
    EXPECT_EQ(d.Section(), "xmlckwd\\PHOTO03");
    // Boxes 0, 1, 2, 3, 5 and 11 are ticked when nothing is stored.
    for (int i = 0; i <= 12; ++i) {
        const bool on = i == 0 || i == 1 || i == 2 || i == 3 || i == 5 || i == 11;
        EXPECT_EQ(d.chkPhoto[i]->isChecked(), on) << i;
    }
    EXPECT_TRUE(d.chkFileType->isChecked());
    EXPECT_TRUE(d.chkContents->isChecked());
    EXPECT_TRUE(d.chkContents->isHidden());
    EXPECT_EQ(d.txtCount->text(), "80");
    // The threshold controls and box 10 hang on box 9, which is clear by default, so they start
    // disabled.
    EXPECT_FALSE(d.txtCount->isEnabled());
    EXPECT_FALSE(d.udCount->isEnabled());
    EXPECT_FALSE(d.lblCount->isEnabled());
    EXPECT_FALSE(d.chkPhoto[10]->isEnabled());
    EXPECT_TRUE(d.cmdHelp->isHidden());

    // Code 3 is turned into 9 and so lands in PHOTO03. The mapping has to come before the sub-key
    // is chosen, because EditionSubkey sends a plain 3 to PHOTO02.
    d.SetStandardType(3);
    EXPECT_EQ(d.StandardType(), 9);
    EXPECT_EQ(d.txtStandardTypeName->text(), "デジタル写真管理情報基準(案) 平成18年1月 国土交通省");
    EXPECT_EQ(d.Section(), "xmlckwd\\PHOTO03");
    d.SetStandardType(2);
    EXPECT_EQ(d.Section(), "xmlckwd\\PHOTO02");
    EXPECT_EQ(d.txtStandardTypeName->text(), "デジタル写真管理情報基準(案) 平成14年7月 国土交通省");
}

TEST(CheckerPhotoDialog, CouplingRules) {
    // A contradictory pair: the class box is off while its dependent name box is on. Loading
    // resolves it by clearing and disabling the dependent one.
    basRegCtrl::Write("xmlckwd\\PHOTO03", "PHPhotoBunrui", "0");
    basRegCtrl::Write("xmlckwd\\PHOTO03", "PHPhotoBunruiData", "1");
    basRegCtrl::Write("xmlckwd\\PHOTO03", "PHPhotoKubun", "x");  // no number: the box stays as it was
    basRegCtrl::Write("xmlckwd\\PHOTO03", "PHPhotoPixels", "1");
    basRegCtrl::Write("xmlckwd\\PHOTO03", "PHPhotoDraPixels", "1");
    frmCheckPhotoXML d;
    d.LoadCheckSetting(9);
    EXPECT_FALSE(d.chkPhoto[0]->isChecked());
    EXPECT_FALSE(d.chkPhoto[1]->isChecked());
    EXPECT_FALSE(d.chkPhoto[1]->isEnabled());
    // The name box loaded ticked ticks its class box (rule 3); the class text that is no number
    // leaves it so.
    EXPECT_TRUE(d.chkPhoto[2]->isChecked());
    EXPECT_TRUE(d.chkPhoto[3]->isChecked());
    EXPECT_TRUE(d.txtCount->isEnabled());
    // Ticking the class box only enables the name box; the name box has to be ticked separately.
    d.chkPhoto[0]->click();
    EXPECT_TRUE(d.chkPhoto[1]->isEnabled());
    d.chkPhoto[1]->click();
    d.chkPhoto[0]->click();  // rule 0: the name box goes with it
    EXPECT_FALSE(d.chkPhoto[1]->isChecked());
    d.chkPhoto[2]->click();
    EXPECT_FALSE(d.chkPhoto[3]->isChecked());
    EXPECT_FALSE(d.chkPhoto[3]->isEnabled());
    // Ticking the box again does not bring back the dependent tick that was lost, so box 3 is
    // clicked by hand.
    d.chkPhoto[2]->click();
    EXPECT_TRUE(d.chkPhoto[3]->isEnabled());
    d.chkPhoto[3]->click();
    EXPECT_TRUE(d.chkPhoto[3]->isChecked());
    d.chkPhoto[9]->click();  // rule 9: the threshold off, the drawing box keeps its tick
    EXPECT_FALSE(d.chkPhoto[10]->isEnabled());
    EXPECT_TRUE(d.chkPhoto[10]->isChecked());
    d.cmdOK->click();
    EXPECT_TRUE(d.Edit());
    // Saving goes by the tick and not by the enabled state: box 10 is disabled at this point and
    // still stores 1.
    EXPECT_EQ(Stored("xmlckwd\\PHOTO03", "PHPhotoDraPixels"), "1");
    EXPECT_EQ(Stored("xmlckwd\\PHOTO03", "PHPhotoPixels"), "0");
    EXPECT_EQ(Stored("xmlckwd\\PHOTO03", "PHPhotoBunrui"), "0");
    EXPECT_EQ(Stored("xmlckwd\\PHOTO03", "PHPhotoKubunData"), "1");
}

TEST(CheckerPhotoDialog, ThresholdEntry) {
    frmCheckPhotoXML d;
    d.LoadCheckSetting(9);
    d.chkPhoto[9]->click();
    // The range starts at 10, so "5" becomes 10 on leaving. Letters and signs are not taken: "a-+"
    // leaves the box empty, and an empty box ends as 80. "2x3" after "1" gives 123.
    struct Case {
        QString start;
        QString keys;
        QString result;
    } cases[] = {
        {"", "5", "10"},   {"", "05", "5" /* the zero goes */},
        {"", "a-+", "80"}, {"", "250", "250"},
        {"", "\b", "80"},  {"1", "2x3", "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        // Puts the up-down back to 80 before each case, so that one case's number does not carry
        // over into the next.
        d.udCount->SetValue(80);
        d.txtCount->setText(c.start);
        Type(d.txtCount, c.keys);
        // For "05" the listed 5 is the text while typing; leaving the box then raises it to 10.
        if (c.keys == "05")
            EXPECT_EQ(d.txtCount->text(), "10");  // "5" is below the range on leaving
        else
            EXPECT_EQ(d.txtCount->text(), c.result);
    }
    // The zero before the next key: "0" then "5" leaves "5" while typing.
    d.txtCount->setText(QString());
    // The keys are sent without focus events here, so the correction on leaving does not run and
    // the text in between can be seen.
    QKeyEvent zero(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, "0");
    QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QCoreApplication::sendEvent(d.txtCount, &zero);
    EXPECT_EQ(d.txtCount->text(), "0");
    QCoreApplication::sendEvent(d.txtCount, &five);
    EXPECT_EQ(d.txtCount->text(), "5");
}

TEST(CheckerPhotoDialog, StoredThresholdsAndCancel) {
    basRegCtrl::Write("xmlckwd\\PHOTO02", "PHPhotoPixelsData", "1500");
    frmCheckPhotoXML d;
    d.LoadCheckSetting(2);
    // Loading shows the stored text as it is, even out of range; the limits 10 and 999 are applied
    // on saving.
    EXPECT_EQ(d.txtCount->text(), "1500");
    d.cmdCancel->click();
    EXPECT_FALSE(d.Edit());
    EXPECT_EQ(Stored("xmlckwd\\PHOTO02", "PHPhotoTitle"), "<none>");
    // Cancel left the dialog object and its contents alive, so OK can still save them: 1500 is cut
    // to 999.
    d.cmdOK->click();
    EXPECT_EQ(Stored("xmlckwd\\PHOTO02", "PHPhotoPixelsData"), "999");
    EXPECT_EQ(Stored("xmlckwd\\PHOTO02", "PHPhotoTitle"), "1");
    EXPECT_EQ(Stored("xmlckwd\\PHOTO02", "PHKojiNumberType"), "<none>");  // no box of the dialog
    basRegCtrl::Write("xmlckwd\\PHOTO02", "PHPhotoPixelsData", "abc");
    frmCheckPhotoXML again;
    again.LoadCheckSetting(2);
    EXPECT_EQ(again.txtCount->text(), "abc");
    again.cmdOK->click();
    // Text that is no number is also shown unchanged and is saved as the lower limit, 10.
    EXPECT_EQ(Stored("xmlckwd\\PHOTO02", "PHPhotoPixelsData"), "10");
}

TEST(CheckerPhotoDialog, ResetPerTab) {
    basRegCtrl::Write("xmlckwd\\PHOTO03", "PHPhotoPixels", "1");
    basRegCtrl::Write("xmlckwd\\PHOTO03", "PHPhotoPixelsData", "300");
    basRegCtrl::Write("xmlckwd\\PHOTO03", "PHPhotoFolderData", "1");
    frmCheckPhotoXML d;
    d.LoadCheckSetting(9);
    // Reset works on the selected page only, so the page is chosen before the button is clicked.
    d.tabMain->SetSelectedPage(2);
    d.cmdReset->click();  // OK by default
    EXPECT_EQ(DvTest::ShownMessages().value(0), "'写真情報 2' の設定をリセットします。");
    EXPECT_EQ(d.txtCount->text(), "80");
    // The reset also clears box 9, whose default is off, and the threshold is disabled with it.
    EXPECT_FALSE(d.txtCount->isEnabled());
    EXPECT_TRUE(d.chkPhoto[4]->isChecked());  // tab 1 untouched
    // Queues a single answer: the first reset is refused and changes nothing, the second gets the
    // default OK.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbCancel});
    d.tabMain->SetSelectedPage(1);
    d.cmdReset->click();
    EXPECT_TRUE(d.chkPhoto[4]->isChecked());
    d.cmdReset->click();
    EXPECT_FALSE(d.chkPhoto[4]->isChecked());
    d.cmdCancel->click();
    // Reset changes the controls only; after Cancel the stored 300 is still there.
    EXPECT_EQ(Stored("xmlckwd\\PHOTO03", "PHPhotoPixelsData"), "300");
}
