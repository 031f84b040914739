#include "manageinfo/records/WorkImport.h"

#include "manageinfo/records/KojiRecord.h"

#include "common/PointerHourglass.h"
#include "common/basErrTrap.h"
#include "manageinfo/entry/mdlDv1DB.h"
#include "manageinfo/import/ChooseFile.h"
#include "manageinfo/import/CodeLookup.h"
#include "manageinfo/import/ConfirmRowsDialog.h"
#include "manageinfo/import/CorinsFile.h"
#include "manageinfo/import/TecrisFile.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"

#include <QDate>

namespace DvMNINF2 {

namespace {

// Rows of the confirmation.
enum TecrisRow : int {
    trEntryNo = 0,
    trCode = 1,
    trName = 2,
    trBegin = 3,
    trEnd = 4,
    trRegion = 5,
    trRoute1 = 6,
    trRoute2 = 7,
    trOrderCode = 8,
    trOrderName = 9,
    trWorkContent = 10,
    trField1 = 11,
    trKeyword1 = 14,
    trSummary = 19,
    trVersion = 20,
};

void SetDate(QDate& target, const QString& text) {
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
    if (date.isValid())
        target = date;
}

}  // namespace

const QList<EditorKit::ItemRule>& GyomuInfo2Rules() {
    static const QList<EditorKit::ItemRule> rules = {
        {11, 3, 11}, {12, 3, 30},  {13, 6, 254}, {14, 3, 5},   {15, 6, 254}, {16, 3, 10}, {17, 3, 10}, {18, 1, 2},
        {20, 3, 5},  {21, 6, 254}, {22, 1, 1},   {23, 1, 10},  {24, 1, 2},   {26, 3, 4},  {28, 3, 4},  {27, 3, 3},
        {29, 3, 3},  {31, 3, 3},   {32, 3, 3},   {33, 3, 3},   {34, 3, 3},   {36, 3, 4},  {40, 3, 4},  {44, 3, 4},
        {48, 3, 4},  {37, 3, 2},   {38, 3, 2},   {41, 3, 2},   {42, 3, 2},   {45, 3, 2},  {46, 3, 2},  {49, 3, 2},
        {50, 3, 2},  {52, 6, 254}, {53, 3, 8},   {54, 6, 254}, {55, 6, 32},  {56, 3, 64}, {57, 3, 10}, {58, 6, 254},
        {59, 1, 1},  {60, 3, 7},   {61, 6, 20},  {62, 6, 600}, {63, 6, 254},
    };
    return rules;
}

QString GetXMLStringGyomuInfo(const QString& text, int itemId, bool* changed) {
    return EditorKit::ConvertByRules(GyomuInfo2Rules(), text, itemId, changed);
}

int AddAddressRow(WorkRecord& record, const QString& code, const QString& address) {
    return AddAddressRow(record.addresses, code, address);
}

namespace {

int AddUnique(QStringList& grid, const QString& value) {
    if (grid.contains(value))
        return -1;
    const qsizetype empty = grid.indexOf(QString());
    if (empty >= 0) {
        grid[empty] = value;
        return int(empty);
    }
    grid.append(value);
    return int(grid.size()) - 1;
}

}  // namespace

int AddBunyaCode(WorkRecord& record, const QString& code) { return AddUnique(record.bunyaCodes, code); }

int AddKeyword(WorkRecord& record, const QString& keyword) { return AddUnique(record.keywords, keyword); }

int AddRoad(WorkRecord& record, const QString& code, const QString& name) {
    RoadRecord road;
    road.RosenCode = code;
    road.Rosen = name;
    record.roads.append(road);
    return int(record.roads.size()) - 1;
}

void FillTecrisRows(frmTecris& dialog, const TecrisKarte& k, const QString& systemVersion) {
    dialog.SetData(trEntryNo, k.Ji_entryno);
    dialog.SetData(trCode, k.Ji_code);
    dialog.SetData(trName, k.Ji_name);
    dialog.SetData(trBegin, k.Ji_koki_s);
    dialog.SetData(trEnd, k.Ji_koki_e);
    dialog.SetData(trRegion, k.Ji_chiiki_name);
    dialog.SetData(trRoute1, k.Ji_rosenname1);
    dialog.SetData(trRoute2, k.Ji_rosenname2);
    dialog.SetData(trOrderCode, k.Ji_hacode);
    dialog.SetData(trOrderName, k.Ji_haname);
    dialog.SetData(trWorkContent,
                   CodeLookup::FirstText(mdlDv1DB::GetTecrisDatabase(),
                                         QStringLiteral("SELECT * FROM tGyomuNaiyo WHERE id = ? ORDER BY viewno"),
                                         {k.Ji_gyomunaiyo}, QStringLiteral("Name")));
    const QString* fields[] = {&k.Ji_gyomubunya1, &k.Ji_gyomubunya2, &k.Ji_gyomubunya3};
    for (int i = 0; i < 3; ++i)
        dialog.SetData(trField1 + i, *fields[i]);
    const QString* keywords[] = {&k.Ji_gyomukeyword1, &k.Ji_gyomukeyword2, &k.Ji_gyomukeyword3, &k.Ji_gyomukeyword4,
                                 &k.Ji_gyomukeyword5};
    for (int i = 0; i < 5; ++i)
        dialog.SetData(trKeyword1 + i, *keywords[i]);
    dialog.SetData(trSummary, k.Ji_gyomugaiyo);
    dialog.SetData(trVersion, systemVersion);
}

void TakeTecrisRows(const frmTecris& dialog, const TecrisKarte& k, WorkRecord& r, const QStringList& naiyoNames) {
    const auto ticked = [&dialog](int row) { return dialog.Check(row) == 1; };
    const auto text = [&dialog](int row, int item) { return GetXMLStringGyomuInfo(dialog.Data(row), item); };
    if (ticked(trEntryNo))
        r.GyomuNo = text(trEntryNo, 11);
    if (ticked(trCode))
        r.GyomuCode = text(trCode, 12);
    if (ticked(trName))
        r.GyomuName = text(trName, 13);
    if (ticked(trBegin))
        SetDate(r.GyomuBegin, dialog.Data(trBegin));
    if (ticked(trEnd))
        SetDate(r.GyomuEnd, dialog.Data(trEnd));
    if (ticked(trRegion) && !dialog.Data(trRegion).isEmpty())
        AddAddressRow(r, GetXMLStringGyomuInfo(k.Ji_chiiki_code, 20), text(trRegion, 21));
    if (ticked(trRoute1))
        AddRoad(r, GetXMLStringGyomuInfo(k.Ji_rosencode1, 20), text(trRoute1, 21));
    if (ticked(trRoute2))
        AddRoad(r, GetXMLStringGyomuInfo(k.Ji_rosencode2, 20), text(trRoute2, 21));
    if (ticked(trOrderCode))
        r.OrderCode = text(trOrderCode, 53);
    if (ticked(trOrderName))
        r.OrderName = text(trOrderName, 54);
    if (ticked(trWorkContent)) {
        const qsizetype position = naiyoNames.indexOf(text(trWorkContent, 62));
        if (position >= 0)
            r.GyomuNaiyo = int(position);
    }
    for (int row = trField1; row < trField1 + 3; ++row)
        if (ticked(row) && !dialog.Data(row).isEmpty())
            AddBunyaCode(r, text(row, 12));
    for (int row = trKeyword1; row < trKeyword1 + 5; ++row)
        if (ticked(row) && !dialog.Data(row).isEmpty())
            AddKeyword(r, text(row, 61));
    if (ticked(trSummary))
        r.GyomuGaiyo = text(trSummary, 62);
    if (ticked(trVersion))
        r.TecrisVersion = dialog.Data(trVersion);
}

void FillCorinsRows(frmTecris& dialog, const CorinsKarte& k) {
    for (int row = 0; row <= trVersion; ++row)
        dialog.SetData(row, QString());
    dialog.SetData(trName, k.Ji_name);
    dialog.SetData(trBegin, k.Ji_koki_s);
    dialog.SetData(trEnd, k.Ji_koki_e);
    dialog.SetData(trRegion, k.Ji_basho_name_s);
    dialog.SetData(trRoute1, k.Ji_rosen);
    dialog.SetData(trOrderCode, k.Ji_hacode);
}

void TakeCorinsRows(const frmTecris& dialog, const CorinsKarte& k, WorkRecord& r) {
    const auto ticked = [&dialog](int row) { return dialog.Check(row) == 1; };
    if (ticked(trName))
        r.GyomuName = GetXMLStringGyomuInfo(dialog.Data(trName), 13);
    if (ticked(trBegin))
        SetDate(r.GyomuBegin, dialog.Data(trBegin));
    if (ticked(trEnd))
        SetDate(r.GyomuEnd, dialog.Data(trEnd));
    if (ticked(trRegion) && !dialog.Data(trRegion).isEmpty())
        AddAddressRow(r, GetXMLStringGyomuInfo(k.Ji_basho_code_s, 20),
                      GetXMLStringGyomuInfo(dialog.Data(trRegion), 21));
    if (ticked(trRoute1))
        AddRoad(r, QString(), GetXMLStringGyomuInfo(dialog.Data(trRoute1), 21));
    if (ticked(trOrderCode))
        r.OrderCode = GetXMLStringGyomuInfo(dialog.Data(trOrderCode), 53);
}

bool ImportTecrisFile(QWidget* owner, WorkRecord& record, const QStringList& naiyoNames) {
    const QString path = ChooseRegistrationFile(owner, kTecrisFilter, QStringLiteral("FD"));
    if (path.isEmpty())
        return false;
    TecrisFile reader;
    bool read = false;
    {
        PointerHourglass hourglass;
        read = reader.ReadFile(path);
    }
    if (!read || reader.Kartes().Count() == 0) {
        MsgBox::Show(QStringLiteral("TECRIS ファイルからデータの読み込みに失敗しました。\r\n"
                                    "（読み込みができるファイル名はKEIYAKU,HENKO,KANRYOの3種類です。\r\n"
                                    "TECRIS.FDファイルは読込めません。）"),
                     MsgBox::vbExclamation, QStringLiteral("TECRIS データ読み込み"));
        return false;
    }
    const TecrisKarte& karte = *reader.Kartes().Item(1);
    frmTecris dialog(owner);
    FillTecrisRows(dialog, karte, reader.SystemVersion());
    const bool taken = dialog.Confirm(owner);
    if (taken)
        TakeTecrisRows(dialog, karte, record, naiyoNames);
    basErrTrap::ShowErrorMessage();
    return taken;
}

bool ImportCorinsFile(QWidget* owner, WorkRecord& record) {
    const QString path = ChooseRegistrationFile(owner, kCorinsFilter, QStringLiteral("CFD"));
    if (path.isEmpty())
        return false;
    CorinsFile reader;
    bool read = false;
    {
        PointerHourglass hourglass;
        read = reader.ReadFile(path);
    }
    if (!read || reader.Kartes().Count() == 0) {
        MsgBox::Show(QStringLiteral("CORINS ファイルからデータの読み込みに失敗しました。"), MsgBox::vbExclamation,
                     QStringLiteral("CORINS データ読み込み"));
        return false;
    }
    const CorinsKarte& karte = *reader.Kartes().Item(1);
    frmTecris dialog(owner);
    FillCorinsRows(dialog, karte);
    const bool taken = dialog.Confirm(owner);
    if (taken)
        TakeCorinsRows(dialog, karte, record);
    basErrTrap::ShowErrorMessage();
    return taken;
}

}  // namespace DvMNINF2
