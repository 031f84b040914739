#include "label/designer/frmPictureProperty.h"

#include "label/designer/DesignUnits.h"
#include "common/basMoveForm.h"
#include "label/designer/frmDesign.h"
#include "label/state/LibraryState.h"
#include "platform/base/MsgBox.h"
#include "platform/base/VbVal.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/EntryFilter.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace DvLBL2 {

frmPictureProperty::frmPictureProperty(frmDesign* owner) : QDialog(owner), owner_(owner) {
    setObjectName(QStringLiteral("frmPictureProperty"));
    setWindowTitle(QStringLiteral("図の書式設定"));
    auto field = [this](const QString& name, const QString& tip, bool signedValue) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setMaxLength(5);
        edit->setToolTip(tip);
        edit->installEventFilter(this);
        EntryFilter::AttachKeyFilter(edit, [signedValue](QWidget*, int& key) {
            if (!((key >= '0' && key <= '9') || key == 8 || key == '.' || (signedValue && key == '-')))
                key = 0;
        });
        return edit;
    };
    txtZoom = field(QStringLiteral("txtZoom"), QStringLiteral("1% ～ 200%"), false);
    txtMargin[0] = field(QStringLiteral("txtMargin0"), QStringLiteral("-99.9mm～99.9mm"), true);
    txtMargin[1] = field(QStringLiteral("txtMargin1"), QStringLiteral("-99.9mm～99.9mm"), true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdDelete = new QPushButton(QStringLiteral("図を削除(&D)..."), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* grid = new QGridLayout(this);
    auto* zoomLabel = new QLabel(QStringLiteral("拡大率(&Z) :"), this);
    zoomLabel->setBuddy(txtZoom);
    grid->addWidget(zoomLabel, 0, 0);
    grid->addWidget(txtZoom, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 0, 2);
    auto* frame = new QGroupBox(QStringLiteral("余白(ミリ)"), this);
    auto* margins = new QGridLayout(frame);
    const char* captions[] = {"左(&L) :", "上(&T) :"};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(QString::fromUtf8(captions[i]), frame);
        label->setBuddy(txtMargin[i]);
        margins->addWidget(label, i, 0);
        margins->addWidget(txtMargin[i], i, 1);
        margins->addWidget(new QLabel(QStringLiteral("mm"), frame), i, 2);
    }
    grid->addWidget(frame, 1, 0, 1, 3);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 3, 2, 1);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    basMoveForm::MoveForm(this, 2, 3);
    if (auto page = owner_ ? owner_->EditPage() : nullptr) {
        txtZoom->setText(QString::number(static_cast<double>(page->PicFileZoom), 'f', 1));
        txtMargin[0]->setText(QString::number(page->PicFileOffX / kTwipsPerMm, 'f', 1));
        txtMargin[1]->setText(QString::number(page->PicFileOffY / kTwipsPerMm, 'f', 1));
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmPictureProperty::cmdOK_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPictureProperty::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmPictureProperty::CheckField(QLineEdit* field) {
    double v = VbVal::Val(field->text());
    const double low = field == txtZoom ? 1 : -99.9, high = field == txtZoom ? 200 : 99.9;
    v = std::clamp(v, low, high);
    field->setText(QString::number(v, 'f', 1));
}

bool frmPictureProperty::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && (edit == txtZoom || edit == txtMargin[0] || edit == txtMargin[1])) {
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        else if (event->type() == QEvent::FocusOut)
            CheckField(edit);
    }
    return QDialog::eventFilter(watched, event);
}

void frmPictureProperty::cmdOK_Click() {
    if (auto page = owner_ ? owner_->EditPage() : nullptr) {
        page->PicFileZoom = static_cast<float>(VbVal::Val(txtZoom->text()));
        page->PicFileOffX = static_cast<qint32>(std::nearbyint(VbVal::Val(txtMargin[0]->text()) * kTwipsPerMm));
        page->PicFileOffY = static_cast<qint32>(std::nearbyint(VbVal::Val(txtMargin[1]->text()) * kTwipsPerMm));
        LayoutChanged = true;
    }
    accept();
    if (owner_)
        owner_->Repaint();
}

void frmPictureProperty::cmdDelete_Click() {
    if (MsgBox::Show(QStringLiteral("現在の図を、背景から削除します。よろしいですか？"),
                     MsgBox::vbOKCancel | MsgBox::vbExclamation, QString(), this) != MsgBox::vbOK)
        return;
    if (auto page = owner_ ? owner_->EditPage() : nullptr) {
        page->PicFilePath.clear();
        page->PicFileZoom = 100;
        page->PicFileOffX = 0;
        page->PicFileOffY = 0;
        page->BackPicture.reset();
        LayoutChanged = true;
    }
    accept();
}

}  // namespace DvLBL2
