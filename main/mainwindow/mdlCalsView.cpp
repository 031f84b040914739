#include "main/mainwindow/mdlCalsView.h"

#include "main/mainwindow/frmMain.h"
#include "platform/ui/TreeView.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace DvD20::mdlCalsView {

QString FormatCountSuffix(long n) {
    return n <= 0 ? QString() : QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
}

void HookTreeContainer(frmMain* form) {
    if (!form || !form->tvwFolderView)
        return;
    UnhookTreeContainer(form);
    form->tvwFolderView->SetCountPainter(&TreeContainerProc);
}

void UnhookTreeContainer(frmMain* form) {
    if (!form || !form->tvwFolderView)
        return;
    form->tvwFolderView->SetCountPainter(nullptr);
}

QString TreeContainerProc(const QString& tag) { return tag; }

QRect GetTreeItemRect(TreeView* tree, TreeNode* node, bool textOnly) {
    if (!tree || !node)
        return {};
    QRect rect = tree->visualItemRect(node);
    if (!textOnly || rect.isEmpty())
        return rect;
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.rect = rect;
    option.text = node->Text();
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.icon = node->icon(0);
    if (!option.icon.isNull())
        option.features |= QStyleOptionViewItem::HasDecoration;
    option.decorationSize = tree->iconSize().isValid() ? tree->iconSize() : QSize(16, 16);
    const QRect textRect = tree->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, tree);
    const int width = QFontMetrics(tree->font()).horizontalAdvance(node->Text()) + 4;
    return QRect(textRect.left(), rect.top(), width, rect.height());
}

}  // namespace DvD20::mdlCalsView
