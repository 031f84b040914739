#include "main/items/frmInputFolderName.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>

namespace DvD20 {

frmInputFolderName::frmInputFolderName(QWidget* owner) : InputPopup(owner) {
    Label1 = AddLabel(QStringLiteral("フォルダ名(&F):"), 150, 165);
    Label2 = AddLabel(QStringLiteral("BRG"), 1380, 165);
    txtPalam = AddBox(QStringLiteral("Palam"), 1860, 525, 4);
    txtPalam->setText(QStringLiteral("0000"));
    Label1->setBuddy(txtPalam);
    lblUnit = AddLabel(QStringLiteral("A"), 2445, 165);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(9.75);
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(txtPalam), static_cast<QWidget*>(lblUnit)})
        w->setFont(font);
    PlaceButtons(2760, 3825);
    SetSizeTwips(4950, 525);
}

void frmInputFolderName::SetPalam(const QString& text) { txtPalam->setText(text); }
QString frmInputFolderName::FolderName() const { return txtPalam->text(); }

void frmInputFolderName::LeaveBox(int) {
    if (!txtPalam->text().isEmpty())
        txtPalam->setText(Conv(txtPalam->text(), 7, 4).right(4));
}

QStringList frmInputFolderName::BuildParts() { return {txtPalam->text()}; }

}  // namespace DvD20
