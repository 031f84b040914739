#include "main/items/frmSelectDrawing.h"

#include "common/basMoveForm.h"
#include "common/mdlAppCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/ui/DialogHelpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace DvD20 {

frmSelectDrawing::frmSelectDrawing(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("図面種類の選択"));
    auto* layout = new QGridLayout(this);
    lblStandard = new QLabel(QStringLiteral("要領・基準(&T):"), this);
    cboStandard = new QComboBox(this);
    lblStandard->setBuddy(cboStandard);
    lblGroup = new QLabel(QStringLiteral("種類(&S):"), this);
    lstGroup = new QListWidget(this);
    lblGroup->setBuddy(lstGroup);
    lblName = new QLabel(QStringLiteral("図面名(&N):"), this);
    lstName = new QListWidget(this);
    lblName->setBuddy(lstName);
    QFont listFont(QStringLiteral("ＭＳ Ｐゴシック"));
    listFont.setPointSizeF(9.75);
    // Group and kind names run longer than the lists are wide: they wrap, so each shows whole.
    for (QListWidget* list : {lstGroup, lstName}) {
        list->setFont(listFont);
        list->setWordWrap(true);
        list->setTextElideMode(Qt::ElideNone);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setResizeMode(QListView::Adjust);
    }
    fraNote = new QGroupBox(QStringLiteral("備考"), this);
    lblNote = new QLabel(fraNote);
    lblNote->setWordWrap(true);
    lblNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    (new QVBoxLayout(fraNote))->addWidget(lblNote);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    layout->addWidget(lblStandard, 0, 0, 1, 2);
    layout->addWidget(cboStandard, 1, 0, 1, 2);
    layout->addWidget(lblGroup, 2, 0);
    layout->addWidget(lblName, 2, 1);
    layout->addWidget(lstGroup, 3, 0);
    layout->addWidget(lstName, 3, 1);
    layout->addWidget(fraNote, 4, 0, 1, 2);
    auto* buttons = new QVBoxLayout();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 2, 5, 1);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 3);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    DialogHelpers::SetInnerSizeTwips(this, 8490, 6105);
    connect(cboStandard, qOverload<int>(&QComboBox::activated), this, [this] {
        cboStandard->setToolTip(cboStandard->currentText());
        FillGroupList();
    });
    connect(lstGroup, &QListWidget::currentRowChanged, this, [this] {
        lstGroup->setToolTip(lstGroup->currentItem() ? lstGroup->currentItem()->text() : QString());
        FillNameList();
    });
    connect(lstName, &QListWidget::currentRowChanged, this, &frmSelectDrawing::OnNameChosen);
    connect(lstName, &QListWidget::itemDoubleClicked, this, [this] {
        if (cmdOK->isEnabled())
            cmdOK->click();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        m_selected = true;
        hide();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        m_selected = false;
        hide();
    });
    basMoveForm::CenterForm(this, 2, 3);
}

qint32 frmSelectDrawing::CatalogueCode(qint32 stdType) {
    switch (stdType) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 5;
    case 5: return 6;
    case 6: return 7;
    default: return 0;
    }
}

void frmSelectDrawing::showEvent(QShowEvent* event) {
    if (!m_loaded)
        LoadLists();
    QDialog::showEvent(event);
}

void frmSelectDrawing::LoadLists() {
    m_loaded = true;
    lblNote->clear();
    m_selected = false;
    OpenDrawingMaster();
    FillStandardList();
}

bool frmSelectDrawing::OpenDrawingMaster() {
    if (m_open)
        return true;
    const QString path = mdlAppCommon::GetAppPath() + QStringLiteral("/Drawing.dat");
    if (!QFileInfo::exists(path))
        return false;
    m_db = mdlDBAccess::GetWorkspace().OpenDatabase(path, false, true);
    m_open = static_cast<bool>(m_db);
    Err::Clear();
    return m_open;
}

qint32 frmSelectDrawing::ChosenData(QListWidget* list) const {
    QListWidgetItem* item = list->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void frmSelectDrawing::FillStandardList() {
    cmdOK->setEnabled(false);
    cboStandard->clear();
    lstGroup->clear();
    lstName->clear();
    cboStandard->setToolTip(QString());
    lstGroup->setToolTip(QString());
    lstName->setToolTip(QString());
    lblNote->clear();
    m_groupNote.clear();
    if (m_open) {
        dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM qFilter1"));
        while (rs && !rs.Eof()) {
            const QVariant name = rs.Value(QStringLiteral("要領・基準名"));
            if (!name.isNull())
                cboStandard->addItem(name.toString(), rs.Value(QStringLiteral("code1")).toInt());
            rs.MoveNext();
        }
        Err::Clear();
    }
    int index = cboStandard->findData(CatalogueCode(m_stdType));
    if (CatalogueCode(m_stdType) == 0)
        index = -1;
    if (index < 0)
        index = cboStandard->count() >= 2 ? 1 : (cboStandard->count() == 1 ? 0 : -1);
    cboStandard->setCurrentIndex(index);
    cboStandard->setToolTip(cboStandard->currentText());
    FillGroupList();
}

void frmSelectDrawing::FillGroupList() {
    lstGroup->blockSignals(true);
    lstGroup->clear();
    lstGroup->blockSignals(false);
    lstName->blockSignals(true);
    lstName->clear();
    lstName->blockSignals(false);
    lstGroup->setToolTip(QString());
    lstName->setToolTip(QString());
    lblNote->clear();
    m_groupNote.clear();
    m_selectName.clear();
    cmdOK->setEnabled(false);
    const qint32 code1 = cboStandard->currentData().toInt();
    if (m_open && code1 > 0) {
        dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM qFilter2 WHERE code1=?"), {code1});
        lstGroup->blockSignals(true);
        while (rs && !rs.Eof()) {
            const QVariant name = rs.Value(QStringLiteral("GroupName"));
            if (!name.isNull()) {
                auto* item = new QListWidgetItem(name.toString(), lstGroup);
                item->setData(Qt::UserRole, rs.Value(QStringLiteral("code2")).toInt());
            }
            rs.MoveNext();
        }
        lstGroup->blockSignals(false);
        Err::Clear();
    }
    if (lstGroup->count() > 0)
        lstGroup->setCurrentRow(0);
}

void frmSelectDrawing::FillNameList() {
    lstName->blockSignals(true);
    lstName->clear();
    lstName->blockSignals(false);
    lstName->setToolTip(QString());
    lblNote->clear();
    m_groupNote.clear();
    m_selectName.clear();
    cmdOK->setEnabled(false);
    const qint32 code1 = cboStandard->currentData().toInt();
    const qint32 code2 = ChosenData(lstGroup);
    if (m_open && code1 > 0 && code2 > 0) {
        dao::Recordset group =
            m_db.OpenRecordset(QStringLiteral("SELECT * FROM qFilter2 WHERE code1=? AND code2=?"), {code1, code2});
        if (group && !group.Eof() && !group.Value(QStringLiteral("Note2")).isNull())
            m_groupNote = group.Value(QStringLiteral("Note2")).toString();
        dao::Recordset rs =
            m_db.OpenRecordset(QStringLiteral("SELECT * FROM qFilter3 WHERE code1=? AND code2=?"), {code1, code2});
        lstName->blockSignals(true);
        while (rs && !rs.Eof()) {
            const QVariant code = rs.Value(QStringLiteral("FileName"));
            const QVariant name = rs.Value(QStringLiteral("ZumenName"));
            if (!code.isNull() && !name.isNull()) {
                auto* item = new QListWidgetItem(code.toString() + QLatin1Char('\t') + name.toString(), lstName);
                item->setData(Qt::UserRole, rs.Value(QStringLiteral("code3")).toInt());
            }
            rs.MoveNext();
        }
        lstName->blockSignals(false);
        Err::Clear();
    }
    if (lstName->count() > 0)
        lstName->setCurrentRow(0);
}

void frmSelectDrawing::OnNameChosen() {
    QListWidgetItem* item = lstName->currentItem();
    lstName->setToolTip(item ? item->text() : QString());
    lblNote->clear();
    m_selectName.clear();
    const qint32 code1 = cboStandard->currentData().toInt();
    const qint32 code2 = ChosenData(lstGroup);
    const qint32 code3 = ChosenData(lstName);
    QString kindNote;
    if (m_open && code1 > 0 && code2 > 0 && code3 > 0) {
        dao::Recordset rs = m_db.OpenRecordset(
            QStringLiteral("SELECT * FROM qFilter3 WHERE code1=? AND code2=? AND code3=?"), {code1, code2, code3});
        if (rs && !rs.Eof() && !rs.Value(QStringLiteral("Note3")).isNull())
            kindNote = rs.Value(QStringLiteral("Note3")).toString();
        Err::Clear();
    }
    if (item) {
        const QString text = item->text().trimmed();
        if (text.size() >= 2 && text.contains(QLatin1Char('\t')))
            m_selectName = text.section(QLatin1Char('\t'), 0, 0);
    }
    lblNote->setText(m_groupNote.isEmpty() ? kindNote : m_groupNote + QStringLiteral("\r\n") + kindNote);
    cmdOK->setEnabled(item != nullptr);
}

void frmSelectDrawing::closeEvent(QCloseEvent* event) {
    if (DialogHelpers::UnloadModeOf(event) == DialogHelpers::vbFormControlMenu) {
        event->ignore();
        m_selected = false;
        hide();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace DvD20
