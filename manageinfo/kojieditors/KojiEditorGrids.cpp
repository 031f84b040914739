// The construction editors' grids and pickers: the work kinds and addresses with their buttons and
// keys, the orderer and route pickers, and the newer editor's route page (the routes under their tabs
// with their river-code, bank-code, station and distance-marker grids and the station popup).
#include "manageinfo/kojieditors/KojiInfoEditor.h"

#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/pickers/CodeListPickers.h"
#include "manageinfo/pickers/OrdererAddressPickers.h"
#include "manageinfo/pickers/frmInputSokuten.h"
#include "platform/base/MsgBox.h"
#include "platform/base/basScreen.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/VbKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace DvMNINF2 {

using namespace VbKeys;

namespace {

// Item ids of the grids' columns and of the pickers' results, per editor.
struct GridIds {
    int kind, method, addrCode, addr;
    int orderCode, orderL, orderM, orderS;
    int rosen;
};
const GridIds kNewerIds{23, 24, 25, 26, 67, 64, 65, 66, 32};
const GridIds kOlderIds{26, 27, 28, 29, 61, 58, 59, 60, 22};

const QString kOpenFailed = QStringLiteral("ファイルが開けませんでした。ファイルが見つからないかまたは壊れています。");
// The bank and line codes of the L/R column's list: the code goes into the cell.
const QString kLRList = QStringLiteral("|#01;01\t左岸|#02;02\t右岸|#03;03\t中洲|#10;10\t上り線|#20;20\t下り線|#30;30\t"
                                       "上下線共通|#00;00\t不明|#99;99\tその他");
constexpr int kLabelWidth = 390;

bool IsStartingKey(int keyCode, int shift) {
    if (keyCode == vbKeyShift || keyCode == vbKeyControl || keyCode == vbKeyMenu)
        return false;
    if (shift != 0)
        return true;
    return !(keyCode == vbKeyEscape || keyCode == vbKeyNumlock || (keyCode >= 1 && keyCode <= 47) ||
             (keyCode >= vbKeyF1 && keyCode <= 127));
}

bool IsDigitKey(int keyCode) {
    return (keyCode >= '0' && keyCode <= '9') || (keyCode >= vbKeyNumpad0 && keyCode <= vbKeyNumpad9);
}

}  // namespace

// ---- work kinds and addresses ----

void KojiInfoEditor::WireGrids() {
    const GridIds& ids = m_edition == Edition::Newer ? kNewerIds : kOlderIds;
    (void)ids;
    for (FlexGrid* grid : {vfaKojiKosyu, vfaKojiAddress}) {
        connect(grid, &FlexGrid::KeyDown, this,
                [this, grid](int& keyCode, int shift) { GridKeyDown(grid, keyCode, shift); });
        connect(grid, &FlexGrid::DblClick, grid, [grid] { grid->EditCell(); });
        connect(grid, &FlexGrid::AfterEdit, this, [this, grid](int row, int col) { AfterGridEdit(grid, row, col); });
        connect(grid, &FlexGrid::GotFocus, this, [this, grid] {
            ShowItemHelp(grid == vfaKojiKosyu ? 8 : 9);
            grid->SetBackColorSel(palette().highlight().color());
            grid->SetForeColorSel(palette().highlightedText().color());
        });
        connect(grid, &FlexGrid::LostFocus, this, [this, grid] {
            ClearItemHelp();
            if (!m_readOnly && !m_isPortal) {
                grid->SetBackColorSel(palette().button().color());
                grid->SetForeColorSel(palette().buttonText().color());
            }
        });
        connect(grid, &FlexGrid::AfterRowColChange, this, [grid](int, int, int, int newCol) {
            // Work kinds and addresses are typed with the input method; codes without it.
            InputMethod::SetMode(grid, grid->objectName() == QLatin1String("vfaKojiAddress") && newCol == 0 ? 2 : 1);
        });
    }
    connect(cmdAddKosyu, &QPushButton::clicked, this, &KojiInfoEditor::OnAddKosyu);
    connect(cmdEditKosyu, &QPushButton::clicked, this, &KojiInfoEditor::OnEditKosyu);
    connect(cmdDelKoshu, &QPushButton::clicked, this, &KojiInfoEditor::OnDelKosyu);
    connect(cmdAddAddress, &QPushButton::clicked, this, &KojiInfoEditor::OnAddAddress);
    connect(cmdEditAddress, &QPushButton::clicked, this, &KojiInfoEditor::OnEditAddress);
    connect(cmdDelAddress, &QPushButton::clicked, this, &KojiInfoEditor::OnDelAddress);
    connect(cmdOrder, &QPushButton::clicked, this, &KojiInfoEditor::OnOrder);
    connect(cmdEditRosen, &QPushButton::clicked, this, &KojiInfoEditor::OnEditRosen);
}

QList<CodeRow> KojiInfoEditor::GridRows(FlexGrid* grid) const {
    QList<CodeRow> rows;
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
        rows.append({grid->TextMatrix(row, 0), grid->TextMatrix(row, 1)});
    return rows;
}

void KojiInfoEditor::ShowGridRows(FlexGrid* grid, const QList<CodeRow>& rows) {
    grid->SetRows(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        grid->SetTextMatrix(row, 0, rows[row].code);
        grid->SetTextMatrix(row, 1, rows[row].text);
    }
}

int KojiInfoEditor::AddKosyuRow(const QString& kind, const QString& method) {
    QList<CodeRow> rows = GridRows(vfaKojiKosyu);
    const int row = DvMNINF2::AddKosyuRow(rows, kind, method);
    if (row < 0)
        return row;
    ShowGridRows(vfaKojiKosyu, rows);
    vfaKojiKosyu->Select(row, 0);
    vfaKojiKosyu->ShowCell(row, 0);
    return row;
}

int KojiInfoEditor::AddAddressRow(const QString& code, const QString& address) {
    QList<CodeRow> rows = GridRows(vfaKojiAddress);
    const int row = DvMNINF2::AddAddressRow(rows, code, address);
    ShowGridRows(vfaKojiAddress, rows);
    vfaKojiAddress->Select(row, 0);
    vfaKojiAddress->ShowCell(row, 0);
    return row;
}

bool KojiInfoEditor::CurrentRowOk(FlexGrid* grid, bool edit) {
    const int row = grid->Row();
    if (row >= grid->FixedRows() && row < grid->Rows())
        return true;
    MsgBox::Show(edit ? QStringLiteral("編集したい行を選択してください。")
                      : QStringLiteral("削除したい行を選択してください。"),
                 MsgBox::vbExclamation, QString(), this);
    return false;
}

template <typename Picker>
Picker* KojiInfoEditor::OpenPicker(QPointer<Picker>& picker, const QString& path) {
    if (!picker)
        picker = new Picker(this);
    if (!picker->OpenDatabase(path)) {
        MsgBox::Show(kOpenFailed, MsgBox::vbExclamation, windowTitle(), this);
        return nullptr;
    }
    return picker;
}

void KojiInfoEditor::OnAddKosyu() {
    ShowPendingNotice();
    frmSelectKosyu* picker = OpenPicker(m_kosyuPicker, mdlDv1DB::GetCorinsPath());
    if (!picker)
        return;
    picker->SetSelectKosyu1(QString());
    picker->SetSelectKosyu2(QString());
    picker->exec();
    if (!picker->Selected())
        return;
    const GridIds& ids = m_edition == Edition::Newer ? kNewerIds : kOlderIds;
    AddKosyuRow(GetXMLStringKojiInfo(picker->SelectKosyu1(), ids.kind),
                GetXMLStringKojiInfo(picker->SelectKosyu2(), ids.method));
}

void KojiInfoEditor::OnEditKosyu() {
    ShowPendingNotice();
    if (!CurrentRowOk(vfaKojiKosyu, true))
        return;
    frmSelectKosyu* picker = OpenPicker(m_kosyuPicker, mdlDv1DB::GetCorinsPath());
    if (!picker)
        return;
    const int row = vfaKojiKosyu->Row();
    picker->SetSelectKosyu1(vfaKojiKosyu->TextMatrix(row, 0));
    picker->SetSelectKosyu2(vfaKojiKosyu->TextMatrix(row, 1));
    picker->exec();
    if (!picker->Selected())
        return;
    const GridIds& ids = m_edition == Edition::Newer ? kNewerIds : kOlderIds;
    vfaKojiKosyu->SetTextMatrix(row, 0, GetXMLStringKojiInfo(picker->SelectKosyu1(), ids.kind));
    vfaKojiKosyu->SetTextMatrix(row, 1, GetXMLStringKojiInfo(picker->SelectKosyu2(), ids.method));
}

void KojiInfoEditor::OnDelKosyu() {
    ShowPendingNotice();
    if (!CurrentRowOk(vfaKojiKosyu, false))
        return;
    QList<CodeRow> rows = GridRows(vfaKojiKosyu);
    RemoveGridRow(rows, vfaKojiKosyu->Row(), kKosyuRows);
    vfaKojiKosyu->SetRedraw(false);
    ShowGridRows(vfaKojiKosyu, rows);
    vfaKojiKosyu->SetRedraw(true);
}

void KojiInfoEditor::OnAddAddress() {
    ShowPendingNotice();
    frmSelectAddress* picker = OpenPicker(m_addressPicker, mdlDv1DB::GetAddressPath());
    if (!picker)
        return;
    QString code, name;
    const QList<CodeRow> rows = GridRows(vfaKojiAddress);
    for (qsizetype row = rows.size() - 1; row >= 0; --row)
        if (!rows[row].code.isEmpty() && !rows[row].text.isEmpty()) {
            code = rows[row].code;
            name = rows[row].text;
            break;
        }
    picker->SetSelectCode(code);
    picker->SetSelectName(name);
    picker->exec();
    if (!picker->Selected())
        return;
    const GridIds& ids = m_edition == Edition::Newer ? kNewerIds : kOlderIds;
    const QString address = GetXMLStringKojiInfo(picker->SelectName(), ids.addr);
    const QString chosen = picker->SelectCode();
    if (chosen.size() > 5) {
        // A region of several cities: one row per code, the name on the first.
        const QStringList codes = chosen.split(QLatin1Char(','));
        for (int i = 0; i < codes.size(); ++i)
            AddAddressRow(GetXMLStringKojiInfo(codes[i], ids.addrCode), i == 0 ? address : QString());
    } else {
        AddAddressRow(chosen, address);
    }
}

void KojiInfoEditor::OnEditAddress() {
    ShowPendingNotice();
    if (!CurrentRowOk(vfaKojiAddress, true))
        return;
    frmSelectAddress* picker = OpenPicker(m_addressPicker, mdlDv1DB::GetAddressPath());
    if (!picker)
        return;
    const int row = vfaKojiAddress->Row();
    picker->SetSelectCode(vfaKojiAddress->TextMatrix(row, 0));
    picker->SetSelectName(vfaKojiAddress->TextMatrix(row, 1));
    picker->exec();
    if (!picker->Selected())
        return;
    const GridIds& ids = m_edition == Edition::Newer ? kNewerIds : kOlderIds;
    vfaKojiAddress->SetTextMatrix(row, 0, GetXMLStringKojiInfo(picker->SelectCode(), ids.addrCode));
    vfaKojiAddress->SetTextMatrix(row, 1, GetXMLStringKojiInfo(picker->SelectName(), ids.addr));
}

void KojiInfoEditor::OnDelAddress() {
    ShowPendingNotice();
    if (!CurrentRowOk(vfaKojiAddress, false))
        return;
    QList<CodeRow> rows = GridRows(vfaKojiAddress);
    RemoveGridRow(rows, vfaKojiAddress->Row(), kKojiAddressRows);
    vfaKojiAddress->SetRedraw(false);
    ShowGridRows(vfaKojiAddress, rows);
    vfaKojiAddress->SetRedraw(true);
}

void KojiInfoEditor::GridKeyDown(FlexGrid* grid, int& keyCode, int shift) {
    if (keyCode == vbKeyDelete && shift == 0) {
        if (grid == vfaKojiKosyu)
            OnDelKosyu();
        else
            grid->ClearSelectionText();
        keyCode = 0;
        return;
    }
    if (keyCode >= vbKeyLeft && keyCode <= vbKeyDown)
        return;
    if (IsStartingKey(keyCode, shift))
        grid->EditCell();
}

void KojiInfoEditor::AfterGridEdit(FlexGrid* grid, int row, int col) {
    const GridIds& ids = m_edition == Edition::Newer ? kNewerIds : kOlderIds;
    int item = 0;
    if (grid == vfaKojiKosyu)
        item = col == 0 ? ids.kind : ids.method;
    else if (grid == vfaKojiAddress)
        item = col == 0 ? ids.addrCode : ids.addr;
    else if (grid == vfaKasenCode && col == 1)
        item = 34;
    else if (grid == vfaLRCode && col == 1)
        item = 35;
    if (item == 0)
        return;
    bool changed = false;
    grid->SetTextMatrix(row, col, GetXMLStringKojiInfo(grid->TextMatrix(row, col), item, &changed));
    ArmNotice(changed);
    if (grid == vfaLRCode)
        grid->SetTextMatrix(row, 2, EditorKit::LRCodeName(grid->TextMatrix(row, 1)));
}

void KojiInfoEditor::OnOrder() {
    ShowPendingNotice();
    frmSelectOrder* picker = OpenPicker(m_orderPicker, mdlDv1DB::GetOrderListPath());
    if (!picker)
        return;
    picker->SetSelectOrderN(3, txtOrderS->text());
    picker->SetSelectCode(txtOrderCode->text());
    picker->exec();
    if (!picker->Selected())
        return;
    const GridIds& ids = m_edition == Edition::Newer ? kNewerIds : kOlderIds;
    txtOrderCode->setText(GetXMLStringKojiInfo(picker->SelectCode(), ids.orderCode));
    // The newer editor converts the TECRIS code as the CORINS one; the older keeps it as returned.
    txtOrderCodeGyomu->setText(m_edition == Edition::Newer ? GetXMLStringKojiInfo(picker->SelectCodeGyomu(), 67)
                                                           : picker->SelectCodeGyomu());
    txtOrderL->setText(GetXMLStringKojiInfo(picker->SelectOrderN(1), ids.orderL));
    txtOrderM->setText(GetXMLStringKojiInfo(picker->SelectOrderN(2), ids.orderM));
    txtOrderS->setText(GetXMLStringKojiInfo(picker->SelectOrderN(3), ids.orderS));
    txtOrderName->setText(picker->SelectOrderName());
}

void KojiInfoEditor::OnEditRosen() {
    ShowPendingNotice();
    frmSelectRosen* picker = OpenPicker(m_rosenPicker, mdlDv1DB::GetTecrisPath());
    if (!picker)
        return;
    picker->SetSelectRosenCode(txtKojiRosenCode->text());
    picker->SetSelectRosen(cboKojiRosen->currentText());
    picker->exec();
    if (!picker->Selected())
        return;
    const GridIds& ids = m_edition == Edition::Newer ? kNewerIds : kOlderIds;
    txtKojiRosenCode->setText(picker->SelectRosenCode());
    cboKojiRosen->setEditText(GetXMLStringKojiInfo(picker->SelectRosen(), ids.rosen));
    LeaveInput(cboKojiRosen);
}

// ---- routes ----

void KojiInfoEditor::WireRouteGrids() {
    m_template = RoadRecord();
    vfaKasenCode->SetCols(2);
    vfaLRCode->SetCols(3);
    vfaKasenCode->SetFixedRows(0);
    vfaLRCode->SetFixedRows(0);
    for (FlexGrid* grid : {vfaPlaceSokuten, vfaPlaceKyorihyo}) {
        grid->SetCols(3);
        grid->SetFixedRows(1);
        grid->SetColWidth(1, 1220);
        grid->SetColWidth(2, 1220);
    }
    vfaLRCode->SetColWidth(1, 540);
    vfaLRCode->SetColWidth(2, 540);
    vfaLRCode->SetColComboList(1, kLRList);
    for (FlexGrid* grid : {vfaKasenCode, vfaLRCode, vfaPlaceSokuten, vfaPlaceKyorihyo}) {
        grid->SetFixedCols(1);
        grid->SetColWidth(0, kLabelWidth);
        grid->SetColAlignment(0, 7);
        for (int col = 1; col < grid->Cols(); ++col)
            grid->SetColAlignment(col, 1);
        grid->SetExtendLastCol(true);
        const bool codes = grid == vfaKasenCode || grid == vfaLRCode;
        grid->SetEditable(codes ? FlexGrid::flexEDKbdMouse : FlexGrid::flexEDNone);
        connect(grid, &FlexGrid::KeyDown, this,
                [this, grid](int& keyCode, int shift) { RouteGridKeyDown(grid, keyCode, shift); });
        connect(grid, &FlexGrid::AfterEdit, this, [this, grid](int row, int col) { AfterGridEdit(grid, row, col); });
        connect(grid, &FlexGrid::GotFocus, this, [this, grid] {
            ShowItemHelp(InputOf(grid)->helpNo);
            InputMethod::SetMode(grid, 2);
        });
        connect(grid, &FlexGrid::LostFocus, this, [this, grid] {
            LeaveRouteGrid(grid);
            ClearItemHelp();
        });
        connect(grid, &FlexGrid::DblClick, this, [this, grid, codes] {
            if (grid == vfaLRCode)
                grid->SetCol(1);
            if (codes)
                grid->EditCell();
            else
                OpenStationInput(grid, grid == vfaPlaceKyorihyo ? 1 : 0);
        });
    }
    connect(tabRosenInfo, &TabStrip::Click, this, [this] { SelectRoute(tabRosenInfo->SelectedIndex() - 1); });
    connect(cmdAddRosen, &QPushButton::clicked, this, &KojiInfoEditor::OnAddRosen);
    connect(cmdDelRosen, &QPushButton::clicked, this, &KojiInfoEditor::OnDelRosen);
    const auto rowButtons = [this](QPushButton* add, QPushButton* del, FlexGrid* grid) {
        connect(add, &QPushButton::clicked, this, [this, grid] { AddRouteGridRow(grid); });
        connect(del, &QPushButton::clicked, this, [this, grid] { DelRouteGridRow(grid); });
    };
    rowButtons(cmdAddKasenCode, cmdDelKasenCode, vfaKasenCode);
    rowButtons(cmdAddLRCode, cmdDelLRCode, vfaLRCode);
    rowButtons(cmdAddSokuten, cmdDelSokuten, vfaPlaceSokuten);
    rowButtons(cmdAddKyorihyo, cmdDelKyorihyo, vfaPlaceKyorihyo);
    tabRosenInfo->hide();
    cmdDelRosen->setEnabled(false);
    EnableRosenControls(false);
}

void KojiInfoEditor::RelabelRouteGrid(FlexGrid* grid) {
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
        grid->SetTextMatrix(row, 0, QString::number(row - grid->FixedRows() + 1) + QLatin1Char(' '));
    if (grid->FixedRows() > 0) {
        grid->SetTextMatrix(0, 1, EditorKit::kStartSide);
        grid->SetTextMatrix(0, 2, EditorKit::kEndSide);
        grid->SetCellAlignment(0, 1, 0, 2, 4);
    }
}

void KojiInfoEditor::UpdateRouteDeleteButtons() {
    if (m_currentRoute < 0 || m_currentRoute >= m_routes.size())
        return;
    const RoadRecord& road = m_routes[m_currentRoute];
    cmdDelKasenCode->setEnabled(!(road.KasenCodes.size() == 1 && road.KasenCodes[0].isEmpty()));
    cmdDelLRCode->setEnabled(!(road.LRCodes.size() == 1 && road.LRCodes[0].isEmpty()));
    cmdDelSokuten->setEnabled(road.Sokuten.size() >= 2);
    cmdDelKyorihyo->setEnabled(road.Kyorihyo.size() >= 2);
}

void KojiInfoEditor::ShowRosenInfo(int index) {
    if (index < 0 || index >= m_routes.size())
        return;
    const RoadRecord& road = m_routes[index];
    cboKojiRosen->setEditText(road.Rosen);
    cboDivision->setEditText(road.RoadDivision);
    vfaKasenCode->SetRows(int(road.KasenCodes.size()));
    for (int k = 0; k < road.KasenCodes.size(); ++k)
        vfaKasenCode->SetTextMatrix(k, 1, road.KasenCodes[k]);
    vfaLRCode->SetRows(int(road.LRCodes.size()));
    for (int k = 0; k < road.LRCodes.size(); ++k) {
        vfaLRCode->SetTextMatrix(k, 1, road.LRCodes[k]);
        vfaLRCode->SetTextMatrix(k, 2, EditorKit::LRCodeName(road.LRCodes[k]));
    }
    const auto stations = [](FlexGrid* grid, const QList<StationEntry>& list, int width) {
        grid->SetRows(int(list.size()) + 1);
        for (int k = 0; k < list.size(); ++k) {
            grid->SetTextMatrix(k + 1, 1, EditorKit::StationCellText(list[k].startNo, list[k].startOffset, width));
            grid->SetTextMatrix(k + 1, 2, EditorKit::StationCellText(list[k].endNo, list[k].endOffset, width));
        }
    };
    stations(vfaPlaceSokuten, road.Sokuten, 4);
    stations(vfaPlaceKyorihyo, road.Kyorihyo, 3);
    for (FlexGrid* grid : {vfaKasenCode, vfaLRCode, vfaPlaceSokuten, vfaPlaceKyorihyo})
        RelabelRouteGrid(grid);
    UpdateRouteDeleteButtons();
}

void KojiInfoEditor::SelectRoute(int index) {
    if (index < 0 || index >= m_routes.size())
        return;
    // The control that had the focus stores its value into the route it belonged to first.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused != tabRosenInfo)
        CommitFocused();
    m_currentRoute = index;
    if (tabRosenInfo->SelectedIndex() != index + 1)
        tabRosenInfo->SetSelectedIndex(index + 1);
    ShowRosenInfo(index);
}

void KojiInfoEditor::EnableRosenControls(bool enabled) {
    const QColor back = enabled ? palette().color(QPalette::Base) : palette().color(QPalette::Button);
    for (QComboBox* combo : {cboKojiRosen, cboDivision}) {
        combo->setEnabled(enabled);
        if (!enabled)
            combo->setEditText(QString());
    }
    cmdEditRosen->setEnabled(enabled);
    for (FlexGrid* grid : {vfaKasenCode, vfaLRCode, vfaPlaceSokuten, vfaPlaceKyorihyo}) {
        grid->SetRows(grid->FixedRows() + 1);
        for (int col = 1; col < grid->Cols(); ++col)
            grid->SetTextMatrix(grid->FixedRows(), col, QString());
        RelabelRouteGrid(grid);
        grid->setEnabled(enabled);
        grid->SetBackColor(back);
    }
    for (QPushButton* add : {cmdAddKasenCode, cmdAddLRCode, cmdAddSokuten, cmdAddKyorihyo})
        add->setEnabled(enabled);
    for (QPushButton* del : {cmdDelKasenCode, cmdDelLRCode, cmdDelSokuten, cmdDelKyorihyo})
        del->setEnabled(false);
}

void KojiInfoEditor::AddRoute(const RoadRecord& road) {
    m_routes.append(road);
    const int n = int(m_routes.size());
    tabRosenInfo->Add(n, QString::number(n) + QLatin1Char('k'), QString::number(n));
    tabRosenInfo->show();
    lblSuikeiInfo->hide();
    cmdDelRosen->setEnabled(true);
    if (n == 1)
        EnableRosenControls(true);
}

void KojiInfoEditor::OnAddRosen() {
    AddRoute(m_template);
    EnableRosenControls(true);
    SelectRoute(int(m_routes.size()) - 1);
}

void KojiInfoEditor::OnDelRosen() {
    if (m_currentRoute < 0 || m_currentRoute >= m_routes.size())
        return;
    const QString caption = tabRosenInfo->Caption(m_currentRoute + 1);
    if (MsgBox::Show(
            QStringLiteral("水系-路線情報 「") + caption +
                QStringLiteral("」 番のデータを削除します。\r\n（その情報に含まれる対象水系路線名、現道-旧道区分、"
                               "対象河川コードなどのデータも削除されます）\r\nよろしいですか？"),
            MsgBox::vbYesNo | MsgBox::vbExclamation, QStringLiteral("水系-路線情報の削除"), this) != MsgBox::vbYes)
        return;
    m_routes.removeAt(m_currentRoute);
    tabRosenInfo->Remove(tabRosenInfo->TabCount());
    if (!m_routes.isEmpty()) {
        m_currentRoute = -1;
        SelectRoute(0);
        return;
    }
    m_currentRoute = -1;
    cmdDelRosen->setEnabled(false);
    EnableRosenControls(false);
    tabRosenInfo->hide();
    lblSuikeiInfo->show();
    cmdAddRosen->setFocus();
}

void KojiInfoEditor::LeaveRouteGrid(FlexGrid* grid) {
    const bool routeGrid =
        grid == vfaKasenCode || grid == vfaLRCode || grid == vfaPlaceSokuten || grid == vfaPlaceKyorihyo;
    if (!routeGrid || m_currentRoute < 0 || m_currentRoute >= m_routes.size())
        return;
    if (grid->IsEditing())
        grid->CommitEdit();
    RoadRecord& road = m_routes[m_currentRoute];
    if (grid == vfaKasenCode || grid == vfaLRCode) {
        QStringList& list = grid == vfaKasenCode ? road.KasenCodes : road.LRCodes;
        list.resize(qMax<qsizetype>(grid->Rows(), 1));
        for (int row = 0; row < grid->Rows(); ++row)
            list[row] = grid->TextMatrix(row, 1).trimmed();
        return;
    }
    QList<StationEntry>& list = grid == vfaPlaceSokuten ? road.Sokuten : road.Kyorihyo;
    const int width = grid == vfaPlaceSokuten ? 4 : 3;
    list.resize(qMax(grid->Rows() - 1, 1));
    for (int row = 1; row < grid->Rows(); ++row) {
        StationEntry& entry = list[row - 1];
        EditorKit::ParseStationCell(grid->TextMatrix(row, 1), width, entry.startNo, entry.startOffset);
        EditorKit::ParseStationCell(grid->TextMatrix(row, 2), width, entry.endNo, entry.endOffset);
    }
}

void KojiInfoEditor::AddRouteGridRow(FlexGrid* grid) {
    if (m_currentRoute < 0 || m_currentRoute >= m_routes.size())
        return;
    LeaveRouteGrid(grid);
    RoadRecord& road = m_routes[m_currentRoute];
    grid->SetRows(grid->Rows() + 1);
    const int last = grid->Rows() - 1;
    RelabelRouteGrid(grid);
    if (grid == vfaKasenCode)
        road.KasenCodes.resize(grid->Rows());
    else if (grid == vfaLRCode)
        road.LRCodes.resize(grid->Rows());
    else if (grid == vfaPlaceSokuten)
        road.Sokuten.resize(grid->Rows() - 1);
    else
        road.Kyorihyo.resize(grid->Rows() - 1);
    UpdateRouteDeleteButtons();
    grid->setFocus();
    grid->Select(last, 1);
    grid->ShowCell(last, 1);
    if (grid == vfaKasenCode || grid == vfaLRCode)
        grid->EditCell();
    else
        OpenStationInput(grid, grid == vfaPlaceKyorihyo ? 1 : 0);
}

void KojiInfoEditor::DelRouteGridRow(FlexGrid* grid) {
    if (m_currentRoute < 0 || m_currentRoute >= m_routes.size() || grid->Rows() <= grid->FixedRows())
        return;
    LeaveRouteGrid(grid);
    RoadRecord& road = m_routes[m_currentRoute];
    const int dataRows = grid->Rows() - grid->FixedRows();
    const int index = qBound(0, grid->Row() - grid->FixedRows(), dataRows - 1);
    const auto shrink = [&](auto& list) {
        if (dataRows == 1)
            list[0] = {};
        else
            list.removeAt(index);
    };
    if (grid == vfaKasenCode)
        shrink(road.KasenCodes);
    else if (grid == vfaLRCode)
        shrink(road.LRCodes);
    else if (grid == vfaPlaceSokuten)
        shrink(road.Sokuten);
    else
        shrink(road.Kyorihyo);
    ShowRosenInfo(m_currentRoute);
}

void KojiInfoEditor::RouteGridKeyDown(FlexGrid* grid, int& keyCode, int shift) {
    const bool codes = grid == vfaKasenCode || grid == vfaLRCode;
    if (keyCode == vbKeyDelete && shift == 0 && codes) {
        DelRouteGridRow(grid);
        keyCode = 0;
        return;
    }
    if (codes) {
        if (keyCode >= vbKeyLeft && keyCode <= vbKeyDown)
            return;
        if (grid == vfaLRCode) {
            if (keyCode == vbKeyReturn || keyCode == vbKeySpace || keyCode == vbKeyF2 || IsDigitKey(keyCode)) {
                grid->SetCol(1);
                grid->EditCell();
                if (keyCode == vbKeyReturn || keyCode == vbKeySpace || keyCode == vbKeyF2)
                    keyCode = 0;
            } else if (IsStartingKey(keyCode, shift)) {
                keyCode = 0;
            }
            return;
        }
        if (IsStartingKey(keyCode, shift))
            grid->EditCell();
        return;
    }
    // Stations and distance markers are entered through the popup only.
    if ((keyCode == vbKeyDelete || keyCode == vbKeyBack) && shift == 0) {
        if (m_currentRoute >= 0 && grid->Row() >= 1) {
            QList<StationEntry>& list =
                grid == vfaPlaceSokuten ? m_routes[m_currentRoute].Sokuten : m_routes[m_currentRoute].Kyorihyo;
            const int index = grid->Row() - 1;
            if (index < list.size()) {
                if (grid->Col() == 1)
                    list[index].startNo.clear(), list[index].startOffset.clear();
                else if (grid->Col() == 2)
                    list[index].endNo.clear(), list[index].endOffset.clear();
            }
            grid->ClearSelectionText();
        }
        keyCode = 0;
        return;
    }
    if (keyCode == vbKeyReturn || keyCode == vbKeySpace || IsDigitKey(keyCode) || keyCode == vbKeySubtract) {
        // A digit or minus opening the popup is its first character.
        QString typed;
        if (keyCode >= '0' && keyCode <= '9')
            typed = QChar(keyCode);
        else if (keyCode >= vbKeyNumpad0 && keyCode <= vbKeyNumpad9)
            typed = QChar('0' + keyCode - vbKeyNumpad0);
        else if (keyCode == vbKeySubtract)
            typed = QStringLiteral("-");
        keyCode = 0;
        OpenStationInput(grid, grid == vfaPlaceKyorihyo ? 1 : 0, typed);
        return;
    }
    if ((keyCode == vbKeyRight || keyCode == vbKeyDown) && grid->Col() == 2 && grid->Row() < grid->Rows() - 1) {
        grid->Select(grid->Row() + 1, 1);
        grid->ShowCell(grid->Row(), 1);
        keyCode = 0;
        return;
    }
    if (keyCode >= vbKeyLeft && keyCode <= vbKeyDown)
        return;
    if (IsStartingKey(keyCode, shift))
        keyCode = 0;
}

void KojiInfoEditor::OpenStationInput(FlexGrid* grid, qint16 infoNo, const QString& openingKey) {
    if (m_currentRoute < 0 || !grid->isEnabled())
        return;
    const int col = grid->Col();
    if (!m_stationInput) {
        m_stationInput = new frmInputSokuten(this);
        connect(m_stationInput, &frmInputSokuten::Click, this,
                [this](qint16 tag, const QString& p1, const QString& p2) { TakeStationInput(tag, p1, p2); });
        // The popup lets itself go when it closes: the next use makes a new one.
        connect(m_stationInput, &PopupEditor::Hide, this, [this] { m_stationInput.clear(); });
    }
    m_stationGrid = grid;
    QString text = grid->TextMatrix(grid->Row(), col);
    qsizetype plus = text.indexOf(QLatin1Char('+'));
    if (plus < 0)
        plus = text.indexOf(QChar(0xFF0B));
    const QString number = (plus < 0 ? text : text.left(plus)).trimmed();
    const QString distance = plus < 0 ? QString() : text.mid(plus + 1).trimmed();
    frmInputSokuten& popup = *m_stationInput;
    popup.SetInfoNo(infoNo);
    const int len1 = infoNo == 0 ? 4 : m_kmDigits;
    popup.SetPalam1Len(len1);
    popup.SetPalam2Len(3);
    if (col == 1 || col == 2) {
        const int first = infoNo == 0 ? (col == 1 ? 37 : 39) : (col == 1 ? 42 : 44);
        popup.SetPalam1(GetXMLStringKojiInfo(number.left(len1), first));
        popup.SetPalam2(GetXMLStringKojiInfo(distance.left(3), first + 1));
    }
    popup.SetOpeningKey(openingKey);
    popup.ShowUnderCell(grid->CellScreenRectTwips(grid->Row(), col));
}

void KojiInfoEditor::TakeStationInput(qint16 infoNo, const QString& palam1, const QString& palam2) {
    FlexGrid* grid = infoNo != 0 ? vfaPlaceKyorihyo : vfaPlaceSokuten;
    if (!grid)
        return;
    QString text;
    if (!palam1.isEmpty() || !palam2.isEmpty()) {
        if (m_stationInput) {
            const int len1 = m_stationInput->Palam1Len(), len2 = m_stationInput->Palam2Len();
            text = (QString(len1, QLatin1Char('0')) + palam1).right(len1) + QLatin1Char('+') +
                   (QString(len2, QLatin1Char('0')) + palam2).right(len2);
        } else {
            text = palam1 + QLatin1Char('+') + palam2;
        }
    }
    const int row = grid->Row();
    grid->SetTextMatrix(row, grid->Col(), text);
    // The Right arrow after a value: the end cell after a start cell, the next row after an end cell.
    if (grid->Col() == 1)
        grid->Select(row, 2);
    else if (row < grid->Rows() - 1)
        grid->Select(row + 1, 1);
    grid->setFocus();
    LeaveRouteGrid(grid);
}

void RegisterKojiEditors() {
    EditorForms::Register(QStringLiteral("frmKojiInfoC2"), [](QWidget* owner) { return new frmKojiInfoC2(owner); });
    EditorForms::Register(QStringLiteral("frmKojiInfoC"), [](QWidget* owner) { return new frmKojiInfoC(owner); });
}

}  // namespace DvMNINF2
