#include "label/stylefile/frmSelectLayout.h"

#include "label/state/LibraryState.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/ListView.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace DvLBL2 {

frmSelectLayout::frmSelectLayout(QWidget* parent) : LayoutListDialog(parent) {
    setObjectName(QStringLiteral("frmSelectLayout"));
    setWindowTitle(QStringLiteral("レイアウトの選択"));
    auto button = [this](const QString& name, const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
        return b;
    };
    cmdNew =
        button(QStringLiteral("cmdNew"), QStringLiteral("新規(&N)..."), QStringLiteral("新規レイアウトを作成します"));
    cmdEdit = button(QStringLiteral("cmdEdit"), QStringLiteral("編集(&E)"),
                     QStringLiteral("選択しているレイアウトを編集します"));
    cmdDel = button(QStringLiteral("cmdDel"), QStringLiteral("削除(&D)"),
                    QStringLiteral("選択しているレイアウトを削除します"));
    cmdPrev = button(QStringLiteral("cmdPrev"), QStringLiteral("プレビュー(&V)"),
                     QStringLiteral("選択しているレイアウトをプレビュー表示します"));
    cmdCancel =
        button(QStringLiteral("cmdCancel"), QStringLiteral("キャンセル"), QStringLiteral("このダイアログを閉じます"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdNew, cmdEdit, cmdDel, cmdPrev, cmdCancel})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("レイアウトを選択し、［編集］をクリックしてください。"), this), 0, 0, 1,
                    2);
    grid->addWidget(lvFile, 1, 0);
    grid->addLayout(buttons, 1, 1);
    DialogHelpers::ApplyDialogStyle(this, cmdEdit, cmdCancel);
    DialogHelpers::SetInnerSizeTwips(this, 8040, 4185);
    EnableButtons(InitLayoutList(*DesignSheets));
    connect(cmdNew, &QPushButton::clicked, this, [this] { Choose(Choice::New); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { Choose(Choice::Edit); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { Choose(Choice::Preview); });
    connect(cmdDel, &QPushButton::clicked, this, &frmSelectLayout::cmdDel_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Choose(Choice::None); });
}

void frmSelectLayout::EnableButtons(bool rows) {
    cmdEdit->setEnabled(rows);
    cmdDel->setEnabled(rows);
    cmdPrev->setEnabled(rows);
}

void frmSelectLayout::cmdDel_Click() {
    ListItem* row = lvFile->SelectedItem();
    if (!row)
        return;
    const QString name = row->Text();
    if (MsgBox::Show(name + QStringLiteral("を削除します。よろしいですか？"),
                     MsgBox::vbOKCancel | MsgBox::vbExclamation, QString(), this) != MsgBox::vbOK)
        return;
    DesignSheets->Remove(name);
    lvFile->RemoveItem(row);
    if (lvFile->ItemCount() == 0)
        EnableButtons(false);
    else if (!lvFile->SelectedItem())
        lvFile->SetSelectedItem(lvFile->Item(1));
    LayoutChanged = true;
}

}  // namespace DvLBL2
