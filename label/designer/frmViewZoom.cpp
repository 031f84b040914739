#include "label/designer/frmViewZoom.h"

#include "common/basMoveForm.h"
#include "label/designer/frmDesign.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/EntryFilter.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace DvLBL2 {

frmViewZoom::frmViewZoom(frmDesign* owner) : QDialog(owner), owner_(owner) {
    setObjectName(QStringLiteral("frmViewZoom"));
    setWindowTitle(QStringLiteral("ズーム"));
    cboZoom = new QComboBox(this);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    cboZoom->setEditable(true);
    cboZoom->setInsertPolicy(QComboBox::NoInsert);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* text =
        new QLabel(QStringLiteral("表示する倍率を選択又は入力してください。（75～500% の間で入力してください）"), this);
    text->setWordWrap(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(text, 0, 0, 1, 3);
    grid->addWidget(cboZoom, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 3);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    basMoveForm::MoveForm(this, 2, 3);
    for (const char* z : {"75", "100", "150", "200", "500"})
        cboZoom->addItem(QString::fromLatin1(z));
    const QString field = owner_ ? owner_->ToolText(QStringLiteral("IDM_MNUFMTZOOM")) : QString();
    cboZoom->setEditText(field.left(std::max<qsizetype>(0, field.size() - 1)));
    saved_ = cboZoom->currentText();
    EntryFilter::AttachKeyFilter(cboZoom, [](QWidget*, int& key) {
        if (!((key >= '0' && key <= '9') || key == 8 || key == '.'))
            key = 0;
    });
    if (QLineEdit* edit = cboZoom->lineEdit())
        edit->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &frmViewZoom::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmViewZoom::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboZoom->lineEdit() && event->type() == QEvent::FocusIn)
        saved_ = cboZoom->currentText();
    return QDialog::eventFilter(watched, event);
}

bool frmViewZoom::cmdOK_Click() {
    const QString text = cboZoom->currentText().trimmed();
    if (text.isEmpty()) {
        cboZoom->setEditText(saved_);
        return false;
    }
    bool ok = false;
    double value = text.toDouble(&ok);
    if (!ok)
        value = 0;
    if (value < 75 || value > 500) {
        MsgBox::Show(QStringLiteral("75 ～ 500%の間で入力してください"), MsgBox::vbExclamation, QString(), this);
        cboZoom->setEditText(saved_);
        return false;
    }
    if (owner_) {
        if (CommandTool* field = owner_->ssActTlb->Tool(QStringLiteral("IDM_MNUFMTZOOM")))
            field->SetText(text + QStringLiteral("%"));
        owner_->ViewZoom(static_cast<qint32>(std::nearbyint(value)));
    }
    accept();
    return true;
}

}  // namespace DvLBL2
