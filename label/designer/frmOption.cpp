#include "label/designer/frmOption.h"

#include "label/designer/DesignUnits.h"
#include "common/PointerHourglass.h"
#include "common/basMoveForm.h"
#include "label/designer/DesignerState.h"
#include "platform/base/VbVal.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/EntryFilter.h"
#include "platform/ui/TabStrip.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace DvLBL2 {

frmOption::frmOption(QWidget* parent) : QDialog(parent) {
    PointerHourglass hourglass;
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(QStringLiteral("オプション"));
    tabOption = new TabStrip(this);
    tabOption->Add(1, QStringLiteral("k1"), QStringLiteral("デザイン"));
    auto* page = new QGroupBox(QStringLiteral("コントロール移動(&A)"), this);
    auto* grid = new QGridLayout(page);
    const char* captions[] = {"矢印キーのみ(&V)：", "矢印キー＋Shift(&H)：", "矢印キー＋Ctrl(&C)："};
    for (int i = 0; i < 3; ++i) {
        txtCtrlMove[i] = new QLineEdit(page);
        txtCtrlMove[i]->setObjectName(QStringLiteral("txtCtrlMove%1").arg(i));
        txtCtrlMove[i]->setMaxLength(4);
        txtCtrlMove[i]->installEventFilter(this);
        EntryFilter::AttachKeyFilter(txtCtrlMove[i], [this, i](QWidget*, int& key) {
            if (key == 13)
                ChecktxtCtrlMove(i);
            if (!((key >= '0' && key <= '9') || key == 8 || key == '.'))
                key = 0;
        });
        auto* label = new QLabel(QString::fromUtf8(captions[i]), page);
        label->setBuddy(txtCtrlMove[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(txtCtrlMove[i], i, 1);
        grid->addWidget(new QLabel(QStringLiteral("mm"), page), i, 2);
    }
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabOption);
    layout->addWidget(page);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    basMoveForm::MoveForm(this, 2, 3);
    ShowPalam();
    connect(cmdOK, &QPushButton::clicked, this, &frmOption::SetPalam);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmOption::ShowPalam() {
    const float values[] = {DesignerState::KeyMvNoShift, DesignerState::KeyMvShift, DesignerState::KeyMvCtrl};
    for (int i = 0; i < 3; ++i)
        txtCtrlMove[i]->setText(QString::number(values[i] / kTwipsPerMm, 'f', 1));
}

void frmOption::ChecktxtCtrlMove(int index) {
    double v = VbVal::Val(txtCtrlMove[index]->text());
    if (v > 99.9)
        v = 99.9;
    if (v < 0.1)
        v = 0.1;
    txtCtrlMove[index]->setText(QString::number(v, 'f', 1));
}

bool frmOption::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 3; ++i)
        if (watched == txtCtrlMove[i]) {
            if (event->type() == QEvent::FocusIn)
                QTimer::singleShot(0, txtCtrlMove[i], &QLineEdit::selectAll);
            else if (event->type() == QEvent::FocusOut)
                ChecktxtCtrlMove(i);
        }
    return QDialog::eventFilter(watched, event);
}

void frmOption::SetPalam() {
    float* options[] = {&DesignerState::KeyMvNoShift, &DesignerState::KeyMvShift, &DesignerState::KeyMvCtrl};
    for (int i = 0; i < 3; ++i)
        *options[i] = static_cast<float>(VbVal::Val(txtCtrlMove[i]->text()) * kTwipsPerMm);
    accept();
}

}  // namespace DvLBL2
