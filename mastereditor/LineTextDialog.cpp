#include "mastereditor/LineTextDialog.h"

#include "common/basMoveForm.h"
#include "common/basRegCtrl2.h"
#include "common/mdlStringConv.h"
#include "mastereditor/mdlMain.h"
#include "platform/base/VbVal.h"
#include "platform/ui/DialogHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace DvMSTED2 {

namespace {
const QString kCommon = QStringLiteral("Common");
const QString kAddContinuous = QStringLiteral("AddContinuous");

// Ticked unless the stored text reads "False" or 0.
bool ReadAddContinuous() {
    const QString value =
        basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, kCommon, kAddContinuous, QStringLiteral("True")).toString();
    const QString trimmed = value.trimmed();
    if (trimmed.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool numeric = false;
    const double number = trimmed.toDouble(&numeric);
    return !(numeric && number == 0);
}
}  // namespace

LineTextDialog::LineTextDialog(int boxes, double clientHeightTwips, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("名前の変更"));
    lblName = new QLabel(QStringLiteral("新しい名前(&N):"), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    lblName->setBuddy(txtName);
    DialogHelpers::PlaceTwips(lblName, 180, 240);
    DialogHelpers::PlaceTwips(txtName, 1500, 180, 4215, 300);
    boxes_.append(txtName);
    rules_.append(BoxRules{});
    const double rowTop = boxes == 2 ? 1170 : 750;
    chkContinue = new QCheckBox(QStringLiteral("連続して追加する(&S)"), this);
    chkContinue->setObjectName(QStringLiteral("chkContinue"));
    chkContinue->hide();
    cmdOK = new QPushButton(QStringLiteral("追加(&A)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    DialogHelpers::PlaceTwips(chkContinue, 180, rowTop, 2655, 225);
    DialogHelpers::PlaceTwips(cmdOK, 3120, rowTop - 30, 1275, 315);
    DialogHelpers::PlaceTwips(cmdCancel, 4500, rowTop - 30, 1275, 315);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, nullptr);
    DialogHelpers::SetInnerSizeTwips(this, 5925, clientHeightTwips);
    setFixedSize(size());
    connect(cmdOK, &QPushButton::clicked, this, &LineTextDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &LineTextDialog::cmdCancel_Click);
    for (QWidget* control :
         {static_cast<QWidget*>(chkContinue), static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdCancel)})
        control->installEventFilter(this);
    txtName->installEventFilter(this);

    chkContinue->setChecked(ReadAddContinuous());
    basMoveForm::CenterForm(this, 2, 3);
}

LineTextDialog::~LineTextDialog() { SaveAddContinuous(); }

void LineTextDialog::SaveAddContinuous() {
    if (saved_)
        return;
    saved_ = true;
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, kCommon, kAddContinuous,
                                chkContinue->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
}

bool LineTextDialog::EditMode() const { return chkContinue->isHidden(); }

void LineTextDialog::SetEditMode(bool editing) {
    cmdOK->setText(editing ? QStringLiteral("OK") : QStringLiteral("追加(&A)"));
    cmdCancel->setText(editing ? QStringLiteral("キャンセル") : QStringLiteral("閉じる(&C)"));
    chkContinue->setHidden(editing);
}

bool LineTextDialog::ValidateBox(QLineEdit* box) {
    const int index = static_cast<int>(boxes_.indexOf(box));
    if (index < 0)
        return true;
    const BoxRules& rules = rules_.at(index);
    const QString converted = mdlMain::ConvertString(mdlMain::TrimSpaces(box->text()), rules.charClass, rules.bytes);
    box->setText(converted);
    if (mdlStringConv::GetLastDescription().isEmpty())
        return true;
    mdlStringConv::ShowConvertNotice();
    converted_ = true;
    return false;
}

void LineTextDialog::cmdOK_Click() {
    converted_ = false;
    for (QLineEdit* box : boxes_)
        ValidateBox(box);
    if (converted_)
        return;
    for (int i = 0; i < boxes_.size(); ++i)
        texts_[i] = boxes_.at(i)->text();
    const qint32 status = RaiseEnter();
    if (status != 0) {
        AfterRefusal(status);
        return;
    }
    if (!chkContinue->isHidden() && chkContinue->isChecked()) {
        for (QLineEdit* box : boxes_)
            box->clear();
        txtName->setFocus();
        return;
    }
    edit_ = true;
    done(QDialog::Accepted);
}

void LineTextDialog::cmdCancel_Click() {
    edit_ = false;
    done(QDialog::Rejected);
}

void LineTextDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txtName->setFocus();
}

bool LineTextDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && boxes_.contains(box)) {
        if (event->type() == QEvent::FocusIn) {
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        } else if (event->type() == QEvent::FocusOut && DialogHelpers::IsRealLeave(static_cast<QFocusEvent*>(event))) {
            QWidget* next = QApplication::focusWidget();
            if (next && next != box && isAncestorOf(next) && !ValidateBox(box)) {
                // The control about to take the focus does not get it and does not act.
                refused_ = next;
                box->setFocus();
            }
        }
        return false;
    }
    if (watched == refused_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick)) {
        if (event->type() == QEvent::MouseButtonRelease)
            refused_ = nullptr;
        return true;
    }
    return false;
}

}  // namespace DvMSTED2
