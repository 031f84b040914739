#include "main/items/frmSetColTitle.h"

#include "platform/base/MsgBox.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TreeView.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace DvD20 {

frmSetColTitle::frmSetColTitle(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("項目名の編集"));
    auto* layout = new QGridLayout(this);
    Label2 = new QLabel(QStringLiteral("列タイトルを変更する場合は、［変更］ボタンをクリックしてください。"), this);
    Label2->setWordWrap(true);
    tvwList = new TreeView(this);
    tvwList->installEventFilter(this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdEdit = new QPushButton(QStringLiteral("変更(&E)"), this);
    layout->addWidget(Label2, 0, 0, 1, 2);
    layout->addWidget(tvwList, 1, 0);
    auto* buttons = new QVBoxLayout();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdEdit);
    buttons->addStretch();
    layout->addLayout(buttons, 1, 1);
    DialogHelpers::ApplyDialogStyle(this, nullptr, cmdCancel);
    DialogHelpers::SetInnerSizeTwips(this, 5595, 3885);
    cmdEdit->setEnabled(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmSetColTitle::PressOK);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::hide);
    connect(cmdEdit, &QPushButton::clicked, this, [this] { tvwList->StartLabelEdit(tvwList->SelectedItem()); });
    connect(tvwList, &TreeView::AfterLabelEdit, this, [this](bool& cancel, QString& text) {
        if (!RenameNode(tvwList->SelectedItem(), text))
            cancel = true;
    });
}

void frmSetColTitle::InitTrv(FlexGrid* grid) {
    tvwList->ClearNodes();
    if (grid)
        for (int col = 3; col < grid->Cols(); ++col)
            tvwList->AddNode(static_cast<TreeNode*>(nullptr), TreeView::tvwLast, QString(), grid->TextMatrix(2, col));
    if (TreeNode* first = tvwList->FirstRoot())
        tvwList->SetSelectedItem(first);
    cmdEdit->setEnabled(tvwList->NodeCount() > 0);
}

bool frmSetColTitle::RenameNode(TreeNode* node, const QString& text) {
    if (!node || text.isEmpty())
        return false;
    for (TreeNode* other : tvwList->Nodes())
        if (other->Text() == text) {
            MsgBox::Show(text + QStringLiteral("は既に存在します。別の名前にしてください"), MsgBox::vbExclamation,
                         QString(), this);
            return false;
        }
    node->SetText(text);
    return true;
}

QStringList frmSetColTitle::Titles() const {
    QStringList titles;
    for (TreeNode* node : tvwList->Roots())
        titles << node->Text();
    return titles;
}

void frmSetColTitle::PressOK() {
    emit Click(Titles());
    hide();
}

bool frmSetColTitle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tvwList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        tvwList->StartLabelEdit(tvwList->SelectedItem());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace DvD20
