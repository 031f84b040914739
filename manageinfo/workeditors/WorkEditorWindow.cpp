#include "manageinfo/workeditors/WorkEditorWindow.h"

#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/state/mdlStringConv.h"
#include "manageinfo/pickers/CodeListPickers.h"
#include "manageinfo/pickers/OrdererAddressPickers.h"
#include "manageinfo/records/WorkImport.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/AutoAdvance.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/EntryFilter.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/VbKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace DvMNINF2 {

namespace {

const char* const kSides[4] = {"DW", "DE", "DN", "DS"};
const char* const kParts[3] = {"Do", "Fun", "Byou"};
const QString kCannotOpen = QStringLiteral("ファイルが開けませんでした。ファイルが見つからないかまたは壊れています。");

template <typename T>
T* Named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QLineEdit* NewLine(QWidget* parent, const QString& name, int maxLength) {
    auto* box = Named(new QLineEdit(parent), name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QComboBox* NewCombo(QWidget* parent, const QString& name, bool editable) {
    auto* combo = Named(new QComboBox(parent), name);
    combo->setEditable(editable);
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

void DigitKeys(QWidget* box, int maxBytes) {
    EntryFilter::AttachKeyFilter(box, [maxBytes](QWidget* w, int& key) {
        EditorKit::AcceptDigitKey(key);
        QString text;
        if (auto* line = EntryFilter::LineEditOf(w))
            text = line->text();
        EditorKit::LimitKeyBytes(text, maxBytes, key);
    });
}

}  // namespace

WorkEditorWindow::WorkEditorWindow(QWidget* owner, const QString& formName, long helpBase, WorkRecord::Edition edition,
                                   const Items& ids, const Items& helps)
    : EditorFrame(owner, formName, helpBase), m_record(edition), m_ids(ids), m_helps(helps) {}

QString WorkEditorWindow::GetXMLStringGyomuInfo(const QString& text, int itemId, bool* changed) const {
    return DvMNINF2::GetXMLStringGyomuInfo(text, itemId, m_record.edition, changed);
}

QString WorkEditorWindow::ConvertItem(const QString& text, int itemId, bool* changed) const {
    return GetXMLStringGyomuInfo(text, itemId, changed);
}

void WorkEditorWindow::MakeSharedControls(const QString& orderButtonCaption) {
    const bool newer = Newer();
    txtGyomuNo = NewLine(this, QStringLiteral("txtGyomuNo"), newer ? 11 : 10);
    EntryFilter::LimitBytes(txtGyomuNo, newer ? 11 : 10);
    txtGyomuCode = NewLine(this, QStringLiteral("txtGyomuCode"), 30);
    if (newer)
        EntryFilter::LimitBytes(txtGyomuCode, 30);
    else
        DigitKeys(txtGyomuCode, 30);
    txtGyomuName = NewLine(this, QStringLiteral("txtGyomuName"), 90);
    EntryFilter::LimitBytes(txtGyomuName, newer ? 254 : 90);
    WatchInput(txtGyomuNo, m_helps.gyomuNo, [this] {
        if (txtGyomuNo->text().isEmpty())
            txtGyomuNo->setText(QStringLiteral("0"));
        txtGyomuNo->setText(ConvertInput(txtGyomuNo->text(), m_ids.gyomuNo));
    });
    WatchInput(txtGyomuCode, m_helps.gyomuCode,
               [this] { txtGyomuCode->setText(ConvertInput(txtGyomuCode->text(), m_ids.gyomuCode)); });
    WatchInput(txtGyomuName, m_helps.gyomuName,
               [this] { txtGyomuName->setText(ConvertInput(txtGyomuName->text(), m_ids.gyomuName)); });

    vfaGyomuAddress = Named(new FlexGrid(this), QStringLiteral("vfaGyomuAddress"));
    WatchTextGrid(vfaGyomuAddress, m_helps.addr, true);
    connect(vfaGyomuAddress, &FlexGrid::AfterEdit, this, [this](int row, int col) {
        ConvertCell(vfaGyomuAddress, row, col, col == 0 ? m_ids.addrCode : m_ids.addr);
    });
    connect(vfaGyomuAddress, &FlexGrid::AfterRowColChange, this, [this](int, int, int, int newCol) {
        InputMethod::SetMode(vfaGyomuAddress, newCol == 0 ? InputMethod::imeClose : InputMethod::imeHiragana);
    });
    cmdAddAddress = Named(new QPushButton(QStringLiteral("追加(&A)..."), this), QStringLiteral("cmdAddAddress"));
    cmdEditAddress = Named(new QPushButton(QStringLiteral("編集(&S)..."), this), QStringLiteral("cmdEditAddress"));
    cmdDelAddress = Named(new QPushButton(newer ? QStringLiteral("削除(&L)") : QStringLiteral("削除(&L)..."), this),
                          QStringLiteral("cmdDelAddress"));
    connect(cmdAddAddress, &QPushButton::clicked, this, &WorkEditorWindow::OnAddAddress);
    connect(cmdEditAddress, &QPushButton::clicked, this, &WorkEditorWindow::OnEditAddress);
    connect(cmdDelAddress, &QPushButton::clicked, this, &WorkEditorWindow::OnDelAddress);

    dtpGyomuBegin = Named(new DatePicker(this), QStringLiteral("dtpGyomuBegin"));
    dtpGyomuEnd = Named(new DatePicker(this), QStringLiteral("dtpGyomuEnd"));
    for (DatePicker* date : {dtpGyomuBegin, dtpGyomuEnd})
        InputMethod::SetMode(date, InputMethod::imeClose);
    WatchInput(dtpGyomuBegin, m_helps.begin);
    WatchInput(dtpGyomuEnd, m_helps.end);

    for (int side = 0; side < 4; ++side)
        for (int part = 0; part < 3; ++part) {
            const QString name =
                QStringLiteral("txtPlace%1%2").arg(QLatin1String(kSides[side]), QLatin1String(kParts[part]));
            txtPlaceD[side][part] = NewLine(this, name, part == 0 ? (newer ? 4 : 3) : 2);
            txtPlaceD[side][part]->setFixedWidth(part == 0 ? 52 : 40);
        }
    lblCaution = Named(new QLabel(this), QStringLiteral("lblCaution"));
    lblCaution->setStyleSheet(QStringLiteral("color: #cc0000"));
    lblCaution->setVisible(false);

    cboShisetsuName = NewCombo(this, QStringLiteral("cboShisetsuName"), true);
    WatchInput(cboShisetsuName, m_helps.shisetsu, [this] {
        cboShisetsuName->setCurrentText(ConvertInput(cboShisetsuName->currentText(), m_ids.shisetsu));
    });

    txtOrderCode = NewLine(this, QStringLiteral("txtOrderCode"), 8);
    DigitKeys(txtOrderCode, 0);
    cmdOrder = Named(new QPushButton(orderButtonCaption, this), QStringLiteral("cmdOrder"));
    connect(cmdOrder, &QPushButton::clicked, this, &WorkEditorWindow::OnOrder);
    txtOrderName = NewLine(this, QStringLiteral("txtOrderName"), 60);
    txtOrderChargeName = NewLine(this, QStringLiteral("txtOrderChargeName"), 255);
    txtOrderChargeEmail = NewLine(this, QStringLiteral("txtOrderChargeEmail"), 255);
    const QList<QPair<QLineEdit*, int Items::*>> converting = {{txtOrderCode, &Items::orderCode},
                                                               {txtOrderName, &Items::orderName},
                                                               {txtOrderChargeName, &Items::chargeName},
                                                               {txtOrderChargeEmail, &Items::email}};
    for (const auto& [box, member] : converting)
        WatchInput(box, m_helps.*member,
                   [this, box = box, member = member] { box->setText(ConvertInput(box->text(), m_ids.*member)); });
    cboCompCode = NewCombo(this, QStringLiteral("cboCompCode"), true);
    cboCompName = NewCombo(this, QStringLiteral("cboCompName"), true);
    WatchInput(cboCompCode, m_helps.compCode, [this] {
        if (cboCompCode->currentText().isEmpty())
            cboCompCode->setCurrentText(QStringLiteral("0"));
        cboCompCode->setCurrentText(ConvertInput(cboCompCode->currentText(), m_ids.compCode));
    });
    WatchInput(cboCompName, m_helps.compName,
               [this] { cboCompName->setCurrentText(ConvertInput(cboCompName->currentText(), m_ids.compName)); });

    cboGyomuNaiyo = NewCombo(this, QStringLiteral("cboGyomuNaiyo"), false);
    cboGyomuNaiyo->installEventFilter(this);
    WatchInput(cboGyomuNaiyo, m_helps.naiyo, [this] {
        if (cboGyomuNaiyo->currentIndex() < 0)
            return;
        const int n = ConvertInput(QString::number(cboGyomuNaiyo->currentIndex() + 1), m_ids.naiyo).toInt();
        cboGyomuNaiyo->setCurrentIndex(n - 1);
    });
    vfaBunyaCode = Named(new FlexGrid(this), QStringLiteral("vfaBunyaCode"));
    vfaKeyword = Named(new FlexGrid(this), QStringLiteral("vfaKeyword"));
    InputMethod::SetMode(vfaBunyaCode, InputMethod::imeClose);
    InputMethod::SetMode(vfaKeyword, InputMethod::imeHiragana);
    WatchTextGrid(vfaBunyaCode, m_helps.bunya, false);
    WatchTextGrid(vfaKeyword, m_helps.keyword, false);
    connect(vfaBunyaCode, &FlexGrid::AfterEdit, this,
            [this](int row, int col) { ConvertCell(vfaBunyaCode, row, col, m_ids.bunya); });
    connect(vfaKeyword, &FlexGrid::AfterEdit, this,
            [this](int row, int col) { ConvertCell(vfaKeyword, row, col, m_ids.keyword); });

    txtGyomuGaiyo = Named(new QPlainTextEdit(this), QStringLiteral("txtGyomuGaiyo"));
    txtGyomuGaiyo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtGyomuGaiyo->installEventFilter(this);
    WatchInput(
        txtGyomuGaiyo, m_helps.gaiyo,
        [this] {
            EditorWidgets::SetMultiLineText(txtGyomuGaiyo,
                                            ConvertInput(EditorWidgets::MultiLineText(txtGyomuGaiyo), m_ids.gaiyo));
        },
        false);
    txtGyomuReserve = Named(new QPlainTextEdit(this), QStringLiteral("txtGyomuReserve"));
    WatchInput(
        txtGyomuReserve, m_helps.reserve, [this] { LeaveReserve(); }, false);

    WatchButton(cmdAddAddress, true);
    WatchButton(cmdEditAddress, true);
    WatchButton(cmdDelAddress, true);
    WatchButton(cmdOrder, true);
    connect(cmdReadFileT, &QPushButton::clicked, this, &WorkEditorWindow::OnReadFileT);
    connect(cmdReadFileC, &QPushButton::clicked, this, &WorkEditorWindow::OnReadFileC);
}

void WorkEditorWindow::LayOutOrderPage(int page, const QString& officeCaption, const QString& codeCaption) {
    const auto label = [](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text);
        l->setBuddy(buddy);
        return l;
    };
    auto* grid = new QGridLayout(PageWidget(page));
    grid->addWidget(new QLabel(QStringLiteral("発注者 ")), 0, 0);
    grid->addWidget(RequiredLabel(QStringLiteral("機関コード(&O):"), txtOrderCode), 1, 0);
    grid->addWidget(txtOrderCode, 1, 1);
    grid->addWidget(cmdOrder, 1, 2);
    grid->addWidget(RequiredLabel(officeCaption, txtOrderName), 2, 0);
    grid->addWidget(txtOrderName, 2, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("担当者名(&A):"), txtOrderChargeName), 3, 0);
    grid->addWidget(txtOrderChargeName, 3, 1, 1, 3);
    grid->addWidget(MailLink(QStringLiteral("&E-mail :"), txtOrderChargeEmail), 4, 0);
    grid->addWidget(txtOrderChargeEmail, 4, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("受注者 ")), 5, 0);
    grid->addWidget(RequiredLabel(codeCaption, cboCompCode), 6, 0);
    grid->addWidget(cboCompCode, 6, 1);
    grid->addWidget(RequiredLabel(QStringLiteral("受注者名(&G):"), cboCompName), 7, 0);
    grid->addWidget(cboCompName, 7, 1, 1, 3);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(3, 1);
}

void WorkEditorWindow::LayOutReservePage(int page) {
    auto* box = new QVBoxLayout(PageWidget(page));
    auto* caption = new QLabel(QStringLiteral("予備(&E):"));
    caption->setBuddy(txtGyomuReserve);
    box->addWidget(caption);
    box->addWidget(txtGyomuReserve, 1);
}

void WorkEditorWindow::AddSharedFocusItems(int firstPage, int datesPage, int coordinatePage) {
    AddFocusItem({m_ids.gyomuNo}, firstPage, txtGyomuNo);
    AddFocusItem({m_ids.gyomuCode}, firstPage, txtGyomuCode);
    AddFocusItem({m_ids.gyomuName}, firstPage, txtGyomuName);
    AddFocusItem({m_ids.addrCode, m_ids.addr}, firstPage, vfaGyomuAddress);
    AddFocusItem({m_ids.begin}, datesPage, dtpGyomuBegin);
    AddFocusItem({m_ids.end}, datesPage, dtpGyomuEnd);
    AddFocusItem({m_ids.shisetsu}, coordinatePage, cboShisetsuName);
    AddFocusItem({m_ids.orderCode}, 4, txtOrderCode);
    AddFocusItem({m_ids.orderName}, 4, txtOrderName);
    AddFocusItem({m_ids.compCode}, 4, cboCompCode);
    AddFocusItem({m_ids.compName}, 4, cboCompName);
    AddFocusItem({m_ids.naiyo}, 5, cboGyomuNaiyo);
    AddFocusItem({m_ids.bunya}, 5, vfaBunyaCode);
    AddFocusItem({m_ids.keyword}, 5, vfaKeyword);
    AddFocusItem({m_ids.gaiyo}, 5, txtGyomuGaiyo);
    AddFocusItem({m_ids.reserve}, 6, txtGyomuReserve);
}

void WorkEditorWindow::ChainCoordinateBoxes(QWidget* before, int degreeMax) {
    (void)degreeMax;
    QWidget* previous = before;
    for (int side = 0; side < 4; ++side)
        for (int part = 0; part < 3; ++part) {
            QLineEdit* box = txtPlaceD[side][part];
            QWidget* next = part < 2   ? static_cast<QWidget*>(txtPlaceD[side][part + 1])
                            : side < 3 ? static_cast<QWidget*>(txtPlaceD[side + 1][0])
                                       : static_cast<QWidget*>(cboShisetsuName);
            const int id = m_ids.degrees[side] + part;
            const int help = m_helps.degrees[side] + part;
            WatchChainBox(box, previous, next, part == 0 ? EditorKit::kDegreeThreshold : EditorKit::kMinuteThreshold,
                          id, help);
            m_chain[box].degree = part == 0;
            EntryFilter::Attach(box, part == 0 ? EntryFilter::SignedInteger : EntryFilter::Digits);
            previous = box;
        }
}

void WorkEditorWindow::WatchChainBox(QLineEdit* box, QWidget* previous, QWidget* next, int threshold, int itemId,
                                     int help, const QString& separator) {
    m_chain.insert(box, {previous, next, threshold, false, separator});
    box->installEventFilter(this);
    // Decimals typed into a box of whole numbers stay there ("15.5" seconds), never in the next box.
    AutoAdvance::KeepDecimalsIn(box);
    AutoAdvance::MoveOnAt(box, next, separator);
    connect(box, &QLineEdit::textEdited, this, [this, box] { OnChainBoxEdited(box); });
    WatchInput(box, help, [this, box, itemId] { LeaveChainBox(box, itemId); });
}

void WorkEditorWindow::OnChainBoxEdited(QLineEdit* box) {
    const ChainBox chain = m_chain.value(box);
    if (!isVisible() || QApplication::focusWidget() != box || !chain.next)
        return;
    const QString text = box->text();
    bool complete = false;
    if (Newer()) {
        const EditorKit::Advance advance =
            EditorKit::AdvanceCoordinateBox(text, chain.degree, chain.threshold, box->maxLength(),
                                            box->cursorPosition(), int(box->selectedText().size()));
        complete = advance.complete;
        if (complete && advance.text != text)
            box->setText(advance.text);
    } else {
        complete = EditorKit::AdvanceInputBox(text, chain.threshold, box->maxLength(), box->cursorPosition(),
                                              int(box->selectedText().size()));
    }
    if (complete)
        AutoAdvance::MoveTo(chain.next, chain.separator);
}

void WorkEditorWindow::LeaveChainBox(QLineEdit* box, int itemId) {
    const QString text = box->text();
    const ChainBox chain = m_chain.value(box);
    if (!text.isEmpty()) {
        if (!Newer()) {
            box->setText(ConvertInput(EditorKit::ZeroPad(text, box->maxLength()), itemId));
        } else if (chain.degree) {
            if (qint64(EditorKit::LeadingNumber(text)) != 9999) {
                const QString formatted = EditorKit::FormatDegreeBox(text);
                box->setText(formatted.startsWith(QLatin1Char('-'))
                                 ? QStringLiteral("-") + ConvertInput(formatted.mid(1), itemId)
                                 : ConvertInput(formatted, itemId));
            }
        } else {
            box->setText(ConvertInput(EditorKit::FormatMinuteBox(text), itemId));
        }
    }
    for (const auto& side : txtPlaceD)
        if (std::find(side.begin(), side.end(), box) != side.end())
            CheckCoordinateOrder();
}

void WorkEditorWindow::LeaveReserve() {
    QString text = EditorWidgets::MultiLineText(txtGyomuReserve);
    if (text.isEmpty())
        return;
    QString result, descriptions;
    for (const QString& line : EditorKit::ReserveLines(text)) {
        bool changed = false;
        result += GetXMLStringGyomuInfo(line, m_ids.reserve, &changed) + QStringLiteral("\r\n");
        if (changed)
            descriptions += mdlStringConv::GetLastDescription() + QStringLiteral("\r\n");
    }
    EditorWidgets::SetMultiLineText(txtGyomuReserve, result);
    if (!descriptions.isEmpty())
        mdlStringConv::ShowConvertNotice(descriptions);
}

EditorKit::Boundary WorkEditorWindow::BoundaryBoxes() const {
    EditorKit::Boundary b;
    EditorKit::Dms* dms[4] = {&b.west, &b.east, &b.north, &b.south};
    for (int side = 0; side < 4; ++side)
        *dms[side] = {txtPlaceD[side][0]->text(), txtPlaceD[side][1]->text(), txtPlaceD[side][2]->text()};
    return b;
}

void WorkEditorWindow::CheckCoordinateOrder() {
    const QString caution = EditorKit::CoordinateOrderCaution(BoundaryBoxes());
    lblCaution->setText(caution);
    lblCaution->setVisible(!caution.isEmpty());
}

QString WorkEditorWindow::CheckCoordinateRanges() const {
    return Newer() ? EditorKit::CoordinateRangeWarning(BoundaryBoxes())
                   : EditorKit::OlderCoordinateRangeWarning(BoundaryBoxes());
}

bool WorkEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && m_chain.contains(box)) {
            QWidget* previous = m_chain.value(box).previous;
            if (key->key() == Qt::Key_Backspace && previous && isVisible()) {
                if (box->text().isEmpty()) {
                    if (QLineEdit* line = EntryFilter::LineEditOf(previous)) {
                        previous->setFocus(Qt::BacktabFocusReason);
                        EditorWidgets::StepBackOnBackspace(line);
                    }
                    return true;
                }
            }
        } else if (watched == cboGyomuNaiyo) {
            if (!key->text().isEmpty() && key->text().at(0).isPrint())
                return true;
        } else if (watched == txtGyomuGaiyo) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                return true;
        }
    }
    return EditorFrame::eventFilter(watched, event);
}

// ---- grids ----

void WorkEditorWindow::WatchTextGrid(FlexGrid* grid, int help, bool clearsSelection, std::function<void()> onDelete) {
    connect(grid, &FlexGrid::KeyDown, this, [grid, clearsSelection, onDelete](int& keyCode, int shift) {
        if (keyCode == VbKeys::vbKeyDelete && !(shift & VbKeys::vbShiftMask)) {
            keyCode = 0;
            if (onDelete)
                onDelete();
            else if (clearsSelection)
                grid->ClearSelectionText();
            else if (grid->Row() >= 0 && grid->Col() >= 0)
                grid->SetTextMatrix(grid->Row(), grid->Col(), QString());
            return;
        }
        // A function key never starts an edit here (the grid's own F2 included).
        if (keyCode >= VbKeys::vbKeyF1 && keyCode <= 127 && !(shift & VbKeys::vbShiftMask))
            keyCode = 0;
    });
    WatchInput(grid, help);
}

void WorkEditorWindow::ConvertCell(FlexGrid* grid, int row, int col, int itemId) {
    if (row < 0 || col < 0 || row >= grid->Rows())
        return;
    grid->SetTextMatrix(row, col, ConvertInput(grid->TextMatrix(row, col), itemId));
}

void WorkEditorWindow::ShowCodeRows(FlexGrid* grid, const QList<CodeRow>& rows) {
    grid->SetRows(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        grid->SetTextMatrix(r, 0, rows[r].code);
        grid->SetTextMatrix(r, 1, rows[r].text);
    }
}

QList<CodeRow> WorkEditorWindow::ReadCodeRows(const FlexGrid* grid) const {
    QList<CodeRow> rows;
    for (int r = 0; r < grid->Rows(); ++r)
        rows.append({grid->TextMatrix(r, 0), grid->TextMatrix(r, 1)});
    return rows;
}

void WorkEditorWindow::ShowTextRows(FlexGrid* grid, const QStringList& rows) {
    grid->SetRows(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        grid->SetTextMatrix(r, 0, rows[r]);
}

QStringList WorkEditorWindow::ReadTextRows(const FlexGrid* grid) const {
    QStringList rows;
    for (int r = 0; r < grid->Rows(); ++r)
        rows << grid->TextMatrix(r, 0);
    return rows;
}

void WorkEditorWindow::MakeCurrent(FlexGrid* grid, int row) {
    if (row < 0 || row >= grid->Rows())
        return;
    grid->Select(row, 0);
    grid->ShowCell(row, 0);
}

bool WorkEditorWindow::CheckRow(FlexGrid* grid, const QString& message) const {
    if (grid->Row() >= 0 && grid->Row() < grid->Rows())
        return true;
    MsgBox::Show(message, MsgBox::vbExclamation);
    return false;
}

template <typename Picker>
Picker* WorkEditorWindow::OpenPicker(QPointer<Picker>& member, const QString& path) {
    if (!member)
        member = new Picker(this);
    if (!member->OpenDatabase(path)) {
        MsgBox::Show(kCannotOpen, MsgBox::vbExclamation, windowTitle());
        return nullptr;
    }
    member->SetSelected(false);
    return member;
}

template <typename Picker>
Picker* WorkEditorWindow::Pick(QPointer<Picker>& member, const QString& path,
                               const std::function<void(Picker&)>& preset) {
    Picker* picker = OpenPicker(member, path);
    if (!picker)
        return nullptr;
    preset(*picker);
    picker->exec();
    return picker->Selected() ? picker : nullptr;
}

template <typename Picker>
void WorkEditorWindow::EditListRow(FlexGrid* grid, const QString& rowMessage, QPointer<Picker>& member,
                                   const QString& path, const QList<PickerColumn<Picker>>& columns) {
    ShowPendingNotice();
    if (!CheckRow(grid, rowMessage))
        return;
    const int row = grid->Row();
    Picker* picker = Pick<Picker>(member, path, [&](Picker& p) {
        for (int col = 0; col < columns.size(); ++col)
            (p.*columns[col].set)(grid->TextMatrix(row, col));
    });
    if (!picker)
        return;
    for (int col = 0; col < columns.size(); ++col)
        grid->SetTextMatrix(row, col, ConvertInput((picker->*columns[col].picked)(), columns[col].itemId));
}

template frmSelectRosen* WorkEditorWindow::Pick(QPointer<frmSelectRosen>&, const QString&,
                                                const std::function<void(frmSelectRosen&)>&);
template frmSelectBunya* WorkEditorWindow::Pick(QPointer<frmSelectBunya>&, const QString&,
                                                const std::function<void(frmSelectBunya&)>&);
template frmSelectKeyword* WorkEditorWindow::Pick(QPointer<frmSelectKeyword>&, const QString&,
                                                  const std::function<void(frmSelectKeyword&)>&);
template void WorkEditorWindow::EditListRow(FlexGrid*, const QString&, QPointer<frmSelectRosen>&, const QString&,
                                            const QList<PickerColumn<frmSelectRosen>>&);
template void WorkEditorWindow::EditListRow(FlexGrid*, const QString&, QPointer<frmSelectBunya>&, const QString&,
                                            const QList<PickerColumn<frmSelectBunya>>&);
template void WorkEditorWindow::EditListRow(FlexGrid*, const QString&, QPointer<frmSelectKeyword>&, const QString&,
                                            const QList<PickerColumn<frmSelectKeyword>>&);

void WorkEditorWindow::AddListRow(FlexGrid* grid, QStringList& rows, const std::function<int()>& add) {
    rows = ReadTextRows(grid);
    const int row = add();
    ShowTextRows(grid, rows);
    MakeCurrent(grid, row);
}

void WorkEditorWindow::AddListRow(FlexGrid* grid, QList<CodeRow>& rows, const std::function<int()>& add) {
    rows = ReadCodeRows(grid);
    const int row = add();
    ShowCodeRows(grid, rows);
    MakeCurrent(grid, row);
}

void WorkEditorWindow::DeleteListRow(FlexGrid* grid, int refillAt, int minimumRows) {
    ShowPendingNotice();
    if (!CheckRow(grid, QStringLiteral("削除したい行を選択してください。")))
        return;
    grid->SetRedraw(false);
    grid->RemoveItem(grid->Row());
    if (grid->Rows() <= refillAt)
        grid->SetRows(minimumRows);
    grid->SetRedraw(true);
}

void WorkEditorWindow::OnAddAddress() {
    ShowPendingNotice();
    QString code, address;
    for (int r = vfaGyomuAddress->Rows() - 1; r >= 0 && code.isEmpty(); --r)
        if (!vfaGyomuAddress->TextMatrix(r, 0).isEmpty() && !vfaGyomuAddress->TextMatrix(r, 1).isEmpty()) {
            code = vfaGyomuAddress->TextMatrix(r, 0);
            address = vfaGyomuAddress->TextMatrix(r, 1);
        }
    frmSelectAddress* picker =
        Pick<frmSelectAddress>(m_addressPicker, mdlDv1DB::GetAddressPath(), [&](frmSelectAddress& p) {
            p.SetSelectCode(code);
            p.SetSelectName(address);
        });
    if (!picker)
        return;
    const QString name = ConvertInput(picker->SelectName(), m_ids.addr);
    const QString selected = picker->SelectCode();
    m_record.addresses = ReadCodeRows(vfaGyomuAddress);
    int current = -1;
    if (selected.size() > 5) {
        const QStringList pieces = selected.split(QLatin1Char(','));
        for (int i = 0; i < pieces.size(); ++i)
            current =
                AddAddressRow(m_record, ConvertInput(pieces[i].left(5), m_ids.addrCode), i == 0 ? name : QString());
    } else {
        current = AddAddressRow(m_record, selected, name);
    }
    ShowCodeRows(vfaGyomuAddress, m_record.addresses);
    MakeCurrent(vfaGyomuAddress, current);
}

void WorkEditorWindow::OnEditAddress() {
    EditListRow<frmSelectAddress>(vfaGyomuAddress, QStringLiteral("編集したい行を選択してください。"), m_addressPicker,
                                  mdlDv1DB::GetAddressPath(),
                                  {{&frmSelectAddress::SetSelectCode, &frmSelectAddress::SelectCode, m_ids.addrCode},
                                   {&frmSelectAddress::SetSelectName, &frmSelectAddress::SelectName, m_ids.addr}});
}

void WorkEditorWindow::OnDelAddress() { DeleteListRow(vfaGyomuAddress, 1, kAddressRows); }

void WorkEditorWindow::OnOrder() {
    ShowPendingNotice();
    frmSelectOrder* picker =
        Pick<frmSelectOrder>(m_orderPicker, mdlDv1DB::GetOrderListPath(), [this](frmSelectOrder& p) {
            p.SetSelectCodeGyomu(txtOrderCode->text());
            p.SetSelectOrderName(txtOrderName->text());
        });
    if (!picker)
        return;
    txtOrderCode->setText(ConvertInput(picker->SelectCodeGyomu(), m_ids.orderCode));
    txtOrderName->setText(ConvertInput(picker->SelectOrderName(), m_ids.orderName));
}

void WorkEditorWindow::OnReadFileT() {
    ShowPendingNotice();
    ReadRecord();
    const WorkRecord before = m_record;
    if (ImportTecrisFile(this, m_record, m_naiyoNames))
        AfterImport(before);
}

void WorkEditorWindow::OnReadFileC() {
    ShowPendingNotice();
    ReadRecord();
    const WorkRecord before = m_record;
    if (ImportCorinsFile(this, m_record))
        AfterImport(before);
}

void WorkEditorWindow::AfterImport(const WorkRecord&) {
    ShowRecord();
    update();
}

// ---- load and save ----

bool WorkEditorWindow::LoadForm() {
    m_loading = true;
    m_edit = false;
    Timer->stop();
    ClearItemHelp();
    // The fixed lists and the grids.
    EditorWidgets::SetupTextGrid(vfaGyomuAddress, 2, kAddressRows);
    vfaGyomuAddress->SetColWidth(0, 700);
    EditorWidgets::SetupTextGrid(vfaBunyaCode, 1, kBunyaRows);
    EditorWidgets::SetupTextGrid(vfaKeyword, 1, kKeywordRows);
    InitEditionControls();
    // The candidate lists.
    const dao::Database master = mdlDv1DB::GetDesignMasterDatabase();
    EditorWidgets::LoadCandidateList(master, QStringLiteral("tShisetsu"), cboShisetsuName);
    EditorWidgets::LoadCandidateList(master, QStringLiteral("tCompName"), cboCompName);
    EditorWidgets::LoadCandidateList(master, QStringLiteral("tCompCode"), cboCompCode);
    EditorWidgets::LoadCandidateList(mdlDv1DB::GetTecrisDatabase(), QStringLiteral("tGyomuNaiyo"), cboGyomuNaiyo);
    m_naiyoNames.clear();
    for (int i = 0; i < cboGyomuNaiyo->count(); ++i)
        m_naiyoNames << cboGyomuNaiyo->itemText(i);
    // The record.
    const bool loaded = LoadWorkRecord(m_record, cboGyomuNaiyo->count());
    ShowRecord();
    CheckCoordinateOrder();
    m_loading = false;
    return loaded;
}

void WorkEditorWindow::ShowRecord() {
    const WorkRecord& r = m_record;
    txtGyomuNo->setText(r.GyomuNo);
    txtGyomuCode->setText(r.GyomuCode);
    txtGyomuName->setText(r.GyomuName);
    dtpGyomuBegin->SetValue(r.GyomuBegin);
    dtpGyomuEnd->SetValue(r.GyomuEnd);
    const EditorKit::Dms* dms[4] = {&r.boundary.west, &r.boundary.east, &r.boundary.north, &r.boundary.south};
    for (int side = 0; side < 4; ++side) {
        txtPlaceD[side][0]->setText(dms[side]->degrees);
        txtPlaceD[side][1]->setText(dms[side]->minutes);
        txtPlaceD[side][2]->setText(dms[side]->seconds);
    }
    cboShisetsuName->setCurrentText(r.ShisetsuName);
    txtOrderCode->setText(r.OrderCode);
    txtOrderName->setText(r.OrderName);
    txtOrderChargeName->setText(r.OrderChargeName);
    txtOrderChargeEmail->setText(r.OrderChargeEmail);
    cboCompCode->setCurrentText(r.CompCode);
    cboCompName->setCurrentText(r.CompName);
    cboGyomuNaiyo->setCurrentIndex(r.GyomuNaiyo < cboGyomuNaiyo->count() ? r.GyomuNaiyo : -1);
    EditorWidgets::SetMultiLineText(txtGyomuGaiyo, r.GyomuGaiyo);
    EditorWidgets::SetMultiLineText(txtGyomuReserve, r.reserve);
    ShowCodeRows(vfaGyomuAddress, r.addresses);
    ShowTextRows(vfaBunyaCode, r.bunyaCodes);
    ShowTextRows(vfaKeyword, r.keywords);
    ShowEditionRecord();
    // A grid filled afresh starts on its first cell.
    for (FlexGrid* grid : GridOrder())
        grid->Select(0, 0);
}

void WorkEditorWindow::ReadRecord() {
    WorkRecord& r = m_record;
    r.GyomuNo = txtGyomuNo->text();
    r.GyomuCode = txtGyomuCode->text();
    r.GyomuName = txtGyomuName->text();
    r.GyomuBegin = dtpGyomuBegin->Value();
    r.GyomuEnd = dtpGyomuEnd->Value();
    EditorKit::Dms* dms[4] = {&r.boundary.west, &r.boundary.east, &r.boundary.north, &r.boundary.south};
    for (int side = 0; side < 4; ++side)
        *dms[side] = {txtPlaceD[side][0]->text(), txtPlaceD[side][1]->text(), txtPlaceD[side][2]->text()};
    r.ShisetsuName = cboShisetsuName->currentText();
    r.OrderCode = txtOrderCode->text();
    r.OrderName = txtOrderName->text();
    r.OrderChargeName = txtOrderChargeName->text();
    r.OrderChargeEmail = txtOrderChargeEmail->text();
    r.CompCode = cboCompCode->currentText();
    r.CompName = cboCompName->currentText();
    r.GyomuNaiyo = cboGyomuNaiyo->currentIndex();
    r.GyomuGaiyo = EditorWidgets::MultiLineText(txtGyomuGaiyo);
    r.reserve = EditorWidgets::MultiLineText(txtGyomuReserve);
    r.addresses = ReadCodeRows(vfaGyomuAddress);
    r.bunyaCodes = ReadTextRows(vfaBunyaCode);
    r.keywords = ReadTextRows(vfaKeyword);
    ReadEditionRecord();
}

QList<QStringList> WorkEditorWindow::RecordLines() {
    QList<QStringList> lines;
    for (QWidget* input : InputOrder()) {
        QString text;
        if (auto* line = qobject_cast<QLineEdit*>(input))
            text = line->text();
        else if (auto* combo = qobject_cast<QComboBox*>(input))
            text = combo->currentText();
        else if (auto* date = qobject_cast<DatePicker*>(input))
            text = date->Value().toString(QStringLiteral("yyyy/MM/dd"));
        else if (auto* box = qobject_cast<QPlainTextEdit*>(input))
            text = EditorWidgets::MultiLineText(box);
        lines.append({input->objectName(), text});
    }
    for (FlexGrid* grid : GridOrder())
        for (int row = 0; row < grid->Rows(); ++row) {
            QStringList line{grid->objectName(), QString::number(row)};
            for (int col = 0; col < grid->Cols(); ++col)
                line << grid->TextMatrix(row, col);
            lines.append(line);
        }
    lines << RouteLines();
    lines.append({QStringLiteral("caution"), lblCaution->isVisibleTo(this) ? lblCaution->text() : QString()});
    return lines;
}

WorkRecord WorkEditorWindow::CurrentRecord() {
    ReadRecord();
    return m_record;
}

bool WorkEditorWindow::SaveData() {
    ReadRecord();
    return SaveWorkRecord(m_record);
}

void WorkEditorWindow::AppendHistoryEntries() {
    AppendWorkHistory(cboCompName->currentText(), cboCompCode->currentText(), cboShisetsuName->currentText());
}

QString WorkEditorWindow::SaveFailedMessage() const { return QStringLiteral("業務情報の保存に失敗しました。"); }

void WorkEditorWindow::ApplyDisplayOnly(bool on) {
    const bool portal = m_portal && !m_readOnly;
    QList<QWidget*> inputs = {txtGyomuNo,    txtGyomuCode, txtGyomuName,    vfaGyomuAddress,
                              dtpGyomuBegin, dtpGyomuEnd,  cboShisetsuName, txtOrderCode,
                              txtOrderName,  cboCompCode,  cboCompName,     cboGyomuNaiyo,
                              vfaBunyaCode,  vfaKeyword,   txtGyomuGaiyo,   txtGyomuReserve};
    for (const auto& side : txtPlaceD)
        for (QLineEdit* box : side)
            inputs << box;
    inputs << EditionInputs();
    for (QWidget* input : inputs)
        EditorWidgets::SetDisplayOnly(input, on);
    for (QLineEdit* box : {txtOrderChargeName, txtOrderChargeEmail})
        EditorWidgets::SetDisplayOnly(box, on, portal, portal);
    if (!on)
        return;
    QList<QWidget*> buttons = {cmdAddAddress, cmdEditAddress, cmdDelAddress, cmdOrder, cmdReadFileC, cmdReadFileT};
    buttons << EditionButtons();
    for (QWidget* button : buttons)
        button->setEnabled(false);
    if (!portal)
        cmdOK->setEnabled(false);
}

QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace DvMNINF2
