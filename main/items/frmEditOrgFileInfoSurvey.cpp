#include "main/items/frmEditOrgFileInfoSurvey.h"

#include "common/basFileIO.h"
#include "common/basMoveForm.h"
#include "common/mdlStringConv.h"
#include "main/items/ItemHost.h"
#include "main/items/ItemSteps.h"
#include "platform/ui/DialogHelpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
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
    ItemSteps::AddFileNameRow(this, grid, QStringLiteral("オリジナルファイル名 :"), lblFileTitle, txtFileTitle, cmdOpen,
                              cmdProperties, [this] { return m_fileName; });
    cboSoftware = ItemSteps::AddComboRow(this, grid, 1, QStringLiteral("測量成果ファイル名副題(&S):"), lblSoftware);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    ItemSteps::AddDialogFoot(this, layout, &Line3, &cmdHelp, cmdOK, cmdCancel);
    tmrConvStringMessage = ItemSteps::NewConvertNoticeTimer(this);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmEditOrgFileInfoSurvey::OnOK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEditOrgFileInfoSurvey::OnCancel);
    // The help opens without an owner window.
    connect(cmdHelp, &QPushButton::clicked, this, [] { ItemHost::Host().ShowContextHelp(nullptr, kHelpId); });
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
        if (!line.trimmed().isEmpty())
            cboSoftware->addItem(line);
    cboSoftware->setEditText(text);
}

void frmEditOrgFileInfoSurvey::LeaveSoftware() {
    cboSoftware->setEditText(mdlStringConv::ConvertString(cboSoftware->currentText(), 6, 128, 0, false));
    if (!mdlStringConv::GetLastDescription().isEmpty())
        tmrConvStringMessage->start();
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
    if (!ItemSteps::CloseBoxCancels(event, [this] { OnCancel(); }))
        QDialog::closeEvent(event);
}

}  // namespace DvD20
