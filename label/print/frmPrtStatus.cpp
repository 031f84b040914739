#include "label/print/frmPrtStatus.h"

#include "common/basMoveForm.h"
#include "label/state/LibraryState.h"
#include "label/gdi/PrintDlg.h"
#include "label/print/PrintRun.h"
#include "label/render/basPrintSheet.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/CursorGuard.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace DvLBL2 {

frmPrtStatus::frmPrtStatus(const PrintJobRecord& job, QWidget* parent) : QDialog(parent), job_(job) {
    setObjectName(QStringLiteral("frmPrtStatus"));
    setWindowTitle(QStringLiteral("印刷しています..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(399, 83);
    auto* layout = new QVBoxLayout(this);
    lblSheetName = new QLabel(this);
    lblSheetName->setObjectName(QStringLiteral("lblSheetName"));
    lblSheetName->setAlignment(Qt::AlignCenter);
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignCenter);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setDefault(true);
    layout->addWidget(lblSheetName);
    layout->addWidget(lblMsg);
    layout->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancel_ = true; });
    ScreenPointer::Set(ScreenPointer::vbHourglass);
    basMoveForm::MoveForm(this, 2, 3);
    if (auto sheet = DesignSheets->Item(CurrentLayoutName))
        lblSheetName->setText(sheet->Name);
}

void frmPrtStatus::reject() {
    // Esc asks for the stop; the window closes itself when the run ends.
    if (running_) {
        cancel_ = true;
        return;
    }
    QDialog::reject();
}

void frmPrtStatus::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!first_)
        return;
    first_ = false;
    QTimer::singleShot(0, this, &frmPrtStatus::Run);
}

void frmPrtStatus::Run() {
    running_ = true;
    ScreenPointer::Set(ScreenPointer::vbHourglass);
    PrintDlg& dlg = DesignerPrintDlg();
    dlg.CreatePrinterDC();
    auto sheet = DesignSheets->Item(CurrentLayoutName);
    if (dlg.hDC() == 0 || !sheet) {
        MsgBox::Show(QStringLiteral("印刷開始に失敗しました。"), MsgBox::vbExclamation);
    } else if (dlg.StartDoc(sheet->Name)) {
        for (qint32 i = job_.FromPage; i <= job_.ToPage; ++i) {
            lblMsg->setText(QString::number(i) + QStringLiteral("ページ目を印刷中..."));
            const qint32 page = sheet->PrtMode == 1 ? 2 * i - 1 : i;
            for (qint32 copy = 1; copy <= job_.Copies; ++copy) {
                dlg.StartPage();
                basPrintSheet::DrawPage(dlg.hDC(), nullptr, sheet->Name,
                                        static_cast<qint16>(std::clamp(page, 1, 32767)), basPrintSheet::kOutputMode, 1);
                dlg.EndPage();
                basPrintSheet::NotifySheet(i, copy,
                                           basPrintSheet::PagesOfSheet(i, sheet->PrtMode, basPrintSheet::PrtMaxPage));
            }
            QCoreApplication::processEvents();
            if (cancel_)
                break;
        }
        dlg.EndDoc();
    } else {
        MsgBox::Show(QStringLiteral("印刷開始に失敗しました。"), MsgBox::vbExclamation);
    }
    dlg.DeletePrinterDC();
    ScreenPointer::Set(ScreenPointer::vbDefault);
    running_ = false;
    accept();
}

}  // namespace DvLBL2
