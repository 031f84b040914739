#include "main/items/OrgFileInfoReportDialogs.h"

#include "common/basFileIO.h"
#include "common/basMoveForm.h"
#include "common/mdlStringConv.h"
#include "main/items/ItemHost.h"
#include "main/items/ItemSteps.h"
#include "platform/ui/DialogHelpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace DvD20 {

OrgFileInfoReportDialogBase::OrgFileInfoReportDialogBase(bool withJapaneseName, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("オリジナルファイル情報"));
    m_helpId = withJapaneseName ? 202 : 201;
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    ItemSteps::AddFileNameRow(this, grid, QStringLiteral("オリジナルファイル名 :"), lblFileTitle, txtFileTitle, cmdOpen,
                              cmdProperties, [this] { return m_fileName; });
    int row = 1;
    if (withJapaneseName)
        cboFileTitleJP = ItemSteps::AddComboRow(this, grid, row++, QStringLiteral("オリジナルファイル日本語名(&J):"),
                                                lblFileTitleJP);
    cboSoftware = ItemSteps::AddComboRow(this, grid, row, QStringLiteral("作成ソフトバージョン情報(&S):"), lblSoftware);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    QFrame* line = nullptr;
    ItemSteps::AddDialogFoot(this, layout, &line, &cmdHelp, cmdOK, cmdCancel);
    tmrConvStringMessage = ItemSteps::NewConvertNoticeTimer(this);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &OrgFileInfoReportDialogBase::OnOK);
    connect(cmdCancel, &QPushButton::clicked, this, &OrgFileInfoReportDialogBase::OnCancel);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ItemHost::ShowContextHelp(m_helpId); });
    DialogHelpers::SetInnerSizeTwips(this, 8100, withJapaneseName ? 2115 : 1725);
    basMoveForm::CenterForm(this, 2, 3);
}

void OrgFileInfoReportDialogBase::SetFileName(const QString& path) {
    m_fileName = path;
    txtFileTitle->setText(basFileIO::GetFileName(path));
}

QString OrgFileInfoReportDialogBase::Software() const { return cboSoftware->currentText(); }
void OrgFileInfoReportDialogBase::SetSoftware(const QString& text) { cboSoftware->setEditText(text); }

void OrgFileInfoReportDialogBase::FillCombo(QComboBox* box, const QString& list) {
    const QString text = box->currentText();
    box->clear();
    for (const QString& part : list.split(QStringLiteral("\r\n")))
        if (!part.trimmed().isEmpty())
            box->addItem(part);
    box->setEditText(text);
}

void OrgFileInfoReportDialogBase::SetComboSoftware(const QString& list) { FillCombo(cboSoftware, list); }

void OrgFileInfoReportDialogBase::LeaveSoftware() {
    cboSoftware->setEditText(mdlStringConv::ConvertString(cboSoftware->currentText(), 6, 128, 0, false));
    if (!mdlStringConv::GetLastDescription().isEmpty())
        tmrConvStringMessage->start();
}

void OrgFileInfoReportDialogBase::LeaveFileTitleJP() {
    if (!cboFileTitleJP)
        return;
    cboFileTitleJP->setEditText(mdlStringConv::ConvertString(cboFileTitleJP->currentText(), 6, 254, 0, false));
    if (!mdlStringConv::GetLastDescription().isEmpty())
        tmrConvStringMessage->start();
}

bool OrgFileInfoReportDialogBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && DialogHelpers::IsRealLeave(static_cast<QFocusEvent*>(event))) {
        if (watched == cboSoftware)
            LeaveSoftware();
        else if (watched == cboFileTitleJP)
            LeaveFileTitleJP();
    }
    return QDialog::eventFilter(watched, event);
}

void OrgFileInfoReportDialogBase::OnOK() {
    LeaveFileTitleJP();
    LeaveSoftware();
    m_edit = true;
    hide();
}

void OrgFileInfoReportDialogBase::OnCancel() {
    m_edit = false;
    hide();
}

void OrgFileInfoReportDialogBase::closeEvent(QCloseEvent* event) {
    if (!ItemSteps::CloseBoxCancels(event, [this] { OnCancel(); }))
        QDialog::closeEvent(event);
}

frmEditOrgFileInfoReport1::frmEditOrgFileInfoReport1(QWidget* parent) : OrgFileInfoReportDialogBase(false, parent) {}

frmEditOrgFileInfoReport2::frmEditOrgFileInfoReport2(QWidget* parent) : OrgFileInfoReportDialogBase(true, parent) {}

QString frmEditOrgFileInfoReport2::FileTitleJP() const { return cboFileTitleJP->currentText(); }
void frmEditOrgFileInfoReport2::SetFileTitleJP(const QString& text) { cboFileTitleJP->setEditText(text); }
void frmEditOrgFileInfoReport2::SetComboFileTitleJP(const QString& list) { FillCombo(cboFileTitleJP, list); }

}  // namespace DvD20
