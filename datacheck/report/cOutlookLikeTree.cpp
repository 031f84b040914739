#include "datacheck/report/cOutlookLikeTree.h"

#include "platform/ui/TreeView.h"

#include <QStringList>
#include <QWidget>

namespace DvDCD2 {

cOutlookLikeTree::~cOutlookLikeTree() { SetTarget(nullptr); }

void cOutlookLikeTree::SetTarget(QWidget* window) {
    if (m_target) {
        mojSubclassing::Unsubclass(m_target, this);
        if (auto* tree = m_target->findChild<TreeView*>())
            tree->SetCountPainter(nullptr);
    }
    m_target = window;
    if (!window)
        return;
    mojSubclassing::Subclass(window, this);
    if (auto* tree = window->findChild<TreeView*>())
        tree->SetCountPainter(&cOutlookLikeTree::CountText);
}

void cOutlookLikeTree::WindowProc(QWidget*, QEvent*, bool&, long&) {
    // Every event goes on to the window: the counts are painted by the tree's own painter.
}

QString cOutlookLikeTree::CountText(const QString& tag) {
    if (tag.isEmpty())
        return QString();
    const QStringList parts = tag.split(QLatin1Char('#'));
    if (parts.size() < 2 || parts[0] == QLatin1String("0"))
        return QString();
    bool ok = false;
    const qint64 count = parts[1].toLongLong(&ok);
    if (!ok || count <= 0)
        return QString();
    return QLatin1Char('(') + parts[1] + QLatin1Char(')');
}

bool cOutlookLikeTree::GetItemRect(TreeView* tree, QTreeWidgetItem* item, QRect& rect, bool textOnly) {
    if (!tree || !item)
        return false;
    QRect r = tree->visualItemRect(item);
    if (!r.isValid())
        return false;
    if (textOnly) {
        const int textWidth = tree->fontMetrics().horizontalAdvance(item->text(0));
        const int right = qMin(r.right(), r.left() + tree->iconSize().width() + 4 + textWidth);
        r.setRight(right);
    }
    rect = r;
    return true;
}

}  // namespace DvDCD2
