#include "main/items/frmDrawLayers.h"

#include "common/basComboBox.h"
#include "common/mdlStringConv.h"
#include "main/items/DrawChildRows.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/ui/ListView.h"
#include "platform/base/LineBreak.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace DvD20 {

namespace {
const QString kRule = QStringLiteral("新規レイヤ名を規則に沿って記入します。");

QComboBox* editableCombo(QWidget* parent, int limit) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    basComboBox::LimitComboText(box, limit);
    return box;
}
}  // namespace

QStringList frmDrawLayer::ObjectCodes(bool telecom) {
    if (telecom)
        return QStringLiteral("TTL BGD BMK STR BYP DCR EEQP ECDT MCDT CBL ELC MEC OTRS").split(QLatin1Char(' '));
    return QStringLiteral("TTL BGD BMK STR BYP MTR DCR").split(QLatin1Char(' '));
}

QStringList frmDrawLayer::ElementCodes() {
    return QStringLiteral(
               "FRAM LINE TXT1 TXT2 TXT3 DIM1 DIM2 DIM3 CNTR HCH1 HCH2 HCH3 RSTR HICN LWCN BDRL CRST STR1 STR2 "
               "STR3 SPR1 SPR2 SPR3 MHH1 MHH2 MHH3 BOX1 BOX2 BOX3 CLS1 CLS2 CLS3 EST OBJ1 OBJ2 OBJ3 PLN ACON "
               "OTR1 OTR2 OTR3")
        .split(QLatin1Char(' '));
}

frmDrawLayer::frmDrawLayer(QWidget* parent) : DrawRecordDialog(parent, 103) {
    setWindowTitle(QStringLiteral("その他/新規レイヤのプロパティ"));
    auto* layout = new QGridLayout(this);
    auto* nameLabel = new QLabel(QStringLiteral("新規レイヤ名(&L) :"), this);
    cboLifeCycle = editableCombo(this, 1);
    cboObject = editableCombo(this, 4);
    cboConstituent = editableCombo(this, 4);
    nameLabel->setBuddy(cboLifeCycle);
    auto* nameRow = new QHBoxLayout();
    nameRow->addWidget(cboLifeCycle);
    nameRow->addWidget(new QLabel(QStringLiteral("-"), this));
    nameRow->addWidget(cboObject);
    nameRow->addWidget(new QLabel(QStringLiteral("-"), this));
    nameRow->addWidget(cboConstituent);
    auto* noteLabel = new QLabel(QStringLiteral("新規レイヤ概要(&N):"), this);
    cboNote = editableCombo(this, 254);
    noteLabel->setBuddy(cboNote);
    layout->addWidget(nameLabel, 0, 0);
    layout->addLayout(nameRow, 0, 1);
    layout->addWidget(noteLabel, 1, 0);
    layout->addWidget(cboNote, 1, 1);
    layout->addWidget(fraDescription, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 3, 0, 1, 2);
    cboNote->setMinimumWidth(320);
    WatchField(cboLifeCycle,
               kRule + kCrLf +
                   QStringLiteral("責任主体(S:測量, D:設計, C:施工, M:維持管理)を表す半角英字(1 文字)を記入します。"),
               [this] {
                   cboLifeCycle->setEditText(mdlStringConv::ConvertString(cboLifeCycle->currentText(), 11, 1, 0, true));
               });
    WatchField(
        cboObject,
        kRule + kCrLf +
            QStringLiteral("図面オブジェクトを表す半角英数字(4 文字以下)を記入します。(例: 図枠:TTL, 背景:BGD, "
                           "基準:MBK, 主構造物:STR, 副構造物:BYP, 材料表:MTR, 説明、着色:DCR)"),
        [this] { cboObject->setEditText(mdlStringConv::ConvertString(cboObject->currentText(), 11, 4, 0, true)); });
    WatchField(
        cboConstituent,
        kRule + kCrLf + QStringLiteral("作図要素を表す半角英数字(4 文字以下)を記入します。(例: 旗上げ: HTXT)"), [this] {
            cboConstituent->setEditText(mdlStringConv::ConvertString(cboConstituent->currentText(), 11, 4, 0, true));
        });
    WatchField(cboNote, QStringLiteral("新規レイヤに関する内容を記入します。"), [this] {
        cboNote->setEditText(mdlStringConv::ConvertString(cboNote->currentText(), 6, 254, 0, false));
        StartNotice();
    });
    for (QComboBox* box : {cboLifeCycle, cboObject, cboConstituent, cboNote}) {
        connect(box, &QComboBox::editTextChanged, this, [this] { UpdateOK(); });
        connect(box, qOverload<int>(&QComboBox::activated), this, [this] { UpdateOK(); });
    }
    FillLists();
    UpdateOK();
    FixSize();
}

void frmDrawLayer::SetFolderType(qint32 type) {
    DrawRecordDialog::SetFolderType(type);
    FillLists();
}

void frmDrawLayer::FillLists() {
    auto refill = [](QComboBox* box, const QStringList& items) {
        const QString text = box->currentText();
        box->clear();
        box->addItems(items);
        box->setEditText(text);
    };
    const qint32 code = mdlDBAccess::GetStandardDrawing();
    refill(cboLifeCycle, {QStringLiteral("S"), QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("M")});
    refill(cboObject, ObjectCodes(code == 3 || code == 6));
    basComboBox::SetDropDownRows(cboObject, 16);
    refill(cboConstituent, ElementCodes());
    basComboBox::SetDropDownRows(cboConstituent, 16);
    QStringList notes;
    if (dao::Database master = mdlDBAccess::GetDesignMasterDatabase()) {
        dao::Recordset rs = master.OpenRecordset(QStringLiteral("SELECT [Name] FROM tDrawingLayer ORDER BY [viewno]"));
        while (rs && !rs.Eof()) {
            notes << mdlDBAccess::FieldToText(rs.Value(QStringLiteral("Name")));
            rs.MoveNext();
        }
    }
    Err::Clear();
    refill(cboNote, notes);
}

QString frmDrawLayer::LayerName() const {
    const QString a = cboLifeCycle->currentText().trimmed();
    const QString b = cboObject->currentText().trimmed();
    const QString c = cboConstituent->currentText().trimmed();
    if (a.isEmpty() && b.isEmpty() && c.isEmpty())
        return QString();
    return c.isEmpty() ? a + QLatin1Char('-') + b : a + QLatin1Char('-') + b + QLatin1Char('-') + c;
}

void frmDrawLayer::SetLayerName(const QString& name) {
    QString a, b, c;
    const QStringList parts = name.split(QLatin1Char('-'));
    if (parts.size() == 1) {
        a = name.mid(0, 1);
        b = name.mid(1, 4);
        c = name.mid(5, 4);
    } else {
        a = parts.at(0);
        b = parts.at(1);
        c = parts.size() > 2 ? parts.at(2) : QString();
    }
    cboLifeCycle->setEditText(a.left(1));
    cboObject->setEditText(b.left(4));
    cboConstituent->setEditText(c.left(4));
}

QString frmDrawLayer::LayerNote() const { return cboNote->currentText().trimmed(); }
void frmDrawLayer::SetLayerNote(const QString& note) { cboNote->setEditText(note); }

void frmDrawLayer::UpdateOK() { cmdOK->setEnabled(!LayerName().isEmpty() && !LayerNote().isEmpty()); }

void frmDrawLayer::LeaveFields() {
    cboLifeCycle->setEditText(mdlStringConv::ConvertString(cboLifeCycle->currentText(), 11, 1, 0, true));
    cboObject->setEditText(mdlStringConv::ConvertString(cboObject->currentText(), 11, 4, 0, true));
    cboConstituent->setEditText(mdlStringConv::ConvertString(cboConstituent->currentText(), 11, 4, 0, true));
    cboNote->setEditText(mdlStringConv::ConvertString(cboNote->currentText(), 6, 254, 0, false));
}

bool frmDrawLayer::CheckFields() {
    if (LayerName().isEmpty()) {
        ShowWarning(QStringLiteral("新規レイヤ名を入力して下さい。"));
        for (QComboBox* box : {cboLifeCycle, cboObject, cboConstituent})
            if (box->currentText().isEmpty()) {
                box->setFocus();
                break;
            }
        return false;
    }
    if (LayerNote().isEmpty()) {
        ShowWarning(QStringLiteral("新規レイヤ概要を入力して下さい。"));
        cboNote->setFocus();
        return false;
    }
    return true;
}

void frmDrawLayer::Accepted_() { mdlDBAccess::AddWordListItem(60, LayerNote()); }

QWidget* frmDrawLayer::FirstField() const { return cboLifeCycle; }

frmDrawLayers::frmDrawLayers(QWidget* parent)
    : DrawListDialog(parent, QStringLiteral("その他/新規レイヤ"), QStringLiteral("新規レイヤ一覧(&L):"),
                     QStringLiteral("※基準(案)で定義していないレイヤを追加する場合に記入して下さい。"), 104) {
    FillList();
    FixSize();
}

void frmDrawLayers::FillList() {
    SetColumns({QStringLiteral("レイヤ名"), QStringLiteral("レイヤ概要")}, {1.0 / 3, 2.0 / 3});
    lvwList->ClearItems();
    for (const DrawChildRows::Row& row :
         DrawChildRows::Read(QStringLiteral("tDRAWING_LAYER"), QStringLiteral("LayerID"),
                             {QStringLiteral("LayerName"), QStringLiteral("LayerNote")}, LinkID()))
        AddRow(row.values, row.id);
    UpdateButtons();
}

DrawRecordDialog* frmDrawLayers::CreateRecordDialog() { return new frmDrawLayer(this); }

void frmDrawLayers::PrepareRecord(DrawRecordDialog* dialog, ListItem* row) {
    auto* layer = static_cast<frmDrawLayer*>(dialog);
    const QStringList texts = RowTexts(row);
    layer->SetLayerName(texts.value(0));
    layer->SetLayerNote(texts.value(1));
}

bool frmDrawLayers::AcceptRecord(DrawRecordDialog* dialog, ListItem*, QStringList& texts) {
    auto* layer = static_cast<frmDrawLayer*>(dialog);
    texts = QStringList{layer->LayerName(), layer->LayerNote()};
    return true;
}

bool frmDrawLayers::Save() {
    QList<QStringList> rows;
    for (ListItem* item : lvwList->Items())
        rows << RowTexts(item);
    return DrawChildRows::Rewrite(QStringLiteral("tDRAWING_LAYER"), QStringLiteral("LayerID"),
                                  {QStringLiteral("LayerName"), QStringLiteral("LayerNote")}, LinkID(), rows, this);
}

}  // namespace DvD20
