#include "tests/support/WindowChecks.h"

#include "tests/support/TestSupport.h"

#include "platform/ui/LabelMnemonics.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QHeaderView>
#include <QTreeView>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace DvTest {

namespace {

constexpr int kTabFrame = 8;

using LabelMnemonics::IsPlainLabel;
using LabelMnemonics::WithoutMnemonic;

// True when part of widget lies beyond the edges of a widget holding it (a frame, a page, the window),
// which cuts it there. Inside a scroll area only the area itself counts: what lies past its view is
// scrolled to, not cut.
bool OutsideWindow(const QWidget* widget, const QWidget* root) {
    for (const QWidget* holder = widget->parentWidget(); holder; holder = holder->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(holder->parentWidget());
        if (area && area->viewport() == holder) {
            widget = area;
            holder = area;
            if (holder == root)
                break;
            continue;
        }
        const QRect placed(widget->mapTo(holder, QPoint(0, 0)), widget->size());
        if (!holder->rect().contains(placed))
            return true;
        if (holder == root)
            break;
    }
    return false;
}

// With DV_TEST_PICTURES set to a folder, every picture taken is saved there to be looked at, named by
// the test and the window's class.
void SaveForLooking(const QPixmap& shot, const QWidget* window) {
    const QString folder = qEnvironmentVariable("DV_TEST_PICTURES");
    if (folder.isEmpty() || shot.isNull())
        return;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    static int taken = 0;
    const QString name =
        QStringLiteral("%1/%2.%3-%4-%5.png")
            .arg(
                folder, QString::fromUtf8(test ? test->test_suite_name() : "none"),
                QString::fromUtf8(test ? test->name() : "none"),
                QString::fromLatin1(window->metaObject()->className()).replace(QLatin1String("::"), QLatin1String("_")))
            .arg(++taken);
    QDir().mkpath(folder);
    shot.save(name);
}

}  // namespace

QImage ShownPicture(QWidget* window) {
    window->show();
    WaitUntil([window] { return window->windowHandle() && window->windowHandle()->isExposed(); },
              "the window to be shown");
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QPixmap shot;
    // The offscreen buffer's grab is clipped to the unscaled size under a scale factor: render then.
    if (QScreen* screen = window->screen(); screen && window->devicePixelRatioF() == 1.0)
        shot = screen->grabWindow(window->winId());
    if (shot.isNull())
        shot = window->grab();
    SaveForLooking(shot, window);
    return shot.toImage();
}

bool IsAllBlack(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qRed(line[x]) > 16 || qGreen(line[x]) > 16 || qBlue(line[x]) > 16)
                return false;
    }
    return true;
}

QStringList UndrawnMnemonics(QWidget* root) { return LabelMnemonics::UndrawnMnemonics(root); }

QStringList CutWrappedTexts(QWidget* root) {
    QStringList found;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || !label->wordWrap() || !IsPlainLabel(label) || label->text().isEmpty())
            continue;
        if (label->heightForWidth(label->width()) > label->height() || OutsideWindow(label, root))
            found << label->text();
    }
    return found;
}

QStringList CutTexts(QWidget* root) {
    QStringList found;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || label->wordWrap() || !IsPlainLabel(label) || label->text().isEmpty())
            continue;
        const QString shown = label->buddy() ? WithoutMnemonic(label->text()) : label->text();
        int widest = 0;
        for (const QString& line : shown.split(QLatin1Char('\n')))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        const int room = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
        // A label of several lines lower than its lines cuts the last ones; their height is that of the
        // fonts that draw them (a Japanese line is higher than a Latin one).
        const bool lowered =
            shown.contains(QLatin1Char('\n')) &&
            label->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, shown).height() >
                label->contentsRect().height() - 2 * label->margin();
        if (widest > room || lowered || OutsideWindow(label, root))
            found << label->text();
    }
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(root) || button->text().isEmpty())
            continue;
        if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QCheckBox*>(button) &&
            !qobject_cast<QRadioButton*>(button))
            continue;
        // A push button needs its text and the style's margins; a check box or radio button its size
        // hint (the mark beside the text). One placed past the window's edge is cut by it.
        const int needed = qobject_cast<QPushButton*>(button)
                               ? button->fontMetrics().horizontalAdvance(WithoutMnemonic(button->text())) +
                                     2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                               : button->sizeHint().width();
        if (button->width() < needed || OutsideWindow(button, root))
            found << button->text();
    }
    for (QTabBar* tabs : root->findChildren<QTabBar*>()) {
        if (!tabs->isVisibleTo(root))
            continue;
        // A tab narrower than its text and a little frame shows the text elided or clipped; one past the
        // bar's end hides behind its scroll arrows.
        for (int i = 0; i < tabs->count(); ++i) {
            const int text = tabs->fontMetrics().horizontalAdvance(WithoutMnemonic(tabs->tabText(i)));
            const QRect tab = tabs->tabRect(i);
            if (tab.width() < text + kTabFrame || tab.left() < 0 || tab.right() >= tabs->width())
                found << tabs->tabText(i);
        }
    }
    for (QTreeView* tree : root->findChildren<QTreeView*>()) {
        if (!tree->isVisibleTo(root) || !tree->model() || tree->header()->count() != 1)
            continue;
        // A one-column tree narrower than its widest shown row elides that row's text; a tree as the
        // desktop draws it scrolls sideways instead.
        for (QModelIndex row = tree->model()->index(0, 0, tree->rootIndex()); row.isValid();
             row = tree->indexBelow(row))
            if (tree->visualRect(row).width() < tree->sizeHintForIndex(row).width())
                found << row.data().toString();
    }
    return found;
}

}  // namespace DvTest
