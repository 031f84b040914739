#include "label/stylefile/frmReferSelectLayout.h"

#include "label/state/LibraryState.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/ListView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace DvLBL2 {

frmReferSelectLayout::frmReferSelectLayout(QWidget* parent) : LayoutListDialog(parent) {
    setObjectName(QStringLiteral("frmReferSelectLayout"));
    setWindowTitle(QStringLiteral("レイアウトの選択"));
    cmdSelect = new QPushButton(QStringLiteral("読み込み(&I)..."), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setToolTip(QStringLiteral("レイアウトを読み込みます"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("この画面を閉じ、読み込みをキャンセルします。"));
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_DialogOpenButton).pixmap(32, 32));
    auto* head = new QHBoxLayout;
    head->addWidget(picture);
    head->addWidget(new QLabel(QStringLiteral("レイアウトを選択し、［読み込み］をクリックしてください。"), this), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    auto* grid = new QGridLayout(this);
    grid->addLayout(head, 0, 0);
    grid->addWidget(lvFile, 1, 0);
    grid->addLayout(buttons, 2, 0);
    DialogHelpers::ApplyDialogStyle(this, cmdSelect, cmdCancel);
    DialogHelpers::SetInnerSizeTwips(this, 6495, 4605);
    cmdSelect->setEnabled(InitLayoutList(*ReferSheets));
    connect(cmdSelect, &QPushButton::clicked, this, [this] { Choose(Choice::Edit); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Choose(Choice::None); });
}

bool frmReferSelectLayout::TakeLayout(const QString& chosen, const QString& newName, const QString& comment,
                                      qint32 sheetType) {
    std::shared_ptr<CDesignSheet> sheet = ReferSheets->Item(chosen);
    if (!sheet || DesignSheets->HasKey(newName))
        return false;
    ReferSheets->Remove(chosen);
    auto added = DesignSheets->Add(sheet, 0, newName, newName);
    if (!added)
        return false;
    added->Name = newName;
    added->Comment = comment;
    added->ShType = sheetType;
    LayoutChanged = true;
    return true;
}

}  // namespace DvLBL2
