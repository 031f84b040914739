/*
 * Builds a two-way choice and stores the answer when the form is left. OK sets the edit flag and
 * the save type; cancelling clears the flag. The slots only hide the form, so the caller reads
 * Edit() first and then SaveType().
 */
#include "datacheck/engine/frmSelectSave.h"

#include "common/basMoveForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace DvDCD2 {

frmSelectSave::frmSelectSave(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmSelectSave"));
    setWindowTitle(QStringLiteral("チェック結果の保存方法を選択します"));
    setModal(true);
    optNowList = new QRadioButton(QStringLiteral("現在表示しているチェック結果を保存する(&S)"), this);
    optNowList->setObjectName(QStringLiteral("optNowList"));
    optAllList = new QRadioButton(QStringLiteral("全項目のチェック結果を保存する(&A)"), this);
    optAllList->setObjectName(QStringLiteral("optAllList"));
    // Radio buttons under one parent exclude each other, so with one checked from the start there
    // is always a choice to read.
    optNowList->setChecked(true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(optNowList);
    layout->addWidget(optAllList);
    layout->addLayout(buttons);
    // Ties the dialog to the size its layout asks for, so the user cannot stretch it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &frmSelectSave::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectSave::cmdCancel_Click);
    adjustSize();
    basMoveForm::CenterForm(this, 2, 3);
}

void frmSelectSave::cmdOK_Click() {
    m_edit = true;
    m_saveType = optNowList->isChecked() ? 0 : 1;
    hide();
    setResult(QDialog::Accepted);
}

// The save type keeps its former value, so it counts only while Edit() is true.
void frmSelectSave::cmdCancel_Click() {
    m_edit = false;
    hide();
    setResult(QDialog::Rejected);
}

// Escape and the title bar's close button both reach reject(), so they end like the cancel button.
void frmSelectSave::reject() { cmdCancel_Click(); }

}  // namespace DvDCD2
