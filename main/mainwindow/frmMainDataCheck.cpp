// The main window's side of the data check: running it with its progress window, its settings and
// report window, the events of the held check object and the jump from a finding to its place.
#include "main/mainwindow/frmMain.h"

#include "common/ComponentFactory.h"
#include "common/IXMLCheck.h"
#include "common/basFileExist.h"
#include "common/basRegCtrl2.h"
#include "common/frmConfirmOKOnly.h"
#include "common/mdlAppCommon.h"
#include "main/mainwindow/frmCheckBusy.h"
#include "main/mainwindow/DataCheckJump.h"
#include "main/search/SearchDriver.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/MsgBox.h"
#include "platform/base/VbVal.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QMenuBar>
#include <QTimer>

namespace DvD20 {

namespace {

const char* const kCheckClassId = "DvXMLD2.XMLCheck";
const QString kCheckCaption = QStringLiteral("提出データチェック");

IXMLCheck* HeldCheck(const frmMain* form) { return qobject_cast<IXMLCheck*>(form->mDataCheck.data()); }

CommandTool* CheckListTool(frmMain* form) {
    return form->atbMain ? form->atbMain->Tool(QStringLiteral("TOOL_CHKLIST")) : nullptr;
}

void SetCheckListState(frmMain* form, int state) {
    if (CommandTool* tool = CheckListTool(form))
        tool->SetState(state);
}

bool CheckListPressed(frmMain* form) {
    CommandTool* tool = CheckListTool(form);
    return tool && tool->State() == 1;
}

void SaveCommonValue(const char* name, qint32 value) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"), QString::fromLatin1(name),
                                QVariant::fromValue<qlonglong>(value));
}

bool TaskDatabaseExists() {
    const QString path = mdlDBAccess::GetTaskDatabasePath();
    return !path.isEmpty() && basFileExist::FileExists(path);
}

void NoDataWarning(QWidget* owner) {
    MsgBox::Show(QStringLiteral("データが開かれていません。"), MsgBox::vbExclamation, mdlAppCommon::GetTitle(), owner);
}

// The jump notice is remembered as switched off once it has been found set.
bool gJumpNoticeOff = false;

}  // namespace

bool frmMain::EnsureDataCheck() {
    if (HeldCheck(this))
        return true;
    IXMLCheck* check = ComponentFactory::CreateAs<IXMLCheck>(QString::fromLatin1(kCheckClassId));
    if (!check) {
        MsgBox::Show(QStringLiteral("データチェック機能がインストールされていません。"), MsgBox::vbExclamation,
                     mdlAppCommon::GetTitle(), this);
        return false;
    }
    check->setParent(this);
    mDataCheck = check;
    connect(check, &IXMLCheck::Jump, this, &frmMain::mDataCheck_Jump);
    connect(check, &IXMLCheck::ListHide, this, &frmMain::mDataCheck_ListHide);
    connect(check, &IXMLCheck::StartDataCheck, this, &frmMain::mDataCheck_StartDataCheck);
    connect(check, &IXMLCheck::SelectStandardDesign, this, &frmMain::mDataCheck_SelectStandardDesign);
    return true;
}

void frmMain::PassStandardTypes() {
    IXMLCheck* check = HeldCheck(this);
    if (!check)
        return;
    const AppliedStandards s =
        mdlDBAccess::GetTaskFolder().isEmpty() ? AppliedStandards{} : mdlDBAccess::GetAppliedStandards();
    check->SetStandardTypeIndexC(s.IndexC);
    check->SetStandardTypeIndexD(s.IndexD);
    check->SetStandardTypePhoto(s.Photo);
    check->SetStandardTypeDrawing(s.Drawing);
    check->SetStandardTypeDrawingS(s.DrawingS);
    check->SetStandardTypeDrawingF(s.DrawingF);
    check->SetStandardTypeSurvey(s.Survey);
    check->SetStandardTypeBoring(s.Boring);
}

void frmMain::RunDataCheck() {
    if (!TaskDatabaseExists()) {
        NoDataWarning(this);
        return;
    }
    if (IXMLCheck* held = HeldCheck(this)) {
        SetCheckListState(this, 0);
        held->HideCheckList();
    } else if (!EnsureDataCheck()) {
        return;
    }
    IXMLCheck* check = HeldCheck(this);
    const AppliedStandards standards = mdlDBAccess::GetAppliedStandards();
    SaveCommonValue("DrawingVersion", standards.Drawing);
    SaveCommonValue("BoringVersion", standards.Boring);

    SetControlsUsable(false);
    auto* busy = new frmCheckBusy(this);
    busy->SetDataCheck(check);
    busy->setModal(false);
    busy->show();
    PassStandardTypes();
    check->Start(mdlDBAccess::GetTaskDatabasePath(), QString(), QString(), 0, 0);
    const bool cancelled = busy->CancelAnswered();
    busy->SetDataCheck(nullptr);
    delete busy;
    SetControlsUsable(true);

    CommandTool* tool = CheckListTool(this);
    if (check->ErrorLogsCount() > 0) {
        if (tool) {
            tool->SetEnabled(true);
            tool->SetState(1);
        }
        check->ShowCheckList(this);
        return;
    }
    if (tool)
        tool->SetEnabled(false);
    // Only a check that ran to its end may say it found nothing; a failed export inside the check
    // has been reported by the check itself.
    if (check->LastRunCompleted()) {
        MsgBox::Show(QStringLiteral("提出データチェックの設定に従ってデータのチェックを完了しました。\r\n"
                                    "チェックした項目に問題点は見つかりませんでした。"),
                     MsgBox::vbInformation, kCheckCaption, this);
    } else if (cancelled) {
        MsgBox::Show(QStringLiteral("データチェックを中止しました。"), MsgBox::vbInformation, kCheckCaption, this);
    } else {
        MsgBox::Show(QStringLiteral("データチェックを完了できませんでした。"), MsgBox::vbExclamation, kCheckCaption,
                     this);
    }
}

void frmMain::ShowDataCheckSettings() {
    if (!EnsureDataCheck())
        return;
    if (!mdlDBAccess::GetTaskFolder().isEmpty())
        SaveCommonValue("BoringVersion", mdlDBAccess::GetAppliedStandards().Boring);
    else
        SaveCommonValue("BoringVersion", 0);
    PassStandardTypes();
    HeldCheck(this)->ShowCheckSetting(this);
}

void frmMain::ShowCheckList() {
    if (!TaskDatabaseExists()) {
        NoDataWarning(this);
        return;
    }
    if (!EnsureDataCheck())
        return;
    IXMLCheck* check = HeldCheck(this);
    if (CheckListPressed(this)) {
        if (check->DataChecked()) {
            if (!check->ShowCheckList(this))
                SetCheckListState(this, 0);
        } else {
            SetCheckListState(this, 0);
            QApplication::processEvents();
            if (MsgBox::Show(QStringLiteral("またデータチェックが行なわれていません。データチェックを開始しますか?"),
                             MsgBox::vbYesNo | MsgBox::vbExclamation, QStringLiteral("データチェック"),
                             this) == MsgBox::vbYes)
                RunDataCheck();
        }
        return;
    }
    check->HideCheckList();
    if (isVisible())
        activateWindow();
}

void frmMain::mDataCheck_ListHide() {
    CommandTool* tool = CheckListTool(this);
    if (!tool || tool->State() != 1)
        return;
    // Released without running its command: updating off, the tool disabled while its state changes.
    const bool redraw = updatesEnabled();
    atbMain->SetRedraw(false);
    const bool enabled = tool->Enabled();
    tool->SetEnabled(false);
    tool->SetState(0);
    tool->SetEnabled(enabled);
    atbMain->SetRedraw(redraw);
}

void frmMain::mDataCheck_StartDataCheck() { RunDataCheck(); }

void frmMain::mDataCheck_SelectStandardDesign(qint32& indexD, qint32& drawing, qint32& photo, qint32& survey,
                                              qint32& boring) {
    SelectAppliedStandards();
    const AppliedStandards s =
        mdlDBAccess::GetTaskFolder().isEmpty() ? AppliedStandards{} : mdlDBAccess::GetAppliedStandards();
    indexD = s.IndexD;
    drawing = s.Drawing;
    photo = s.Photo;
    survey = s.Survey;
    boring = s.Boring;
}

void frmMain::ResetDataCheck() {
    if (IXMLCheck* check = HeldCheck(this))
        check->ResetDataCheck();
}

bool frmMain::JumpNoticeSwitchedOff() {
    if (gJumpNoticeOff)
        return true;
    gJumpNoticeOff = VbVal::LongOf(basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("xmlchk"),
                                                              QStringLiteral("UnvisibleMessage"),
                                                              QVariant::fromValue<qlonglong>(0))) != 0;
    return gJumpNoticeOff;
}

void frmMain::mDataCheck_Jump(const QString& palam1, const QString& palam2, const QString&, const QString&,
                              const QString&) {
    const DataCheckJump::JumpTarget target = DataCheckJump::Resolve(palam1, palam2);
    if (target.kind == DataCheckJump::JumpTarget::ManagementInfo) {
        ShowManagementInfo(target.cursorPosition);
        return;
    }
    if (target.kind != DataCheckJump::JumpTarget::Node || !tvwFolderView)
        return;

    auto findItem = [&]() -> ListItem* {
        // The list's own visibility within the window (the panes of a node), as its Visible property.
        if (target.listKey.isEmpty() || !lvwDocView || !lvwDocView->isVisibleTo(this))
            return nullptr;
        return lvwDocView->Item(target.listKey);
    };
    ListItem* item = findItem();
    if (!item) {
        TreeNode* node = tvwFolderView->Node(target.nodeKey);
        if (!node)
            return;
        // The tree takes the focus before its node changes, as with a click on it: a geology block
        // the data grid holds is written under its own node before the grid is filled anew.
        tvwFolderView->setFocus();
        tvwFolderView->SetSelectedItem(node);
        node->SetSelected(true);
        // The node's click handling runs now (a deferred click is not left pending), so the document
        // list is filled for the search below.
        DocumentNodeClick();
        node->EnsureVisible();
        item = findItem();
    }
    // The hint follows the place the jump lands on, also while the focus is still in the window that
    // asked for the jump (the search, the result list).
    if (!item) {
        ShowTreeNodeHint();
        return;
    }

    if (ListItem* current = lvwDocView->SelectedItem())
        current->SetSelected(false);
    lvwDocView->SetSelectedItem(item);
    item->SetSelected(true);
    lvwDocView_ItemClick();
    item->EnsureVisible();
    ShowDocumentListHint();

    const bool fromLists = searchDriver_ && searchDriver_->mJumpFromSearch;
    if (!fromLists && !JumpNoticeSwitchedOff()) {
        // Over the window that asked for the jump: the report window stays above the main window, and
        // a notice owned by the main window opened under it, where it could be neither seen nor read.
        QWidget* asking = QApplication::activeWindow();
        frmConfirmOKOnly notice(asking && asking != this && asking->isVisible() ? asking : this);
        notice.SetMessageCaption(mdlAppCommon::GetTitle());
        notice.SetMessageTitle(QStringLiteral("該当データへジャンプし、この結果一覧は一旦非表示になります。\r\n"
                                              "再表示するにはツールバーの [結果一覧] ボタンをクリックするか、"
                                              "メニューから [データ]-[チェック結果一覧] を選択します。"));
        notice.exec();
        if (notice.NeverVisibleFlag() != 0) {
            basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("xmlchk"),
                                        QStringLiteral("UnvisibleMessage"), QVariant::fromValue<qlonglong>(1));
            gJumpNoticeOff = true;
        }
    }
    if (IXMLCheck* check = HeldCheck(this); check && CheckListPressed(this)) {
        SetCheckListState(this, 0);
        check->HideCheckList();
        if (isVisible())
            activateWindow();
    }
}

}  // namespace DvD20
