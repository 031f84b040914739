#include "main/items/CodePicker.h"

#include "common/basMoveForm.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/base/VbVal.h"
#include "platform/ui/DialogHelpers.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace DvD20 {

CodePicker::CodePicker(QWidget* parent) : QDialog(parent) {
    cmdAdd = new QPushButton(QStringLiteral("選択(&E)"), this);
    cmdClose = new QPushButton(QStringLiteral("キャンセル"), this);
    DialogHelpers::ApplyDialogStyle(this, cmdAdd, cmdClose);
    connect(cmdAdd, &QPushButton::clicked, this, &CodePicker::Choose);
    connect(cmdClose, &QPushButton::clicked, this, &CodePicker::Cancel);
}

void CodePicker::PlaceButtons(QGridLayout* layout, int column, int rowSpan) {
    auto* buttons = new QVBoxLayout();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdClose);
    buttons->addStretch();
    layout->addLayout(buttons, 0, column, rowSpan, 1);
    basMoveForm::CenterForm(this, 2, 3);
}

bool CodePicker::OpenMaster(const QString& path) {
    if (m_master)
        return true;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    m_master = mdlDBAccess::GetWorkspace().OpenDatabase(path, false, true);
    Err::Clear();
    return static_cast<bool>(m_master);
}

void CodePicker::Choose() {
    if (!cmdAdd->isEnabled())
        return;
    if (!TakeSelection())
        return;
    m_selected = true;
    hide();
}

void CodePicker::Cancel() {
    m_code.clear();
    m_name.clear();
    m_selected = false;
    hide();
}

void CodePicker::Warn(const QString& text) { MsgBox::Show(text, MsgBox::vbExclamation, windowTitle()); }

void CodePicker::closeEvent(QCloseEvent* event) {
    if (DialogHelpers::UnloadModeOf(event) == DialogHelpers::vbFormControlMenu) {
        // The close box cancels; the dialog stays loaded for the next use.
        event->ignore();
        Cancel();
        return;
    }
    QDialog::closeEvent(event);
}

double CodePicker::CodeNumber(const QString& code) { return VbVal::Val(code); }

void CodePicker::AddCodeItem(QListWidget* list, const QString& code, const QString& name) {
    auto* item = new QListWidgetItem(code + QStringLiteral(": ") + name, list);
    item->setData(Qt::UserRole, CodeNumber(code));
}

bool CodePicker::SelectNumber(QListWidget* list, double number) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toDouble() == number) {
            list->setCurrentRow(i);
            list->scrollToItem(list->item(i));
            return true;
        }
    }
    return false;
}

}  // namespace DvD20
