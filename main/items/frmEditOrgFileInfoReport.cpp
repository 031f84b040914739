#include "main/items/frmEditOrgFileInfoReport.h"

#include "common/basFileIO.h"
#include "common/basMoveForm.h"
#include "common/mdlStringConv.h"
#include "main/items/ItemHost.h"
#include "main/items/mdlItemSteps.h"
#include "platform/ui/DialogHelpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace DvD20 {

frmEditOrgFileInfoReportBase::frmEditOrgFileInfoReportBase(bool withJapaneseName, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("オリジナルファイル情報"));
    m_helpId = withJapaneseName ? 202 : 201;
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    lblFileTitle = new QLabel(QStringLiteral("オリジナルファイル名 :"), this);
    txtFileTitle = new QLineEdit(this);
    txtFileTitle->setReadOnly(true);
    txtFileTitle->setMaxLength(254);
    txtFileTitle->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    cmdOpen = new QPushButton(QStringLiteral("開く(&O)"), this);
    cmdProperties = new QPushButton(QStringLiteral("プロパティ(&R)"), this);
    int row = 0;
    grid->addWidget(lblFileTitle, row, 0);
    grid->addWidget(txtFileTitle, row, 1);
    grid->addWidget(cmdOpen, row, 2);
    grid->addWidget(cmdProperties, row, 3);
    ++row;
    if (withJapaneseName) {
        lblFileTitleJP = new QLabel(QStringLiteral("オリジナルファイル日本語名(&J):"), this);
        cboFileTitleJP = new QComboBox(this);
        cboFileTitleJP->setEditable(true);
        cboFileTitleJP->setInsertPolicy(QComboBox::NoInsert);
        lblFileTitleJP->setBuddy(cboFileTitleJP);
        grid->addWidget(lblFileTitleJP, row, 0);
        grid->addWidget(cboFileTitleJP, row, 1, 1, 3);
        cboFileTitleJP->installEventFilter(this);
        ++row;
    }
    lblSoftware = new QLabel(QStringLiteral("作成ソフトバージョン情報(&S):"), this);
    cboSoftware = new QComboBox(this);
    cboSoftware->setEditable(true);
    cboSoftware->setInsertPolicy(QComboBox::NoInsert);
    lblSoftware->setBuddy(cboSoftware);
    cboSoftware->installEventFilter(this);
    grid->addWidget(lblSoftware, row, 0);
    grid->addWidget(cboSoftware, row, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto* buttons = new QHBoxLayout();
    cmdHelp = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    tmrConvStringMessage = new QTimer(this);
    tmrConvStringMessage->setInterval(10);
    connect(tmrConvStringMessage, &QTimer::timeout, this, [this] {
        tmrConvStringMessage->stop();
        mdlStringConv::ShowConvertNotice();
    });
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmEditOrgFileInfoReportBase::OnOK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEditOrgFileInfoReportBase::OnCancel);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { mdlItemHost::ShowContextHelp(m_helpId); });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { mdlItemSteps::OpenFileOrWarn(m_fileName, this); });
    connect(cmdProperties, &QPushButton::clicked, this, [this] { mdlItemSteps::ShowPropertiesOrWarn(m_fileName, this); });
    DialogHelpers::SetInnerSizeTwips(this, 8100, withJapaneseName ? 2115 : 1725);
    basMoveForm::CenterForm(this, 2, 3);
}

void frmEditOrgFileInfoReportBase::SetFileName(const QString& path) {
    m_fileName = path;
    txtFileTitle->setText(basFileIO::GetFileName(path));
}

QString frmEditOrgFileInfoReportBase::Software() const { return cboSoftware->currentText(); }
void frmEditOrgFileInfoReportBase::SetSoftware(const QString& text) { cboSoftware->setEditText(text); }

void frmEditOrgFileInfoReportBase::FillCombo(QComboBox* box, const QString& list) {
    const QString text = box->currentText();
    box->clear();
    for (const QString& part : list.split(QStringLiteral("\r\n")))
        if (!part.trimmed().isEmpty()) box->addItem(part);
    box->setEditText(text);
}

void frmEditOrgFileInfoReportBase::SetComboSoftware(const QString& list) { FillCombo(cboSoftware, list); }

void frmEditOrgFileInfoReportBase::LeaveSoftware() {
    cboSoftware->setEditText(mdlStringConv::ConvertString(cboSoftware->currentText(), 6, 128, 0, false));
    if (!mdlStringConv::GetLastDescription().isEmpty()) tmrConvStringMessage->start();
}

void frmEditOrgFileInfoReportBase::LeaveFileTitleJP() {
    if (!cboFileTitleJP) return;
    cboFileTitleJP->setEditText(mdlStringConv::ConvertString(cboFileTitleJP->currentText(), 6, 254, 0, false));
    if (!mdlStringConv::GetLastDescription().isEmpty()) tmrConvStringMessage->start();
}

bool frmEditOrgFileInfoReportBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && DialogHelpers::IsRealLeave(static_cast<QFocusEvent*>(event))) {
        if (watched == cboSoftware) LeaveSoftware();
        else if (watched == cboFileTitleJP) LeaveFileTitleJP();
    }
    return QDialog::eventFilter(watched, event);
}

void frmEditOrgFileInfoReportBase::OnOK() {
    LeaveFileTitleJP();
    LeaveSoftware();
    m_edit = true;
    hide();
}

void frmEditOrgFileInfoReportBase::OnCancel() {
    m_edit = false;
    hide();
}

void frmEditOrgFileInfoReportBase::closeEvent(QCloseEvent* event) {
    if (DialogHelpers::UnloadModeOf(event) == DialogHelpers::vbFormControlMenu) {
        event->ignore();
        OnCancel();
        return;
    }
    QDialog::closeEvent(event);
}


frmEditOrgFileInfoReport1::frmEditOrgFileInfoReport1(QWidget* parent) : frmEditOrgFileInfoReportBase(false, parent) {}

frmEditOrgFileInfoReport2::frmEditOrgFileInfoReport2(QWidget* parent) : frmEditOrgFileInfoReportBase(true, parent) {}

QString frmEditOrgFileInfoReport2::FileTitleJP() const { return cboFileTitleJP->currentText(); }
void frmEditOrgFileInfoReport2::SetFileTitleJP(const QString& text) { cboFileTitleJP->setEditText(text); }
void frmEditOrgFileInfoReport2::SetComboFileTitleJP(const QString& list) { FillCombo(cboFileTitleJP, list); }

}  // namespace DvD20
