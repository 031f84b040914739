#include "main/items/frmEditOrgFileInfoSurvey.h"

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

namespace {
constexpr long kHelpId = 203;
}

frmEditOrgFileInfoSurvey::frmEditOrgFileInfoSurvey(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEditOrgFileInfoSurvey"));
    setWindowTitle(QStringLiteral("成果ファイル情報"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    lblFileTitle = new QLabel(QStringLiteral("オリジナルファイル名 :"), this);
    txtFileTitle = new QLineEdit(this);
    txtFileTitle->setReadOnly(true);
    txtFileTitle->setMaxLength(254);
    txtFileTitle->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    cmdOpen = new QPushButton(QStringLiteral("開く(&O)"), this);
    cmdProperties = new QPushButton(QStringLiteral("プロパティ(&R)"), this);
    grid->addWidget(lblFileTitle, 0, 0);
    grid->addWidget(txtFileTitle, 0, 1);
    grid->addWidget(cmdOpen, 0, 2);
    grid->addWidget(cmdProperties, 0, 3);
    lblSoftware = new QLabel(QStringLiteral("測量成果ファイル名副題(&S):"), this);
    cboSoftware = new QComboBox(this);
    cboSoftware->setEditable(true);
    cboSoftware->setInsertPolicy(QComboBox::NoInsert);
    lblSoftware->setBuddy(cboSoftware);
    cboSoftware->installEventFilter(this);
    grid->addWidget(lblSoftware, 1, 0);
    grid->addWidget(cboSoftware, 1, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    Line3 = new QFrame(this);
    Line3->setFrameShape(QFrame::HLine);
    Line3->setFrameShadow(QFrame::Sunken);
    layout->addWidget(Line3);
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
    connect(cmdOK, &QPushButton::clicked, this, &frmEditOrgFileInfoSurvey::OnOK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEditOrgFileInfoSurvey::OnCancel);
    // The help opens without an owner window.
    connect(cmdHelp, &QPushButton::clicked, this, [] { mdlItemHost::Host().ShowContextHelp(nullptr, kHelpId); });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { mdlItemSteps::OpenFileOrWarn(m_fileName, this); });
    connect(cmdProperties, &QPushButton::clicked, this, [this] { mdlItemSteps::ShowPropertiesOrWarn(m_fileName, this); });
    DialogHelpers::SetInnerSizeTwips(this, 8100, 1725);
    basMoveForm::CenterForm(this, 2, 3);
}

void frmEditOrgFileInfoSurvey::SetFileName(const QString& path) {
    m_fileName = path;
    txtFileTitle->setText(basFileIO::GetFileName(path));
}

QString frmEditOrgFileInfoSurvey::Software() const { return cboSoftware->currentText(); }
void frmEditOrgFileInfoSurvey::SetSoftware(const QString& text) { cboSoftware->setEditText(text); }

void frmEditOrgFileInfoSurvey::SetComboSoftware(const QString& list) {
    const QString text = cboSoftware->currentText();
    cboSoftware->clear();
    QString flat = list;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& line : flat.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) cboSoftware->addItem(line);
    cboSoftware->setEditText(text);
}

void frmEditOrgFileInfoSurvey::LeaveSoftware() {
    cboSoftware->setEditText(mdlStringConv::ConvertString(cboSoftware->currentText(), 6, 128, 0, false));
    if (!mdlStringConv::GetLastDescription().isEmpty()) tmrConvStringMessage->start();
}

bool frmEditOrgFileInfoSurvey::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboSoftware && event->type() == QEvent::FocusOut &&
        DialogHelpers::IsRealLeave(static_cast<QFocusEvent*>(event)))
        LeaveSoftware();
    return QDialog::eventFilter(watched, event);
}

void frmEditOrgFileInfoSurvey::OnOK() {
    LeaveSoftware();
    m_edit = true;
    hide();
}

void frmEditOrgFileInfoSurvey::OnCancel() {
    m_edit = false;
    hide();
}

void frmEditOrgFileInfoSurvey::closeEvent(QCloseEvent* event) {
    if (DialogHelpers::UnloadModeOf(event) == DialogHelpers::vbFormControlMenu) {
        event->ignore();
        OnCancel();
        return;
    }
    QDialog::closeEvent(event);
}


}  // namespace DvD20
