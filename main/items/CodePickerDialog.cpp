#include "main/items/CodePickerDialog.h"

#include "common/basMoveForm.h"
#include "platform/base/basScreen.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/ListView.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace DvD20 {

CodePickerDialog::CodePickerDialog(QWidget* parent, double widthTwips, double heightTwips, double listWidthTwips,
                                   double listHeightTwips)
    : QDialog(parent) {
    setWindowFlag(Qt::Tool, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 6, 4, 4);
    lvwList = new ListView(this);
    lvwList->SetView(ListView::lvwReport);
    lvwList->SetFullRowSelect(true);
    lvwList->SetHideSelection(false);
    layout->addWidget(lvwList, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cmdAdd = new QPushButton(QStringLiteral("選択(&E)"), this);
    cmdClose = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    DialogHelpers::ApplyDialogStyle(this, cmdAdd, cmdClose);
    DialogHelpers::SetInnerSizeTwips(this, widthTwips, heightTwips);
    // The column widths follow the list's inner width: the list has its size before it is shown.
    lvwList->resize(int(listWidthTwips / basScreen::TwipsPerPixelX()),
                    int(listHeightTwips / basScreen::TwipsPerPixelY()));
    connect(cmdAdd, &QPushButton::clicked, this, &CodePickerDialog::OnSelect);
    connect(cmdClose, &QPushButton::clicked, this, &CodePickerDialog::OnCancel);
    connect(lvwList, &QTreeWidget::itemDoubleClicked, this, &CodePickerDialog::OnSelect);
    cmdAdd->setEnabled(true);
    basMoveForm::CenterForm(this, 2, 3);
}

void CodePickerDialog::ResetResults() {
    m_selected = false;
    m_selectCode = QStringLiteral("0");
    m_selectName.clear();
}

bool CodePickerDialog::SelectRowByCode(const QString& code) {
    for (int i = 1; i <= lvwList->ItemCount(); ++i) {
        if (lvwList->Item(i)->Text() == code) {
            lvwList->SetSelectedItem(lvwList->Item(i));
            return true;
        }
    }
    return false;
}

void CodePickerDialog::LoadRows(const QString& table, const QString& where, const QStringList& fields) {
    m_tableName = table;
    lvwList->ClearItems();
    const QString path = mdlDBAccess::GetBoringMasterPath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    dao::Database db = mdlDBAccess::GetWorkspace().OpenDatabase(path, false, true);
    if (db) {
        QString sql = QStringLiteral("SELECT * FROM ") + table;
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        sql += QStringLiteral(" ORDER BY viewno ;");
        dao::Recordset rs = db.OpenRecordset(sql);
        // A failure on the way keeps the rows read so far.
        while (rs && !rs.Eof()) {
            ListItem* item = lvwList->AddItem(QString(), mdlDBAccess::FieldToText(rs.Value(fields.value(0))));
            for (int i = 1; item && i < fields.size(); ++i)
                item->SetSubItem(i, mdlDBAccess::FieldToText(rs.Value(fields.at(i))));
            rs.MoveNext();
        }
    }
    Err::Clear();
}

void CodePickerDialog::OnSelect() {
    if (!cmdAdd->isEnabled())
        return;
    if (lvwList->ItemCount() == 0) {
        // An empty list is no fault of the user's: say what is missing.
        MsgBox::Show(QStringLiteral("選択できるコードがありません。\r\nBoring.dat の ") + m_tableName +
                         QStringLiteral(" が見つからないか空です。"),
                     MsgBox::vbExclamation, windowTitle(), this);
        return;
    }
    ListItem* item = lvwList->SelectedItem();
    if (!item) {
        MsgBox::Show(QStringLiteral("コードが選択されていません。"), MsgBox::vbExclamation, windowTitle(), this);
        return;
    }
    TakeRow(item);
    m_selected = true;
    hide();
}

void CodePickerDialog::OnCancel() {
    ResetResults();
    hide();
}

void CodePickerDialog::closeEvent(QCloseEvent* event) {
    // The title bar's close cancels and keeps the dialog loaded.
    event->ignore();
    OnCancel();
}

}  // namespace DvD20
