#include "label/designer/basCtrlForm.h"
#include "label/state/ActiveDesignerWindow.h"

#include "label/designer/DesignerState.h"
#include "label/designer/frmDesign.h"
#include "label/state/LibraryState.h"
#include "label/designer/frmProperty.h"
#include "platform/base/MsgBox.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace DvLBL2::basCtrlForm {

namespace {

const char* const kTagProperty = "DvLBL2Tag";

}  // namespace

void SetLibraryWindowTag(QWidget* window, const QString& tag) {
    if (window)
        window->setProperty(kTagProperty, tag);
}

QString LibraryWindowTag(const QWidget* window) {
    return window ? window->property(kTagProperty).toString() : QString();
}

bool IsLibraryWindow(const QWidget* window) { return window && window->property(kTagProperty).isValid(); }

void ShowPropertyForm() {
    frmDesign* designer = DesignerState::ActiveDesigner;
    if (!designer)
        return;
    frmProperty* property = designer->EnsurePropertyWindow();
    if (!property)
        return;
    property->show();
    property->ShowProperty();
    DesignerState::PropertyWindowShown = true;
}

int CloseFormAll(bool keepDesigner, qint16 flags) {
    int answer = 0;
    if (keepDesigner && (flags & 2) && LayoutChanged) {
        const QString first = !CurrentLayoutName.isEmpty() && CurrentLayoutName != QLatin1String("DESIGN")
                                  ? CurrentLayoutName + QStringLiteral("は変更されています。")
                                  : QStringLiteral("レイアウトは変更されています。");
        answer =
            MsgBox::Show(first + QStringLiteral("\r\n保存しますか?"), MsgBox::vbYesNoCancel | MsgBox::vbExclamation,
                         ActiveDesignerWindow::Caption(), DesignerState::ActiveDesigner);
        if (answer == MsgBox::vbCancel)
            return answer;
        if (answer == MsgBox::vbYes) {
            if (DesignerState::ActiveDesigner)
                DesignerState::ActiveDesigner->mnuStyleOverWrite_Click();
            if (LayoutChanged)
                return answer;
        }
        LayoutChanged = false;
    }
    QStringList keep = {QStringLiteral("DESIGN"), CurrentLayoutName, QStringLiteral("SPREAD")};
    if (keepDesigner)
        keep << QStringLiteral("MAIN");
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (IsLibraryWindow(w))
            windows << w;
    for (const QPointer<QWidget>& w : windows) {
        if (!w)
            continue;
        const QString tag = LibraryWindowTag(w);
        bool kept = false;
        for (const QString& k : keep)
            if (tag.compare(k, Qt::CaseInsensitive) == 0)
                kept = true;
        if (!kept)
            w->close();
    }
    return answer;
}

}  // namespace DvLBL2::basCtrlForm
