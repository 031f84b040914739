#include "main/items/frmEditDrawFolders.h"

#include "common/basComboBox.h"
#include "common/mdlStringConv.h"
#include "main/items/DrawPairCombos.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/base/LineBreak.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace DvD20 {

namespace {}

frmEditDrawFolder::frmEditDrawFolder(QWidget* parent) : DrawRecordDialog(parent, 200) {
    setWindowTitle(QStringLiteral("サブフォルダのプロパティ"));
    auto* layout = new QGridLayout(this);
    cboName = new QComboBox(this);
    cboNote = new QComboBox(this);
    for (QComboBox* box : {cboName, cboNote}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    basComboBox::LimitComboText(cboName, 8);
    basComboBox::LimitComboText(cboNote, 254);
    cboNote->setMinimumWidth(320);
    auto* nameLabel = new QLabel(QStringLiteral("サブフォルダ名称(&N):"), this);
    nameLabel->setBuddy(cboName);
    auto* noteLabel = new QLabel(QStringLiteral("サブフォルダ名称の概要(&S):"), this);
    noteLabel->setBuddy(cboNote);
    layout->addWidget(nameLabel, 0, 0);
    layout->addWidget(cboName, 0, 1);
    layout->addWidget(noteLabel, 1, 0);
    layout->addWidget(cboNote, 1, 1);
    layout->addWidget(fraDescription, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 3, 0, 1, 2);
    cboName->lineEdit()->installEventFilter(this);
    WatchField(cboName,
               QStringLiteral("半角英数字, 8 文字以内") + kCrLf +
                   QStringLiteral("作成するサブフォルダ名を記入します。") + kCrLf +
                   QStringLiteral("重複した名称は使用できません。"),
               [this] {
                   cboName->setEditText(mdlStringConv::ConvertString(cboName->currentText(), 11, 8, 0, false));
                   StartNotice();
               });
    WatchField(cboNote,
               QStringLiteral("全角文字＋半角英数字, 127 文字以内") + kCrLf +
                   QStringLiteral("サブフォルダの概要を具体的に記入します"),
               [this] {
                   cboNote->setEditText(mdlStringConv::ConvertString(cboNote->currentText(), 6, 254, 0, false));
                   StartNotice();
               });
    for (QComboBox* box : {cboName, cboNote})
        connect(box, &QComboBox::editTextChanged, this, [this] { UpdateOK(); });
    connect(cboName, qOverload<int>(&QComboBox::activated), this, [this] {
        DrawPairCombos::ChoosePartner(cboName, cboNote, m_notes);
        UpdateOK();
    });
    connect(cboNote, qOverload<int>(&QComboBox::activated), this, [this] { UpdateOK(); });
    UpdateOK();
    FillCandidates();
    FixSize();
}

void frmEditDrawFolder::SetFolderType(qint32 type) {
    DrawRecordDialog::SetFolderType(type);
    FillCandidates();
}

void frmEditDrawFolder::FillCandidates() {
    QStringList names;
    DrawPairCombos::ReadPairs(QStringLiteral("tDrawingSubFolder"), names, m_notes);
    DrawPairCombos::Refill(cboName, names);
    DrawPairCombos::Refill(cboNote, m_notes);
}

QString frmEditDrawFolder::SubFolderName() const { return cboName->currentText().trimmed(); }
void frmEditDrawFolder::SetSubFolderName(const QString& name) { cboName->setEditText(name); }
QString frmEditDrawFolder::SubFolderNote() const { return cboNote->currentText().trimmed(); }
void frmEditDrawFolder::SetSubFolderNote(const QString& note) { cboNote->setEditText(note); }
QWidget* frmEditDrawFolder::FirstField() const { return cboName; }

void frmEditDrawFolder::UpdateOK() { cmdOK->setEnabled(!SubFolderName().isEmpty() && !SubFolderNote().isEmpty()); }

void frmEditDrawFolder::LeaveFields() {
    cboName->setEditText(mdlStringConv::ConvertString(cboName->currentText(), 11, 8, 0, false));
    cboNote->setEditText(mdlStringConv::ConvertString(cboNote->currentText(), 6, 254, 0, false));
}

bool frmEditDrawFolder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboName->lineEdit() && event->type() == QEvent::KeyPress &&
        DrawPairCombos::RefusedFileNameKey(static_cast<QKeyEvent*>(event), true))
        return true;
    return DrawRecordDialog::eventFilter(watched, event);
}

bool frmEditDrawFolder::CheckFields() {
    if (cboName->hasFocus())
        cboName->setEditText(mdlStringConv::ConvertString(cboName->currentText(), 11, 8, 0, false));
    if (cboNote->hasFocus())
        cboNote->setEditText(mdlStringConv::ConvertString(cboNote->currentText(), 6, 254, 0, false));
    RunPendingNotice();
    if (SubFolderName().isEmpty()) {
        ShowWarning(QStringLiteral("サブフォルダ名称を入力して下さい。"));
        cboName->setFocus();
        return false;
    }
    if (SubFolderNote().isEmpty()) {
        ShowWarning(QStringLiteral("サブフォルダ名称の概要を入力して下さい。"));
        cboNote->setFocus();
        return false;
    }
    return true;
}

void frmEditDrawFolder::Accepted_() { mdlDBAccess::AddWordListPair(58, SubFolderName(), SubFolderNote(), 1); }

frmEditDrawFolders::frmEditDrawFolders(QWidget* parent)
    : DrawListDialog(parent, QStringLiteral("図面サブフォルダ"), QStringLiteral("サブフォルダ一覧(&L):"), QString(),
                     200) {
    auto* images = new ImageList(this);
    images->Add(QStringLiteral("close"), style()->standardIcon(QStyle::SP_DirClosedIcon));
    images->Add(QStringLiteral("open"), style()->standardIcon(QStyle::SP_DirOpenIcon));
    lvwList->SetSmallIcons(images);
    lvwList->SetIcons(images);
    lblNote->hide();
    FillList();
    FixSize();
}

void frmEditDrawFolders::FillList() {
    setWindowTitle(QStringLiteral("図面サブフォルダ"));
    SetColumns({QStringLiteral("サブフォルダ名称"), QStringLiteral("概要")}, {1.0 / 3, 2.0 / 3});
    lvwList->ClearItems();
    if (dao::Database db = mdlDBAccess::GetTaskDatabase()) {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT [SubFolderID], [SubFolderName], [SubFolderNote] "
                                                            "FROM tDRAWING_FOLDER ORDER BY [vno], [SubFolderID]"));
        while (rs && !rs.Eof()) {
            ListItem* item = AddRow({mdlDBAccess::FieldToText(rs.Value(QStringLiteral("SubFolderName"))),
                                     mdlDBAccess::FieldToText(rs.Value(QStringLiteral("SubFolderNote")))},
                                    mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("SubFolderID"))));
            if (item)
                item->SetSmallIcon(QStringLiteral("close"));
            rs.MoveNext();
        }
        Err::Clear();
    }
    UpdateButtons();
}

DrawRecordDialog* frmEditDrawFolders::CreateRecordDialog() { return new frmEditDrawFolder(this); }

void frmEditDrawFolders::PrepareRecord(DrawRecordDialog* dialog, ListItem* row) {
    auto* d = static_cast<frmEditDrawFolder*>(dialog);
    const QStringList texts = RowTexts(row);
    d->SetSubFolderName(texts.value(0));
    d->SetSubFolderNote(texts.value(1));
}

bool frmEditDrawFolders::AcceptRecord(DrawRecordDialog* dialog, ListItem* editedRow, QStringList& texts) {
    auto* d = static_cast<frmEditDrawFolder*>(dialog);
    const QString name = d->SubFolderName();
    for (ListItem* item : lvwList->Items()) {
        if (item == editedRow)
            continue;
        if (item->Text().trimmed() == name) {
            ShowWarning(QStringLiteral("フォルダ名には重複しない内容を記入して下さい。"));
            return false;
        }
    }
    texts = {name, d->SubFolderNote()};
    return true;
}

bool frmEditDrawFolders::Save() {
    if (!BeginWorkspaceTransaction())
        return false;
    dao::Database db = mdlDBAccess::GetTaskDatabase();
    bool done = db.Execute(QStringLiteral("DELETE FROM tDRAWING_FOLDER"));
    dao::Recordset rs;
    if (done) {
        rs = db.OpenRecordset(QStringLiteral("SELECT [SubFolderID], [SubFolderName], [SubFolderNote], [vno] FROM "
                                             "tDRAWING_FOLDER ORDER BY [vno], [SubFolderID]"));
        done = static_cast<bool>(rs);
    }
    const QList<ListItem*> items = lvwList->Items();
    for (int i = 0; done && i < items.size(); ++i) {
        const QStringList texts = RowTexts(items.at(i));
        done = rs.AddNew() && rs.SetValue(QStringLiteral("SubFolderID"), i + 1) &&
               rs.SetValue(QStringLiteral("SubFolderName"), texts.value(0)) &&
               rs.SetValue(QStringLiteral("SubFolderNote"), texts.value(1)) &&
               rs.SetValue(QStringLiteral("vno"), i + 1) && rs.Update();
    }
    return EndWorkspaceTransaction(done);
}

}  // namespace DvD20
