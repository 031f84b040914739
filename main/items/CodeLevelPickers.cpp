#include "main/items/CodeLevelPickers.h"

#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/ui/DialogHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace DvD20 {

namespace {
QString text(const dao::Recordset& rs, const QString& field) { return mdlDBAccess::FieldToText(rs.Value(field)); }

// A list box under its label in column column of layout; the item's full text as tooltip on a click.
QListWidget* addList(QWidget* owner, QGridLayout* layout, int column, const char* name, const char* caption) {
    auto* label = new QLabel(QString::fromUtf8(caption), owner);
    auto* list = new QListWidget(owner);
    list->setObjectName(QString::fromLatin1(name));
    label->setBuddy(list);
    layout->addWidget(label, 0, column);
    layout->addWidget(list, 1, column);
    QObject::connect(list, &QListWidget::currentRowChanged, list,
                     [list](int row) { list->setToolTip(row >= 0 ? list->item(row)->text() : QString()); });
    return list;
}

void clearList(QListWidget* list) {
    list->blockSignals(true);
    list->clear();
    list->blockSignals(false);
    list->setToolTip(QString());
}

QString currentText(const QListWidget* list) {
    return list->currentItem() && list->currentItem()->isSelected() ? list->currentItem()->text() : QString();
}

const QString kGKindHint = QStringLiteral("地質分類、第1分類、第2分類、第3分類を順に選択してください。");
const QString kTypedInCell = QStringLiteral("コードはセルに直接入力してください。");

bool hasSelection(const QListWidget* list) { return list->currentItem() && list->currentItem()->isSelected(); }

double currentNumber(const QListWidget* list) {
    return list->currentItem() ? list->currentItem()->data(Qt::UserRole).toDouble() : 0;
}
}  // namespace

// ---- frmSelectGKindCode ----

frmSelectGKindCode::frmSelectGKindCode(QWidget* parent) : CodePicker(parent) {
    setObjectName(QStringLiteral("frmSelectGKindCode"));
    setWindowTitle(QStringLiteral("土質・岩種分類コードの選択"));
    auto* layout = new QGridLayout(this);
    lstData1 = addList(this, layout, 0, "lstData1", "地質分類(&D):");
    lstData2 = addList(this, layout, 1, "lstData2", "第1分類(&L):");
    lstData3 = addList(this, layout, 2, "lstData3", "第2分類(&M):");
    lstData4 = addList(this, layout, 3, "lstData4", "第3分類(&S):");
    lblHint = new QLabel(kGKindHint, this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    layout->addWidget(lblHint, 2, 0, 1, 4);
    PlaceButtons(layout, 4, 3);
    DialogHelpers::SetInnerSizeTwips(this, 11220, 5445);
    cmdAdd->setEnabled(false);
    connect(lstData1, &QListWidget::currentRowChanged, this, &frmSelectGKindCode::Level1Clicked);
    connect(lstData2, &QListWidget::currentRowChanged, this, &frmSelectGKindCode::Level2Clicked);
    connect(lstData3, &QListWidget::currentRowChanged, this, &frmSelectGKindCode::Level3Clicked);
    connect(lstData4, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            cmdAdd->setEnabled(true);
    });
    connect(lstData4, &QListWidget::itemDoubleClicked, this, &CodePicker::Choose);
}

bool frmSelectGKindCode::OpenDatabase(const QString& path) {
    for (QListWidget* list : {lstData1, lstData2, lstData3, lstData4})
        clearList(list);
    cmdAdd->setEnabled(false);
    if (!OpenMaster(path))
        return false;
    dao::Recordset rs = Master().OpenRecordset(QStringLiteral("SELECT * FROM tBoringGkindcode1 ORDER BY Code1"));
    if (!rs) {
        Err::Clear();
        return false;
    }
    lstData1->blockSignals(true);
    for (; !rs.Eof(); rs.MoveNext())
        AddCodeItem(lstData1, text(rs, QStringLiteral("code1")), text(rs, QStringLiteral("name1")));
    lstData1->blockSignals(false);
    lblHint->setText(lstData1->count() == 0
                         ? QStringLiteral("一覧が空です（Boring.dat の tBoringGkindcode1）。") + kTypedInCell
                         : kGKindHint);
    return true;
}

bool frmSelectGKindCode::FillLevel(QListWidget* list, const QString& table, const QString& codeField,
                                   const QString& nameField) {
    const QString level1 = QString::number(static_cast<qint64>(currentNumber(lstData1)));
    dao::Recordset rs = Master().OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE Code1=? ORDER BY [%2]").arg(table, codeField), {level1});
    if (!rs) {
        Err::Clear();
        return false;
    }
    list->blockSignals(true);
    for (; !rs.Eof(); rs.MoveNext())
        AddCodeItem(list, text(rs, codeField), text(rs, nameField));
    list->blockSignals(false);
    return true;
}

void frmSelectGKindCode::Level1Clicked(int row) {
    if (row < 0)
        return;
    cmdAdd->setEnabled(false);
    for (QListWidget* list : {lstData2, lstData3, lstData4})
        clearList(list);
    FillLevel(lstData2, QStringLiteral("tBoringGkindcode2"), QStringLiteral("code2"), QStringLiteral("name2"));
}

void frmSelectGKindCode::Level2Clicked(int row) {
    if (row < 0)
        return;
    cmdAdd->setEnabled(false);
    for (QListWidget* list : {lstData3, lstData4})
        clearList(list);
    if (FillLevel(lstData3, QStringLiteral("tBoringGkindcode3"), QStringLiteral("code3"), QStringLiteral("name3")))
        cmdAdd->setEnabled(true);
}

void frmSelectGKindCode::Level3Clicked(int row) {
    if (row < 0)
        return;
    cmdAdd->setEnabled(false);
    clearList(lstData4);
    if (FillLevel(lstData4, QStringLiteral("tBoringGkindcode4"), QStringLiteral("code4"), QStringLiteral("name4")))
        cmdAdd->setEnabled(true);
}

bool frmSelectGKindCode::TakeSelection() {
    if (!hasSelection(lstData1) || !hasSelection(lstData2)) {
        Warn(QStringLiteral("土質・岩種が選択されていません。"));
        return false;
    }
    const QString level2 = currentText(lstData2);
    QString code = currentText(lstData1).left(1) + level2.left(4);
    QString name = level2.mid(6);
    if (hasSelection(lstData3)) {
        const QString level3 = currentText(lstData3);
        code = code.left(3) + level3.left(2);
        name += level3.mid(4);
    }
    if (hasSelection(lstData4)) {
        const QString level4 = currentText(lstData4);
        code = code.left(4) + level4.left(1);
        name += level4.mid(3);
    }
    m_code = code;
    m_name = name;
    return true;
}

void frmSelectGKindCode::SetSelectCode(const QString& code) {
    m_code = code;
    if (!SelectNumber(lstData1, CodeNumber(code.left(1))))
        return;
    if (!SelectNumber(lstData2, CodeNumber(code.mid(1))))
        return;
    const double level3 = CodeNumber(code.mid(3));
    if (level3 != 0 && !SelectNumber(lstData3, level3))
        return;
    const double level4 = CodeNumber(code.mid(4));
    if (level4 != 0)
        SelectNumber(lstData4, level4);
}

// ---- frmSelectAgeCode ----

frmSelectAgeCode::frmSelectAgeCode(QWidget* parent) : CodePicker(parent) {
    setObjectName(QStringLiteral("frmSelectAgeCode"));
    setWindowTitle(QStringLiteral("地質時代コードの選択"));
    auto* layout = new QGridLayout(this);
    lstData1 = addList(this, layout, 0, "lstData1", "区分コード(&D):");
    lstData2 = addList(this, layout, 1, "lstData2", "形容詞コード1(&L):");
    lstData3 = addList(this, layout, 2, "lstData3", "形容詞コード2(&M):");
    auto* hint = new QLabel(QStringLiteral("区分コードと必要に応じて形容詞コードを選択してください。"), this);
    layout->addWidget(hint, 2, 0, 1, 3);
    PlaceButtons(layout, 3, 3);
    DialogHelpers::SetInnerSizeTwips(this, 8430, 5445);
    connect(lstData3, &QListWidget::itemDoubleClicked, this, &CodePicker::Choose);
}

bool frmSelectAgeCode::OpenDatabase(const QString& path) {
    for (QListWidget* list : {lstData1, lstData2, lstData3})
        clearList(list);
    cmdAdd->setEnabled(false);
    if (!OpenMaster(path))
        return false;
    QListWidget* lists[] = {lstData1, lstData2, lstData3};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        dao::Recordset rs =
            Master().OpenRecordset(QStringLiteral("SELECT * FROM tBoringAgeCode%1 ORDER BY viewno").arg(n));
        if (!rs) {
            Err::Clear();
            return false;
        }
        for (; !rs.Eof(); rs.MoveNext())
            AddCodeItem(lists[i], text(rs, QStringLiteral("code") + n), text(rs, QStringLiteral("name") + n));
    }
    // Nothing to choose from an empty master: the cell can still be typed.
    cmdAdd->setEnabled(lstData1->count() > 0 && lstData2->count() > 0 && lstData3->count() > 0);
    return true;
}

bool frmSelectAgeCode::TakeSelection() {
    if (!hasSelection(lstData1) || !hasSelection(lstData2) || !hasSelection(lstData3)) {
        Warn(QStringLiteral("地質時代コードが選択されていません。"));
        return false;
    }
    m_code = currentText(lstData1).left(3) + currentText(lstData2).left(1) + currentText(lstData3).left(1);
    m_name = m_code == QStringLiteral("99999") ? QStringLiteral("地質時代不明") : QString();
    return true;
}

void frmSelectAgeCode::SetSelectCode(const QString& code) {
    m_code = code;
    SelectNumber(lstData1, CodeNumber(code.left(3)));
    SelectNumber(lstData2, CodeNumber(code.mid(3, 1)));
    SelectNumber(lstData3, CodeNumber(code.mid(4, 1)));
}

// ---- frmSelectHarbor ----

frmSelectHarbor::frmSelectHarbor(QWidget* parent) : CodePicker(parent) {
    setObjectName(QStringLiteral("frmSelectHarbor"));
    setWindowTitle(QStringLiteral("港名選択"));
    cmdAdd->setText(QStringLiteral("選択(&S)"));
    auto* layout = new QGridLayout(this);
    lstData1 = new QListWidget(this);
    lstData1->setObjectName(QStringLiteral("lstData1"));
    lstData2 = new QListWidget(this);
    lstData2->setObjectName(QStringLiteral("lstData2"));
    layout->addWidget(lstData1, 0, 0);
    layout->addWidget(lstData2, 0, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 2);
    lblHint = new QLabel(this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    layout->addWidget(lblHint, 1, 0, 1, 2);
    PlaceButtons(layout, 2, 1);
    DialogHelpers::SetInnerSizeTwips(this, 7005, 4305);
    cmdAdd->setEnabled(false);
    for (QListWidget* list : {lstData1, lstData2})
        connect(list, &QListWidget::currentRowChanged, list,
                [list](int row) { list->setToolTip(row >= 0 ? list->item(row)->text() : QString()); });
    connect(lstData1, &QListWidget::currentRowChanged, this, &frmSelectHarbor::PrefectureClicked);
    connect(lstData2, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            cmdAdd->setEnabled(true);
    });
    connect(lstData2, &QListWidget::itemDoubleClicked, this, &CodePicker::Choose);
}

bool frmSelectHarbor::OpenDatabase(const QString& path) {
    clearList(lstData1);
    clearList(lstData2);
    cmdAdd->setEnabled(false);
    if (!OpenMaster(path))
        return false;
    dao::Recordset rs = Master().OpenRecordset(QStringLiteral("SELECT * FROM tBoringPref ORDER BY viewno"));
    if (!rs) {
        Err::Clear();
        return false;
    }
    if (rs.Eof())
        return true;
    lstData1->blockSignals(true);
    for (rs.MoveNext(); !rs.Eof(); rs.MoveNext()) {
        const qint64 code = static_cast<qint64>(CodeNumber(text(rs, QStringLiteral("code"))));
        AddCodeItem(lstData1, QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')),
                    text(rs, QStringLiteral("Name")));
    }
    AddCodeItem(lstData1, QStringLiteral("99"), QStringLiteral("その他"));
    lstData1->blockSignals(false);
    return true;
}

void frmSelectHarbor::PrefectureClicked(int row) {
    if (row < 0)
        return;
    cmdAdd->setEnabled(false);
    clearList(lstData2);
    const qint64 pref = static_cast<qint64>(currentNumber(lstData1));
    dao::Recordset rs = Master().OpenRecordset(QStringLiteral("SELECT * FROM tBoringHarbor WHERE Code1=?"),
                                               {QStringLiteral("%1").arg(pref, 2, 10, QLatin1Char('0'))});
    if (!rs) {
        Err::Clear();
        return;
    }
    lstData2->blockSignals(true);
    for (; !rs.Eof(); rs.MoveNext())
        AddCodeItem(lstData2, text(rs, QStringLiteral("code2")), text(rs, QStringLiteral("Name")));
    lstData2->blockSignals(false);
    lblHint->setText(lstData2->count() == 0
                         ? QStringLiteral("この都道府県の港は一覧にありません（tBoringHarbor）。") + kTypedInCell
                         : QString());
}

bool frmSelectHarbor::TakeSelection() {
    if (!hasSelection(lstData1) || !hasSelection(lstData2)) {
        Warn(QStringLiteral("港名が選択されていません。"));
        return false;
    }
    const QString harbor = currentText(lstData2);
    m_code = harbor.left(3);
    m_name = harbor.mid(5);
    return true;
}

void frmSelectHarbor::SetSelectCode(const QString& code) {
    m_code = code.mid(2);
    if (!SelectNumber(lstData1, CodeNumber(code.left(2))))
        return;
    if (!m_code.isEmpty())
        SelectNumber(lstData2, CodeNumber(m_code));
}

}  // namespace DvD20
