#include "label/labeldata/CodeListPickers.h"

#include "common/TypedCode.h"
#include "common/basMoveForm.h"
#include "label/labeldata/basDataFileIO.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DialogHelpers.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace DvLBL2 {

namespace {

const QString kBlank = QStringLiteral("(空白)");
const QString kOrderTyped = QStringLiteral("一覧にない発注者コード(&T):");
const QString kAddressTyped = QStringLiteral("一覧にない住所コード(&T):");

QString Text(const dao::Recordset& rs, const char* field) {
    const QVariant v = rs.Value(QLatin1String(field));
    return dao::IsNull(v) ? QString() : v.toString();
}

qint64 CodeValue(const QString& code) { return code.trimmed().toLongLong(); }

// Fills a list from a query: nothing changes when the query gives no rows.
bool Fill(QListWidget* list, dao::Recordset rs, const std::function<QString(const dao::Recordset&)>& text,
          const char* codeField) {
    if (!rs || rs.Eof())
        return false;
    list->hide();
    list->clear();
    list->setToolTip(QString());
    for (; !rs.Eof(); rs.MoveNext()) {
        auto* item = new QListWidgetItem(text(rs), list);
        item->setData(Qt::UserRole, CodeValue(Text(rs, codeField)));
    }
    rs.Close();
    list->show();
    return true;
}

// The typed line under a picker's lists: the line above its input. A click in a list gives the typed
// code up; what is typed enables the select button through update.
QVBoxLayout* TypedLine(QDialog* picker, const QList<QListWidget*>& lists, QLabel*& label, QLineEdit*& edit,
                       const QString& text, const std::function<void()>& update) {
    QVBoxLayout* line = TypedCode::MakeLine(picker, text, label, edit);
    QObject::connect(edit, &QLineEdit::textChanged, picker, update);
    for (QListWidget* list : lists)
        QObject::connect(list, &QListWidget::itemClicked, edit, &QLineEdit::clear);
    return line;
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

std::shared_ptr<COrder> COrders::Add(int index, const QString& key) {
    auto order = std::make_shared<COrder>();
    Insert(order, index, key);
    return order;
}

// ---------------------------------------------------------------------------------------------
// The orderer.

frmSelectOrder::frmSelectOrder(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelectOrder"));
    setWindowTitle(QStringLiteral("発注者選択"));
    auto* grid = new QGridLayout(this);
    const char* captions[] = {"大分類(&D):", "中分類(&L):", "小分類(&M):", "細分類(&S):"};
    for (int i = 0; i < 4; ++i) {
        lstOrder[i] = new QListWidget(this);
        lstOrder[i]->setObjectName(QStringLiteral("lstOrder%1").arg(i));
        auto* label = new QLabel(QString::fromUtf8(captions[i]), this);
        label->setBuddy(lstOrder[i]);
        grid->addWidget(label, 0, i);
        grid->addWidget(lstOrder[i], 1, i);
        connect(lstOrder[i], &QListWidget::itemClicked, this,
                [this, i](QListWidgetItem* item) { ChooseRow(i + 1, lstOrder[i]->row(item)); });
    }
    connect(lstOrder[3], &QListWidget::itemDoubleClicked, this, [this] { cmdSelect_Click(); });
    grid->addWidget(new QLabel(QStringLiteral("大分類、中分類、小分類、細分類を順に選択してください"), this), 2, 0, 1,
                    4);
    cmdSelect = Button(this, QStringLiteral("cmdSelect"), QStringLiteral("選択(&E)"));
    cmdCancel = Button(this, QStringLiteral("cmdCancel"), QStringLiteral("キャンセル"));
    grid->addLayout(TypedLine(this, {lstOrder.begin(), lstOrder.end()}, lblTyped, txtCode, kOrderTyped,
                              [this] { UpdateSelectButton(); }),
                    3, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 4, 0, 1, 4);
    DialogHelpers::ApplyDialogStyle(this, cmdSelect, cmdCancel);
    DialogHelpers::SetInnerSizeTwips(this, 11220, 5445);
    basMoveForm::MoveForm(this, 2, 3);
    code_.clear();
    order_.clear();
    orderName_.clear();
    orders_ = {};
    selected_ = false;
    cmdSelect->setEnabled(false);
    connect(cmdSelect, &QPushButton::clicked, this, &frmSelectOrder::cmdSelect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectOrder::cmdCancel_Click);
}

bool frmSelectOrder::OpenDatabase(const QString& fileName) {
    txtCode->clear();
    if (!db_) {
        const QString path = basDataFileIO::GetShortPath(fileName);
        if (!ws_)
            ws_ = dao::DBEngine::CreateWorkspace();
        db_ =
            ws_.OpenDatabase(path, false, true, QStringLiteral("MS Access;DATABASE=") + path + QStringLiteral(";pwd="));
        if (!db_) {
            Err::Clear();
            return false;
        }
    }
    dao::Recordset rs =
        db_.OpenRecordset(QStringLiteral("SELECT * FROM tOrder1 ORDER BY Code1"), {}, dao::dbOpenSnapshot);
    if (!rs) {
        Err::Clear();
        return false;
    }
    Fill(
        lstOrder[0], rs,
        [](const dao::Recordset& r) { return Text(r, "Order1").isNull() ? kBlank : Text(r, "Order1"); }, "Code1");
    lblTyped->setText(TypedCode::LineText(kOrderTyped, lstOrder[0]->count() == 0, windowTitle()));
    return true;
}

void frmSelectOrder::UpdateSelectButton() {
    cmdSelect->setEnabled(!txtCode->text().trimmed().isEmpty() || lstOrder[3]->currentItem());
}

qint64 frmSelectOrder::CodeOf(int level) const {
    QListWidgetItem* item = lstOrder[level - 1]->currentItem();
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

void frmSelectOrder::FillLevel(int level) {
    if (!db_ || level < 2 || level > 4)
        return;
    const QString c1 = QString::number(CodeOf(1));
    const QString c2 = QString::number(CodeOf(2)).rightJustified(2, QLatin1Char('0'));
    const QString c3 = QString::number(CodeOf(3)).rightJustified(2, QLatin1Char('0'));
    dao::Recordset rs;
    const char* nameField = "Order2";
    const char* codeField = "Code2";
    if (level == 2) {
        rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM tOrder2 WHERE Code1 = ? ORDER BY Code2"), {c1},
                               dao::dbOpenSnapshot);
    } else if (level == 3) {
        rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM tOrder3 WHERE Code1 = ? AND Code2 = ? ORDER BY Code3"),
                               {c1, c2}, dao::dbOpenSnapshot);
        nameField = "order3";
        codeField = "Code3";
    } else {
        rs = db_.OpenRecordset(
            QStringLiteral("SELECT * FROM tOrder4 WHERE Code1 = ? AND Code2 = ? AND Code3 = ? ORDER BY Code4"),
            {c1, c2, c3}, dao::dbOpenSnapshot);
        nameField = "order4";
        codeField = "Code4";
    }
    Err::Clear();
    // The levels from this one down give up the children of the previous choice, also when the new
    // choice has none.
    for (int l = level; l <= 4; ++l) {
        lstOrder[l - 1]->clear();
        lstOrder[l - 1]->setToolTip(QString());
    }
    if (!rs || rs.Eof())
        return;
    Fill(
        lstOrder[level - 1], rs,
        [nameField](const dao::Recordset& r) {
            const QString name = Text(r, nameField);
            return name.isNull() ? kBlank : name;
        },
        codeField);
    if (lstOrder[level - 1]->count() == 1)
        ChooseRow(level, 0);
}

void frmSelectOrder::ChooseRow(int level, int row) {
    if (level < 1 || level > 4)
        return;
    QListWidget* list = lstOrder[level - 1];
    if (row < 0 || row >= list->count())
        return;
    list->setCurrentRow(row);
    list->setToolTip(list->item(row)->text());
    if (level < 4)
        FillLevel(level + 1);
    UpdateSelectButton();
}

bool frmSelectOrder::ChooseByCode(const QString& sql, const dao::Params& params) {
    if (!db_)
        return false;
    dao::Recordset rs = db_.OpenRecordset(sql, params, dao::dbOpenSnapshot);
    Err::Clear();
    if (!rs || rs.Eof())
        return false;
    const qint64 codes[4] = {CodeValue(Text(rs, "Code1")), CodeValue(Text(rs, "Code2")), CodeValue(Text(rs, "Code3")),
                             CodeValue(Text(rs, "Code4"))};
    rs.Close();
    // Each level must hold its part: the lists of an earlier choice never answer for another orderer.
    for (int level = 1; level <= 4; ++level) {
        QListWidget* list = lstOrder[level - 1];
        int row = -1;
        for (int r = 0; r < list->count() && row < 0; ++r)
            if (list->item(r)->data(Qt::UserRole).toLongLong() == codes[level - 1])
                row = r;
        if (row < 0)
            return false;
        ChooseRow(level, row);
    }
    return true;
}

bool frmSelectOrder::SelectListed(const QString& code) {
    return ChooseByCode(
        QStringLiteral("SELECT * FROM tOrder4 WHERE OrderCodeCorins = ? ORDER BY Code1,Code2,Code3,Code4"), {code});
}

void frmSelectOrder::SetSelectCode(const QString& code) {
    code_ = code;
    txtCode->clear();
    bool found;
    if (orders_[3] == kBlank)
        found =
            ChooseByCode(QStringLiteral("SELECT * FROM tOrder4 WHERE OrderCodeCorins = ? AND order4 IS NULL ORDER BY "
                                        "Code1,Code2,Code3,Code4"),
                         {code});
    else
        found = ChooseByCode(QStringLiteral("SELECT * FROM tOrder4 WHERE OrderCodeCorins = ? AND order4 = ? ORDER BY "
                                            "Code1,Code2,Code3,Code4"),
                             {code, orders_[3]});
    if (!found && !code.isEmpty())
        txtCode->setText(code);
}

void frmSelectOrder::SetSelectCodeGyomu(const QString& code) {
    codeGyomu_ = code;
    ChooseByCode(QStringLiteral("SELECT * FROM tOrder4 WHERE OrderCodeTecris = ? ORDER BY Code1,Code2,Code3,Code4"),
                 {code});
}

bool frmSelectOrder::cmdSelect_Click() {
    const QString typed = txtCode->text().trimmed();
    if (!typed.isEmpty()) {
        const QString wrong = TypedCode::OrdererMessage(typed);
        if (!wrong.isEmpty()) {
            MsgBox::Show(wrong, MsgBox::vbExclamation, windowTitle(), this);
            return false;
        }
        // A code the lists hold is taken as its pick is, with the orderer's names; another is taken for
        // both registrations, and the names stay as the editor had them.
        if (!SelectListed(typed)) {
            code_ = typed;
            codeGyomu_ = typed;
            typed_ = true;
            selected_ = true;
            hide();
            done(QDialog::Accepted);
            return true;
        }
    }
    for (QListWidget* list : lstOrder)
        if (!list->currentItem()) {
            MsgBox::Show(QStringLiteral("発注者が選択されていません。"), MsgBox::vbExclamation, windowTitle(), this);
            return false;
        }
    if (db_) {
        dao::Recordset rs = db_.OpenRecordset(
            QStringLiteral("SELECT * FROM tOrder4 WHERE Code1 = ? AND Code2 = ? AND Code3 = ? AND Code4 = ?"),
            {QString::number(CodeOf(1)), QString::number(CodeOf(2)).rightJustified(2, QLatin1Char('0')),
             QString::number(CodeOf(3)).rightJustified(2, QLatin1Char('0')),
             QString::number(CodeOf(4)).rightJustified(3, QLatin1Char('0'))},
            dao::dbOpenSnapshot);
        Err::Clear();
        if (rs && !rs.Eof()) {
            code_ = Text(rs, "OrderCodeCorins");
            codeGyomu_ = Text(rs, "OrderCodeTecris");
            orderName_ = Text(rs, "OrderName");
        }
    }
    order_.clear();
    for (int i = 0; i < 4; ++i) {
        orders_[i] = lstOrder[i]->currentItem()->text();
        order_ += orders_[i];
    }
    typed_ = false;
    selected_ = true;
    hide();
    done(QDialog::Accepted);
    return true;
}

void frmSelectOrder::cmdCancel_Click() {
    code_.clear();
    order_.clear();
    orders_ = {};
    orderName_.clear();
    selected_ = false;
    hide();
    done(QDialog::Rejected);
}

void frmSelectOrder::closeEvent(QCloseEvent* event) {
    event->ignore();
    cmdCancel_Click();
}

// ---------------------------------------------------------------------------------------------
// The address.

frmSelectAddress::frmSelectAddress(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelectAddress"));
    setWindowTitle(QStringLiteral("住所選択"));
    lstAddress1 = new QListWidget(this);
    lstAddress1->setObjectName(QStringLiteral("lstAddress1"));
    lstAddress2 = new QListWidget(this);
    lstAddress2->setObjectName(QStringLiteral("lstAddress2"));
    cmdSelect = Button(this, QStringLiteral("cmdSelect"), QStringLiteral("選択(&S)"));
    cmdCancel = Button(this, QStringLiteral("cmdCancel"), QStringLiteral("キャンセル"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(lstAddress1, 0, 0);
    grid->addWidget(lstAddress2, 0, 1);
    grid->addLayout(
        TypedLine(this, {lstAddress1, lstAddress2}, lblTyped, txtCode, kAddressTyped, [this] { UpdateSelectButton(); }),
        1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    DialogHelpers::ApplyDialogStyle(this, cmdSelect, cmdCancel);
    DialogHelpers::SetInnerSizeTwips(this, 6600, 4500);
    basMoveForm::MoveForm(this, 2, 3);
    selected_ = false;
    cmdSelect->setEnabled(false);
    connect(lstAddress1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ChoosePrefecture(lstAddress1->row(item)); });
    connect(lstAddress2, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ChooseMunicipality(lstAddress2->row(item)); });
    connect(lstAddress2, &QListWidget::itemDoubleClicked, this, [this] { cmdSelect_Click(); });
    connect(cmdSelect, &QPushButton::clicked, this, &frmSelectAddress::cmdSelect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectAddress::cmdCancel_Click);
}

bool frmSelectAddress::OpenDatabase(const QString& fileName) {
    txtCode->clear();
    if (!db_) {
        const QString path = basDataFileIO::GetShortPath(fileName);
        if (!ws_)
            ws_ = dao::DBEngine::CreateWorkspace();
        db_ =
            ws_.OpenDatabase(path, false, true, QStringLiteral("MS Access;DATABASE=") + path + QStringLiteral(";pwd="));
        if (!db_) {
            Err::Clear();
            return false;
        }
    }
    dao::Recordset rs =
        db_.OpenRecordset(QStringLiteral("SELECT * FROM tAddress1 ORDER BY code1"), {}, dao::dbOpenSnapshot);
    if (!rs) {
        Err::Clear();
        return false;
    }
    Fill(
        lstAddress1, rs,
        [](const dao::Recordset& r) {
            const QString code = Text(r, "code1");
            return (code == QLatin1String("51") ? QStringLiteral("--") : code) + QStringLiteral(": ") +
                   Text(r, "Address1");
        },
        "code1");
    lblTyped->setText(TypedCode::LineText(kAddressTyped, lstAddress1->count() == 0, windowTitle()));
    return true;
}

// A municipality, or a prefecture the list has no municipalities of.
bool frmSelectAddress::ChoiceComplete() const {
    const QListWidgetItem* prefecture = lstAddress1->currentItem();
    if (!prefecture)
        return false;
    return lstAddress2->currentItem() ||
           (lstAddress2->count() == 0 && !prefecture->text().startsWith(QLatin1String("--")));
}

void frmSelectAddress::UpdateSelectButton() {
    cmdSelect->setEnabled(!txtCode->text().trimmed().isEmpty() || ChoiceComplete());
}

void frmSelectAddress::FillMunicipalities() {
    QListWidgetItem* prefecture = lstAddress1->currentItem();
    if (!db_ || !prefecture)
        return;
    const QString code =
        QString::number(prefecture->data(Qt::UserRole).toLongLong()).rightJustified(2, QLatin1Char('0'));
    dao::Recordset rs =
        db_.OpenRecordset(QStringLiteral("SELECT * FROM tAddress2 WHERE Code1 = ?"), {code}, dao::dbOpenSnapshot);
    Err::Clear();
    // A prefecture without municipalities must not show those of the previous one.
    lstAddress2->clear();
    lstAddress2->setToolTip(QString());
    Fill(
        lstAddress2, rs,
        [](const dao::Recordset& r) { return Text(r, "code2") + QStringLiteral(": ") + Text(r, "Address2"); }, "code2");
}

void frmSelectAddress::ChoosePrefecture(int row) {
    if (row < 0 || row >= lstAddress1->count())
        return;
    lstAddress1->setCurrentRow(row);
    lstAddress1->setToolTip(lstAddress1->item(row)->text());
    FillMunicipalities();
    if (lstAddress2->count() == 1)
        ChooseMunicipality(0);
    UpdateSelectButton();
}

void frmSelectAddress::ChooseMunicipality(int row) {
    if (row < 0 || row >= lstAddress2->count())
        return;
    lstAddress2->setCurrentRow(row);
    lstAddress2->setToolTip(lstAddress2->item(row)->text());
    UpdateSelectButton();
}

void frmSelectAddress::SetSelectCode(const QString& code) {
    code_ = code;
    txtCode->clear();
    if (!code.isEmpty() && !SelectListed(code))
        txtCode->setText(code);
}

bool frmSelectAddress::SelectListed(const QString& code) {
    bool found = false;
    const qint64 prefecture = CodeValue(code.left(2));
    for (int r = 0; r < lstAddress1->count() && !found; ++r)
        if (lstAddress1->item(r)->data(Qt::UserRole).toLongLong() == prefecture) {
            ChoosePrefecture(r);
            found = true;
        }
    if (found && code.size() >= 4) {
        const qint64 municipality = CodeValue(code.mid(2));
        found = lstAddress2->count() == 0 && code.mid(2) == QLatin1String("000");
        for (int r = 0; r < lstAddress2->count() && !found; ++r)
            if (lstAddress2->item(r)->data(Qt::UserRole).toLongLong() == municipality) {
                ChooseMunicipality(r);
                found = true;
            }
    }
    return found;
}

bool frmSelectAddress::cmdSelect_Click() {
    const QString typed = txtCode->text().trimmed();
    if (!typed.isEmpty()) {
        const QString wrong = TypedCode::DigitsMessage(typed, 5, QStringLiteral("住所コード"));
        if (!wrong.isEmpty()) {
            MsgBox::Show(wrong, MsgBox::vbExclamation, windowTitle(), this);
            return false;
        }
    }
    // A typed code the lists hold is taken as its pick is, with the municipality's name; another takes
    // the name of its prefecture where the list has it.
    if (!typed.isEmpty() && !(SelectListed(typed) && ChoiceComplete())) {
        code_ = typed;
        name_.clear();
        for (int r = 0; r < lstAddress1->count(); ++r)
            if (lstAddress1->item(r)->text().startsWith(typed.left(2) + QStringLiteral(": ")))
                name_ = lstAddress1->item(r)->text().mid(4);
        selected_ = true;
        hide();
        done(QDialog::Accepted);
        return true;
    }
    if (!ChoiceComplete()) {
        MsgBox::Show(QStringLiteral("住所が選択されていません。"), MsgBox::vbExclamation, windowTitle(), this);
        return false;
    }
    const QString pEntry = lstAddress1->currentItem()->text();
    const QString mEntry = lstAddress2->currentItem() ? lstAddress2->currentItem()->text() : QString();
    const QString P = pEntry.left(2), PN = pEntry.mid(4), M = mEntry.left(3), MN = mEntry.mid(5);
    if (mEntry.isEmpty() || M == QLatin1String("000")) {
        // A prefecture without municipalities in the list stands for the whole prefecture.
        code_ = P + QStringLiteral("000");
        name_ = PN;
    } else if (P == QLatin1String("99") && M == QLatin1String("999")) {
        code_ = QStringLiteral("99999");
        name_ = MN;
    } else if (P != QLatin1String("--")) {
        code_ = P + M;
        name_ = PN + MN;
    } else {
        code_.clear();
        if (db_) {
            dao::Recordset rs = db_.OpenRecordset(
                QStringLiteral("SELECT * FROM tAddress2 WHERE Code1 = '51' AND Code2 = ?"), {M}, dao::dbOpenSnapshot);
            Err::Clear();
            if (rs && !rs.Eof()) {
                const char* fields[] = {"c1", "c2", "c3", "c4", "C5", "C6", "c7", "c8", "c9"};
                for (int i = 0; i < 9; ++i) {
                    const QVariant v = rs.Value(QLatin1String(fields[i]));
                    if (dao::IsNull(v))
                        continue;
                    if (i > 0)
                        code_ += QLatin1Char(',');
                    code_ += v.toString();
                }
            }
        }
        name_ = MN + QStringLiteral("管内");
    }
    selected_ = true;
    hide();
    done(QDialog::Accepted);
    return true;
}

void frmSelectAddress::cmdCancel_Click() {
    code_.clear();
    name_.clear();
    selected_ = false;
    hide();
    done(QDialog::Rejected);
}

void frmSelectAddress::closeEvent(QCloseEvent* event) {
    event->ignore();
    cmdCancel_Click();
}

}  // namespace DvLBL2
