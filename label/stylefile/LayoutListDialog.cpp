#include "label/stylefile/LayoutListDialog.h"

#include "common/basMoveForm.h"
#include "label/state/DesignerPictures.h"
#include "label/state/LabelStrings.h"
#include "label/state/CDesignSheet.h"
#include "platform/ui/ListView.h"

#include <QMouseEvent>

namespace DvLBL2 {

LayoutListDialog::LayoutListDialog(QWidget* parent) : QDialog(parent) {
    lvFile = new ListView(this);
    lvFile->setObjectName(QStringLiteral("lvFile"));
    lvFile->SetFullRowSelect(true);
    lvFile->SetHideSelection(false);
    lvFile->SetSmallIcons(DesignerPictures::MainIcons());
    lvFile->viewport()->installEventFilter(this);
    connect(lvFile, &ListView::ColumnClick, this, [this](ColumnHeader* column) {
        lvFile->SetSortKey(column ? column->Index() - 1 : 0);
        lvFile->SetSortOrder(descending_ ? 1 : 0);
        descending_ = !descending_;
        lvFile->SetSorted(true);
    });
}

QString LayoutListDialog::SelectedName() const {
    ListItem* item = lvFile->SelectedItem();
    return item ? item->Text() : QString();
}

bool LayoutListDialog::InitLayoutList(const CDesignSheets& sheets) {
    lvFile->ClearAll();
    const QString name = LabelStrings::Text(4000), comment = LabelStrings::Text(4001);
    lvFile->AddColumn(QStringLiteral("name"), name.isEmpty() ? QStringLiteral("レイアウト名") : name, 2500);
    lvFile->AddColumn(QStringLiteral("comment"), comment.isEmpty() ? QStringLiteral("コメント") : comment, 3680);
    for (const auto& sheet : sheets.Members()) {
        const QString icon = sheet->ShType == 0 || sheet->ShType == 1 ? QStringLiteral("cd")
                             : sheet->ShType == 2                     ? QStringLiteral("mo")
                             : sheet->ShType == 3                     ? QStringLiteral("case")
                                                                      : QString();
        ListItem* row = lvFile->AddItem(sheet->Name, sheet->Name, QString(), icon);
        if (row)
            row->SetSubItem(1, sheet->Comment);
    }
    if (lvFile->ItemCount() > 0)
        lvFile->SetSelectedItem(lvFile->Item(1));
    basMoveForm::MoveForm(this, 2, 3);
    return lvFile->ItemCount() > 0;
}

void LayoutListDialog::Choose(Choice choice) {
    chosen_ = choice;
    hide();
    done(choice == Choice::None ? QDialog::Rejected : QDialog::Accepted);
}

bool LayoutListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvFile->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            lastReleaseOnRow_ = lvFile->itemAt(mouse->position().toPoint()) != nullptr;
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (lvFile->itemAt(mouse->position().toPoint()) != nullptr && lastReleaseOnRow_) {
                RowChosen();
                return true;
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace DvLBL2
