#include "main/mainwindow/frmCheckBusy.h"

#include "common/IXMLCheck.h"
#include "common/basMoveForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <cmath>

namespace DvD20 {

frmCheckBusy::frmCheckBusy(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmCheckBusy"));
    setWindowTitle(QStringLiteral("提出データチェック"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    imgIcon = new QLabel(this);
    imgIcon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    lblStatus1 = new QLabel(this);
    lblStatus2 = new QLabel(this);
    for (QLabel* label : {lblStatus1, lblStatus2}) {
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(340);
    }
    pbrMain = new QProgressBar(this);
    pbrMain->setRange(0, 100);
    pbrMain->setValue(0);
    pbrMain->setTextVisible(false);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    layout->addWidget(imgIcon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(lblStatus1, 0, 1);
    layout->addWidget(lblStatus2, 1, 1);
    layout->addWidget(pbrMain, 2, 0, 1, 2);
    layout->addWidget(cmdCancel, 3, 0, 1, 2, Qt::AlignHCenter);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCheckBusy::cmdCancel_Click);
    adjustSize();
    basMoveForm::CenterForm(this, 2, 3);
}

void frmCheckBusy::SetDataCheck(IXMLCheck* check) {
    if (dataCheck_)
        disconnect(dataCheck_, nullptr, this, nullptr);
    dataCheck_ = check;
    if (!check)
        return;
    connect(check, &IXMLCheck::UpdateProgress, this, &frmCheckBusy::DataCheck_UpdateProgress);
    connect(check, &IXMLCheck::UpdateStatus, this, &frmCheckBusy::DataCheck_UpdateStatus);
    connect(check, &IXMLCheck::Finish, this, &frmCheckBusy::DataCheck_Finish);
}

void frmCheckBusy::cmdCancel_Click() {
    cancelRequested_ = true;
    QApplication::processEvents();
}

// Escape works as the cancel button; the window itself stays until the check returns.
void frmCheckBusy::reject() { cmdCancel_Click(); }

bool frmCheckBusy::AnswerCancel() {
    if (!cancelRequested_)
        return false;
    cancelRequested_ = false;
    cancelAnswered_ = true;
    return true;
}

void frmCheckBusy::DataCheck_UpdateProgress(float progress, bool& cancel) {
    QApplication::processEvents();
    if (AnswerCancel())
        cancel = true;
    const long whole = std::lround(progress);
    if (whole >= pbrMain->minimum() && progress < pbrMain->maximum())
        pbrMain->setValue(int(whole));
}

void frmCheckBusy::DataCheck_UpdateStatus(const QString& status1, const QString& status2, bool& cancel) {
    QApplication::processEvents();
    if (AnswerCancel())
        cancel = true;
    lblStatus1->setText(status1);
    lblStatus2->setText(status2);
}

void frmCheckBusy::DataCheck_Finish() { SetDataCheck(nullptr); }

void frmCheckBusy::showEvent(QShowEvent* event) {
    activated_ = true;
    QDialog::showEvent(event);
}

// The double raised border: shadow lines on the outer edge, highlight lines one pixel inside.
void frmCheckBusy::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(r);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(r.adjusted(1, 1, -1, -1));
}

}  // namespace DvD20
