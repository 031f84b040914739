/*
 * Builds a modal prompt with three buttons and keeps the user's choice in two flags. Each click
 * slot writes both flags and then hides the dialog without destroying it, so the caller can still
 * read pbIgnore and pbIgnoreAll afterwards. Both flags false stands for retry, which is also the
 * state the constructor leaves.
 */
#include "datacheck/engine/frmFileNoMsg.h"

#include "common/basMoveForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace DvDCD2 {

frmFileNoMsg::frmFileNoMsg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmFileNoMsg"));
    setWindowTitle(QStringLiteral("提出データ チェック ウィザード"));
    setModal(true);
    picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    lbl = new QLabel(this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setWordWrap(true);
    cmdRetry = new QPushButton(QStringLiteral("再試行(&R)"), this);
    cmdRetry->setObjectName(QStringLiteral("cmdRetry"));
    cmdRetry->setDefault(true);
    cmdIgnore = new QPushButton(QStringLiteral("無視(&I)"), this);
    cmdIgnore->setObjectName(QStringLiteral("cmdIgnore"));
    cmdIgnoreAll = new QPushButton(QStringLiteral("すべて無視(&A)"), this);
    cmdIgnoreAll->setObjectName(QStringLiteral("cmdIgnoreAll"));

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(lbl, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdRetry);
    buttons->addWidget(cmdIgnore);
    buttons->addWidget(cmdIgnoreAll);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(cmdRetry, &QPushButton::clicked, this, &frmFileNoMsg::cmdRetry_Click);
    connect(cmdIgnore, &QPushButton::clicked, this, &frmFileNoMsg::cmdIgnore_Click);
    connect(cmdIgnoreAll, &QPushButton::clicked, this, &frmFileNoMsg::cmdIgnoreAll_Click);

    m_ignore = false;
    m_ignoreAll = false;
    // Qt keeps override cursors on a stack, so a single restore could merely uncover another busy
    // pointer. The loop pops until none is left, and nothing here puts them back after the prompt.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    adjustSize();
    basMoveForm::CenterForm(this, 2, 3);
}

void frmFileNoMsg::cmdRetry_Click() {
    m_ignore = false;
    m_ignoreAll = false;
    hide();
}

// Writes both flags, so a choice from an earlier showing cannot linger beside the new one; at most
// one of them is true after a click.
void frmFileNoMsg::cmdIgnore_Click() {
    m_ignore = true;
    m_ignoreAll = false;
    hide();
}

void frmFileNoMsg::cmdIgnoreAll_Click() {
    m_ignore = false;
    m_ignoreAll = true;
    hide();
}

}  // namespace DvDCD2
