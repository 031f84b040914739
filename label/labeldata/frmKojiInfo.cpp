#include "label/labeldata/frmKojiInfo.h"

#include "common/PointerHourglass.h"
#include "common/basIMEMode.h"
#include "common/basMoveForm.h"
#include "common/basShell.h"
#include "common/mdlAppCommon.h"
#include "label/state/ActiveDesignerWindow.h"
#include "label/state/LibraryState.h"
#include "label/labeldata/CodeListPickers.h"
#include "label/labeldata/basDataFileIO.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/EntryFilter.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace DvLBL2 {

namespace {

const QString kOpenFailed = QStringLiteral("ファイルが開けませんでした。ファイルが見つからないかまたは壊れています。");

QString Edition(const char* construction, const char* design) {
    return QString::fromUtf8(EditionCode == 2 ? design : construction);
}

QString CodeListFile(const QString& name) {
    return basDataFileIO::GetShortPath(mdlAppCommon::ProgramFileForReading(name));
}

// A captioned row of a page's grid: the caption (the field's buddy), the field, and what stands
// beside it; the caption.
QLabel* KojiInfoRow(QGridLayout* grid, int r, const QString& caption, QWidget* field, QWidget* extra = nullptr) {
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, r, 0);
    grid->addWidget(field, r, 1, 1, extra ? 1 : 2);
    if (extra)
        grid->addWidget(extra, r, 2);
    return label;
}

}  // namespace

frmKojiInfo::frmKojiInfo(QWidget* parent) : QDialog(parent) {
    PointerHourglass hourglass;
    setObjectName(QStringLiteral("frmKojiInfo"));
    setWindowTitle(Edition("工事情報", "業務情報"));
    tabMain = new QTabWidget(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    lblContexts = new QLabel(this);
    lblContexts->setObjectName(QStringLiteral("lblContexts"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    BuildWorkPage();
    BuildPartiesPage();
    BuildDiscPage();
    BuildReservePage();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain, 1);
    layout->addWidget(lblContexts);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    DialogHelpers::SetInnerSizeTwips(this, 7680, 5850);
    basMoveForm::MoveForm(this, 2, 3);

    tmrOK = new QTimer(this);
    tmrOK->setSingleShot(true);
    tmrOK->setInterval(10);
    lblContexts->clear();
    const int year = QDate::currentDate().year();
    for (int y = year - 3; y <= year + 3; ++y)
        cboKojiNendo->addItem(QString::number(y));
    vfaKojiAddress->SetCols(2);
    vfaKojiAddress->SetFixedRows(0);
    vfaKojiAddress->SetFixedCols(0);
    vfaKojiAddress->SetRows(0);
    vfaKojiAddress->SetColWidth(kColCode, 700);
    vfaKojiAddress->SetExtendLastCol(true);
    vfaKojiAddress->SetEditable(FlexGrid::flexEDKbdMouse);
    FillControls();
    ConnectControls();
}

// Page 1: the work.
void frmKojiInfo::BuildWorkPage() {
    auto* page1 = new QWidget;
    auto* g1 = new QGridLayout(page1);
    cboKojiNendo = new QComboBox(page1);
    cboKojiNendo->setObjectName(QStringLiteral("cboKojiNendo"));
    cboKojiNendo->setEditable(true);
    cboKojiNendo->installEventFilter(this);
    EntryFilter::AttachKeyFilter(cboKojiNendo, [](QWidget*, int& key) {
        if (!((key >= '0' && key <= '9') || key == 13 || key == 8))
            key = 0;
    });
    txtKojiNo = NewText(page1, QStringLiteral("txtKojiNo"));
    txtKojiRosen = NewText(page1, QStringLiteral("txtKojiRosen"));
    txtKojiName = NewText(page1, QStringLiteral("txtKojiName"));
    txtKojiPlace = NewText(page1, QStringLiteral("txtKojiPlace"));
    vfaKojiAddress = new FlexGrid(page1);
    vfaKojiAddress->setObjectName(QStringLiteral("vfaKojiAddress"));
    cmdAddAddress = new QPushButton(QStringLiteral("追加(&A)..."), page1);
    cmdEditAddress = new QPushButton(QStringLiteral("編集(&S)..."), page1);
    cmdDelAddress = new QPushButton(QStringLiteral("削除(&L)..."), page1);
    dtpKojiBegin = NewDate(page1, QStringLiteral("dtpKojiBegin"));
    dtpKojiEnd = NewDate(page1, QStringLiteral("dtpKojiEnd"));
    KojiInfoRow(g1, 0, QStringLiteral("発注年度(&Y):"), cboKojiNendo);
    KojiInfoRow(g1, 1, Edition("工事番号(&N):", "TECRIS番号(&N):"), txtKojiNo);
    KojiInfoRow(g1, 2, QStringLiteral("路線水系名等(&L):"), txtKojiRosen);
    KojiInfoRow(g1, 3, Edition("工事名称(&K):", "業務名称(&K):"), txtKojiName);
    KojiInfoRow(g1, 4, Edition("工事箇所(&P):", "設計書コード(&C):"), txtKojiPlace);
    auto* addressLabel = new QLabel(QStringLiteral("施工場所(&J):\n(住所コード/住所)"), page1);
    addressLabel->setBuddy(vfaKojiAddress);
    g1->addWidget(addressLabel, 5, 0);
    g1->addWidget(vfaKojiAddress, 5, 1);
    auto* addressButtons = new QVBoxLayout;
    addressButtons->addWidget(cmdAddAddress);
    addressButtons->addWidget(cmdEditAddress);
    addressButtons->addWidget(cmdDelAddress);
    addressButtons->addStretch();
    g1->addLayout(addressButtons, 5, 2);
    KojiInfoRow(g1, 6, Edition("工期開始日(&B):", "履行期間-着手(&B):"), dtpKojiBegin);
    KojiInfoRow(g1, 7, Edition("工期終了日(&E):", "履行期間-完了(&E):"), dtpKojiEnd);
    tabMain->addTab(page1, Edition("工事件名等", "業務件名等"));
}

// Page 2: the orderer and the contractor.
void frmKojiInfo::BuildPartiesPage() {
    auto* page2 = new QWidget;
    auto* g2 = new QGridLayout(page2);
    g2->addWidget(new QLabel(QStringLiteral("発注者"), page2), 0, 0);
    txtOrderCode = NewText(page2, QStringLiteral("txtOrderCode"), 8);
    cmdOrder = new QPushButton(QStringLiteral("選択(&T)..."), page2);
    cmdOrder->setObjectName(QStringLiteral("cmdOrder"));
    txtOrderL = NewText(page2, QStringLiteral("txtOrderL"));
    txtOrderM = NewText(page2, QStringLiteral("txtOrderM"));
    txtOrderS = NewText(page2, QStringLiteral("txtOrderS"));
    txtOrderLbl = NewText(page2, QStringLiteral("txtOrderLbl"));
    txtOrderChargeName = NewText(page2, QStringLiteral("txtOrderChargeName"));
    txtOrderChargeEmail = NewText(page2, QStringLiteral("txtOrderChargeEmail"));
    txtOrderNote = NewText(page2, QStringLiteral("txtOrderNote"));
    txtCompCode = NewText(page2, QStringLiteral("txtCompCode"));
    txtCompName = NewText(page2, QStringLiteral("txtCompName"));
    txtCompNote = NewText(page2, QStringLiteral("txtCompNote"));
    KojiInfoRow(g2, 1, QStringLiteral("コード(&O):"), txtOrderCode, cmdOrder);
    KojiInfoRow(g2, 2, QStringLiteral("大分類(&L):"), txtOrderL);
    KojiInfoRow(g2, 3, QStringLiteral("中分類(&M):"), txtOrderM);
    KojiInfoRow(g2, 4, QStringLiteral("小分類(&S):"), txtOrderS);
    KojiInfoRow(g2, 5, QStringLiteral("発注者名(&N):"), txtOrderLbl);
    KojiInfoRow(g2, 6, QStringLiteral("担当者名(&A):"), txtOrderChargeName);
    lblEmail = KojiInfoRow(g2, 7, QStringLiteral("&E-mail :"), txtOrderChargeEmail);
    lblEmail->setObjectName(QStringLiteral("lblEmail"));
    lblEmail->setCursor(Qt::PointingHandCursor);
    lblEmail->installEventFilter(this);
    KojiInfoRow(g2, 8, QStringLiteral("発注者備考(&H):"), txtOrderNote);
    g2->addWidget(new QLabel(Edition("請負者", "受注者"), page2), 9, 0);
    KojiInfoRow(g2, 10, QStringLiteral("コード(&C):"), txtCompCode);
    KojiInfoRow(g2, 11, Edition("請負者名(&G):", "受注者名(&G):"), txtCompName);
    KojiInfoRow(g2, 12, Edition("請負者備考(&U):", "受注者備考(&U):"), txtCompNote);
    tabMain->addTab(page2, Edition("発注者/請負者", "発注者/受注者"));
}

// Page 3: the disc.
void frmKojiInfo::BuildDiscPage() {
    auto* page3 = new QWidget;
    auto* g3 = new QGridLayout(page3);
    dtpCreateDate = NewDate(page3, QStringLiteral("dtpCreateDate"));
    txtPage = NewText(page3, QStringLiteral("txtPage"), 5);
    txtVirusSoft = NewText(page3, QStringLiteral("txtVirusSoft"));
    txtVirusDef = NewText(page3, QStringLiteral("txtVirusDef"));
    dtpCheckDate = NewDate(page3, QStringLiteral("dtpCheckDate"));
    txtFormat = NewText(page3, QStringLiteral("txtFormat"));
    KojiInfoRow(g3, 0, QStringLiteral("作成年月日(&C):"), dtpCreateDate);
    KojiInfoRow(g3, 1, QStringLiteral("総ページ数(&P):"), txtPage,
                new QLabel(QStringLiteral("（ページ数は印刷時に指定します。）"), page3));
    KojiInfoRow(g3, 2, QStringLiteral("ウイルス対策ソフト名(&N):"), txtVirusSoft);
    KojiInfoRow(g3, 3, QStringLiteral("ウイルス定義(&T):"), txtVirusDef);
    KojiInfoRow(g3, 4, QStringLiteral("チェック年月日(&H):"), dtpCheckDate);
    KojiInfoRow(g3, 5, QStringLiteral("フォーマット形式(&F):"), txtFormat);
    g3->setRowStretch(6, 1);
    tabMain->addTab(page3, QStringLiteral("ディスクラベル"));
}

// Page 4: the reserve texts.
void frmKojiInfo::BuildReservePage() {
    auto* page4 = new QWidget;
    auto* g4 = new QGridLayout(page4);
    for (int i = 0; i < 10; ++i) {
        txtKojiReserve[i] = NewText(page4, QStringLiteral("txtKojiReserve%1").arg(i));
        KojiInfoRow(g4, i, i < 9 ? QStringLiteral("予備 &%1:").arg(i + 1) : QStringLiteral("予備 1&0:"),
                    txtKojiReserve[i]);
    }
    tabMain->addTab(page4, QStringLiteral("予備"));
}

// OK (which takes the fields once the focused one has committed its text), cancel, the address list
// and its buttons, and the orderer's picker.
void frmKojiInfo::ConnectControls() {
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (cmdOK->isEnabled())
            tmrOK->start();
    });
    connect(tmrOK, &QTimer::timeout, this, &frmKojiInfo::tmrOK_Timer);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAddAddress, &QPushButton::clicked, this, &frmKojiInfo::cmdAddAddress_Click);
    connect(cmdEditAddress, &QPushButton::clicked, this, &frmKojiInfo::cmdEditAddress_Click);
    connect(cmdDelAddress, &QPushButton::clicked, this, &frmKojiInfo::cmdDelAddress_Click);
    connect(cmdOrder, &QPushButton::clicked, this, &frmKojiInfo::cmdOrder_Click);
    connect(vfaKojiAddress, &FlexGrid::KeyDown, this, &frmKojiInfo::OnGridKeyDown);
    auto addressMode = [this] { basIMEMode::SetIMEMode(vfaKojiAddress, vfaKojiAddress->Col() == kColCode ? 2 : 4); };
    connect(vfaKojiAddress, &FlexGrid::GotFocus, this, addressMode);
    connect(vfaKojiAddress, &FlexGrid::AfterRowColChange, this, addressMode);
}

// A text field of a page: named, limited, its keys seen by the window.
QLineEdit* frmKojiInfo::NewText(QWidget* page, const QString& name, int maxLength) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->installEventFilter(this);
    return edit;
}

DatePicker* frmKojiInfo::NewDate(QWidget* page, const QString& name) {
    auto* picker = new DatePicker(page);
    picker->setObjectName(name);
    picker->installEventFilter(this);
    return picker;
}

frmKojiInfo::~frmKojiInfo() {
    delete orderPicker_;
    delete addressPicker_;
}

bool frmKojiInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblEmail && event->type() == QEvent::MouseButtonRelease) {
        lblEmail_Click();
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        lblContexts->clear();
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        else if (qobject_cast<DatePicker*>(watched))
            basIMEMode::SetIMEMode(static_cast<QWidget*>(watched), 2);
    } else if (event->type() == QEvent::FocusOut) {
        lblContexts->clear();
    }
    return QDialog::eventFilter(watched, event);
}

void frmKojiInfo::closeEvent(QCloseEvent* event) {
    delete orderPicker_;
    orderPicker_ = nullptr;
    delete addressPicker_;
    addressPicker_ = nullptr;
    QDialog::closeEvent(event);
}

bool frmKojiInfo::FillControls() {
    const LabelKojiRecord& k = LabelDataAll.Koji;
    cboKojiNendo->setEditText(k.KojiNendo.Text);
    txtKojiNo->setText(k.KojiNo.Text);
    txtKojiRosen->setText(k.KojiRosen.Text);
    txtKojiName->setText(k.KojiName.Text);
    txtKojiPlace->setText(k.KojiPlace.Text);
    // A stored date that is no valid date shows today, as a text of another length does.
    dtpKojiBegin->SetStoredValue(k.KojiBegin.Text);
    dtpKojiEnd->SetStoredValue(k.KojiEnd.Text);
    vfaKojiAddress->SetRows(0);
    const int entries = static_cast<int>(std::max(k.KojiAddress.Codes.size(), k.KojiAddress.Names.size()));
    for (int i = 0; i < entries; ++i)
        vfaKojiAddress->AddItem(k.KojiAddress.Codes.value(i) + QLatin1Char('\t') + k.KojiAddress.Names.value(i));
    while (vfaKojiAddress->Rows() < 3)
        vfaKojiAddress->AddItem(QStringLiteral("\t"));
    const LabelOrderRecord& o = LabelDataAll.Order;
    txtOrderCode->setText(o.OrderCode.Text);
    txtOrderL->setText(o.OrderName1.Text);
    txtOrderM->setText(o.OrderName2.Text);
    txtOrderS->setText(o.OrderName3.Text);
    txtOrderLbl->setText(o.OrderName.Text);
    txtOrderChargeName->setText(o.OrderChargeName.Text);
    txtOrderChargeEmail->setText(o.OrderChargeEmail.Text);
    txtOrderNote->setText(o.OrderNote.Text);
    txtCompCode->setText(o.CompCode.Text);
    txtCompName->setText(o.CompName.Text);
    txtCompNote->setText(o.CompNote.Text);
    const LabelDiscRecord& d = LabelDataAll.Disc;
    dtpCreateDate->SetStoredValue(d.CreateDate);
    txtPage->setText(d.PageCount);
    txtVirusSoft->setText(d.VirusSoft);
    txtVirusDef->setText(d.VirusDef);
    dtpCheckDate->SetStoredValue(d.CheckDate);
    txtFormat->setText(d.Format);
    for (int i = 0; i < 10; ++i)
        txtKojiReserve[i]->setText(d.Reserve[i]);
    return true;
}

bool frmKojiInfo::StoreControls() {
    LabelKojiRecord& k = LabelDataAll.Koji;
    k.KojiNendo.Text = cboKojiNendo->currentText();
    k.KojiNo.Text = txtKojiNo->text();
    k.KojiRosen.Text = txtKojiRosen->text();
    k.KojiName.Text = txtKojiName->text();
    k.KojiPlace.Text = txtKojiPlace->text();
    k.KojiBegin.Text = dtpKojiBegin->StoredValue();
    k.KojiEnd.Text = dtpKojiEnd->StoredValue();
    // Padding rows are no entries: storing them would turn the address list into the user's own.
    QStringList codes, names;
    for (int r = 0; r < vfaKojiAddress->Rows(); ++r) {
        const QString code = vfaKojiAddress->TextMatrix(r, kColCode).trimmed();
        const QString name = vfaKojiAddress->TextMatrix(r, kColAddress).trimmed();
        if (code.isEmpty() && name.isEmpty())
            continue;
        codes << code;
        names << name;
    }
    if (codes.isEmpty()) {
        codes << QString();
        names << QString();
    }
    k.KojiAddress.Codes = codes;
    k.KojiAddress.Names = names;
    LabelDataAll.AddressCount = static_cast<qint32>(codes.size());
    LabelOrderRecord& o = LabelDataAll.Order;
    o.OrderCode.Text = txtOrderCode->text();
    o.OrderName1.Text = txtOrderL->text();
    o.OrderName2.Text = txtOrderM->text();
    o.OrderName3.Text = txtOrderS->text();
    o.OrderName.Text = txtOrderLbl->text();
    o.OrderChargeName.Text = txtOrderChargeName->text();
    o.OrderChargeEmail.Text = txtOrderChargeEmail->text();
    o.OrderNote.Text = txtOrderNote->text();
    o.CompCode.Text = txtCompCode->text();
    o.CompName.Text = txtCompName->text();
    o.CompNote.Text = txtCompNote->text();
    LabelDiscRecord& d = LabelDataAll.Disc;
    d.CreateDate = dtpCreateDate->StoredValue();
    d.PageCount = txtPage->text();
    d.VirusSoft = txtVirusSoft->text();
    d.VirusDef = txtVirusDef->text();
    d.CheckDate = dtpCheckDate->StoredValue();
    d.Format = txtFormat->text();
    for (int i = 0; i < 10; ++i)
        d.Reserve[i] = txtKojiReserve[i]->text();
    LayoutChanged = true;
    return true;
}

bool frmKojiInfo::IsDataRow(int row) const { return row >= 0 && row < vfaKojiAddress->Rows(); }

void frmKojiInfo::AddAddressRow(const QString& code, const QString& address) {
    for (int r = 0; r < vfaKojiAddress->Rows(); ++r)
        if (vfaKojiAddress->TextMatrix(r, kColCode) == code && vfaKojiAddress->TextMatrix(r, kColAddress) == address)
            return;
    int target = -1;
    for (int r = 0; r < vfaKojiAddress->Rows() && target < 0; ++r)
        if (vfaKojiAddress->TextMatrix(r, kColCode).isEmpty() && vfaKojiAddress->TextMatrix(r, kColAddress).isEmpty())
            target = r;
    if (target < 0) {
        vfaKojiAddress->AddItem(QStringLiteral("\t"));
        target = vfaKojiAddress->Rows() - 1;
    }
    vfaKojiAddress->SetTextMatrix(target, kColCode, code);
    vfaKojiAddress->SetTextMatrix(target, kColAddress, address);
    vfaKojiAddress->Select(target, kColCode);
}

void frmKojiInfo::cmdDelAddress_Click() {
    const int row = vfaKojiAddress->Row();
    if (!IsDataRow(row)) {
        MsgBox::Show(QStringLiteral("削除したい行を選択してください。"), MsgBox::vbExclamation, QString(), this);
        return;
    }
    vfaKojiAddress->SetRedraw(false);
    vfaKojiAddress->RemoveItem(row);
    while (vfaKojiAddress->Rows() < 2)
        vfaKojiAddress->AddItem(QStringLiteral("\t"));
    vfaKojiAddress->SetRedraw(true);
}

dao::Workspace& frmKojiInfo::Workspace() {
    if (!ws_)
        ws_ = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
    return ws_;
}

frmSelectAddress* frmKojiInfo::AddressPicker() {
    if (!addressPicker_) {
        addressPicker_ = new frmSelectAddress(this);
        addressPicker_->SetwsKoji(Workspace());
    }
    if (!addressPicker_->OpenDatabase(CodeListFile(QStringLiteral("Address.dat")))) {
        MsgBox::Show(kOpenFailed, MsgBox::vbExclamation, windowTitle(), this);
        return nullptr;
    }
    return addressPicker_;
}

frmSelectOrder* frmKojiInfo::OrderPicker() {
    if (!orderPicker_) {
        orderPicker_ = new frmSelectOrder(this);
        orderPicker_->SetwsKoji(Workspace());
    }
    if (!orderPicker_->OpenDatabase(CodeListFile(QStringLiteral("Order.dat")))) {
        MsgBox::Show(kOpenFailed, MsgBox::vbExclamation, windowTitle(), this);
        return nullptr;
    }
    return orderPicker_;
}

void frmKojiInfo::cmdEditAddress_Click() {
    const int row = vfaKojiAddress->Row();
    if (!IsDataRow(row)) {
        MsgBox::Show(QStringLiteral("編集したい行を選択してください。"), MsgBox::vbExclamation, QString(), this);
        return;
    }
    frmSelectAddress* picker = AddressPicker();
    if (!picker)
        return;
    picker->SetSelectCode(vfaKojiAddress->TextMatrix(row, kColCode));
    picker->SetSelectName(vfaKojiAddress->TextMatrix(row, kColAddress));
    DialogHelpers::ShowModal(picker, this);
    if (picker->Selected()) {
        vfaKojiAddress->SetTextMatrix(row, kColCode, picker->SelectCode());
        vfaKojiAddress->SetTextMatrix(row, kColAddress, picker->SelectName());
    }
}

void frmKojiInfo::cmdAddAddress_Click() {
    frmSelectAddress* picker = AddressPicker();
    if (!picker)
        return;
    picker->SetSelectCode(QString());
    picker->SetSelectName(QString());
    DialogHelpers::ShowModal(picker, this);
    if (picker->Selected())
        AddAddressRow(picker->SelectCode(), picker->SelectName());
}

void frmKojiInfo::cmdOrder_Click() {
    frmSelectOrder* picker = OrderPicker();
    if (!picker)
        return;
    picker->SetSelectCode(txtOrderCode->text());
    DialogHelpers::ShowModal(picker, this);
    if (!picker->Selected())
        return;
    txtOrderCode->setText(picker->SelectCode());
    // A typed code comes without names: the ones written stay.
    if (picker->CodeWasTyped())
        return;
    txtOrderL->setText(picker->SelectOrder1());
    txtOrderM->setText(picker->SelectOrder2());
    txtOrderS->setText(picker->SelectOrder3());
    txtOrderLbl->setText(picker->SelectOrderName());
}

void frmKojiInfo::lblEmail_Click() {
    const QString address = txtOrderChargeEmail->text();
    if (address.isEmpty())
        return;
    basShell::SendMail(address, this, false);
}

void frmKojiInfo::OnGridKeyDown(int& keyCode, int shift) {
    if (keyCode == 46 && shift == 0) {
        cmdDelAddress_Click();
        keyCode = 0;
        return;
    }
    if ((keyCode >= 37 && keyCode <= 40) || keyCode == 16 || keyCode == 17 || keyCode == 18)
        return;
    if (shift == 0 &&
        (keyCode == 27 || keyCode == 144 || (keyCode >= 1 && keyCode <= 47) || (keyCode >= 112 && keyCode <= 127)))
        return;
    vfaKojiAddress->EditCell();
}

void frmKojiInfo::tmrOK_Timer() {
    tmrOK->stop();
    // The field holding the focus finishes its edit, as the Tab key would make it.
    if (vfaKojiAddress->IsEditing())
        vfaKojiAddress->CommitEdit();
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
    QCoreApplication::processEvents();
    if (!StoreControls()) {
        MsgBox::Show(Edition("工事情報の保存に失敗しました。", "業務情報の保存に失敗しました。"), MsgBox::vbExclamation,
                     windowTitle(), this);
        return;
    }
    accept();
    ActiveDesignerWindow::RepaintPage();
}

}  // namespace DvLBL2
