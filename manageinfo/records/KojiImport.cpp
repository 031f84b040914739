#include "manageinfo/records/KojiImport.h"

#include "common/basErrTrap.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/import/ChooseFile.h"
#include "manageinfo/import/CodeLookup.h"
#include "manageinfo/import/ConfirmRowsDialog.h"
#include "manageinfo/import/CorinsFile.h"
#include "manageinfo/import/TecrisFile.h"

#include <QLabel>

namespace DvMNINF2 {

namespace {

using Edition = KojiRecord::Edition;

// The item ids each confirmation row is converted by, per editor.
struct CopyIds {
    int rosen, name, bunya, gyoshu, kosyu, koho, addrCode, addr, orderCode, orderL, orderM, orderS, compName, version;
};
const CopyIds kOlderCopyIds{22, 23, 24, 25, 26, 27, 28, 29, 61, 58, 59, 60, 62, -1};
const CopyIds kNewerCopyIds{32, 19, 21, 22, 23, 24, 25, 26, 67, 64, 65, 66, 68, 20};

// The work-kind text of a CORINS work code: the method (tKoho) with its work kind (tKoshu) before it;
// "" when no method is listed.
QString WorkKindText(dao::Database corins, const QString& code) {
    const QString method = CodeLookup::FirstText(corins, QStringLiteral("SELECT * FROM tKoho WHERE code2 = ?"), {code},
                                                 QStringLiteral("Koshu2"));
    if (method.isEmpty())
        return QString();
    const QString code1 = CodeLookup::FirstText(corins, QStringLiteral("SELECT * FROM tKoho WHERE code2 = ?"), {code},
                                                QStringLiteral("code1"));
    const QString kind = CodeLookup::FirstText(corins, QStringLiteral("SELECT * FROM tKoshu WHERE code1 = ?"), {code1},
                                               QStringLiteral("Koshu1"));
    return kind.isEmpty() ? method : kind + QLatin1Char(' ') + method;
}

// A value split at its first blank; false when it has none.
bool SplitAtBlank(const QString& value, QString& first, QString& rest) {
    const qsizetype blank = value.indexOf(QLatin1Char(' '));
    if (value.isEmpty() || blank < 0)
        return false;
    first = value.left(blank);
    rest = value.mid(blank + 1);
    return true;
}

}  // namespace

QList<EditorKit::ItemRule> KojiInfoRules(Edition edition, int kmDigits) {
    if (edition == Edition::Newer) {
        return {{17, 1, 4},        {18, 3, 127}, {19, 6, 254}, {20, 1, 12},  {21, 6, 32},       {22, 6, 32},
                {23, 6, 254},      {24, 6, 254}, {25, 1, 5},   {26, 6, 254}, {27, 3, 10},       {28, 3, 10},
                {29, 6, 254},      {30, 1, 2},   {32, 6, 254}, {33, 1, 1},   {34, 1, 10},       {35, 1, 2},
                {37, 1, 4},        {38, 1, 3},   {39, 1, 4},   {40, 1, 3},   {42, 1, kmDigits}, {43, 1, 3},
                {44, 1, kmDigits}, {45, 1, 3},   {47, 1, 4},   {48, 1, 2},   {49, 1, 2},        {51, 1, 4},
                {52, 1, 2},        {53, 1, 2},   {55, 1, 4},   {56, 1, 2},   {57, 1, 2},        {59, 1, 4},
                {60, 1, 2},        {61, 1, 2},   {63, 6, 254}, {64, 6, 32},  {65, 6, 64},       {66, 6, 60},
                {67, 1, 8},        {68, 6, 254}, {69, 1, 127}, {70, 6, 254}};
    }
    return {{20, 1, 4},   {21, 3, 127}, {22, 6, 128}, {23, 6, 254},      {24, 6, 32},  {25, 6, 32},       {26, 6, 128},
            {27, 6, 128}, {28, 3, 5},   {29, 6, 128}, {30, 3, 10},       {31, 3, 10},  {32, 6, 254},      {33, 3, 4},
            {34, 3, 3},   {35, 3, 4},   {36, 3, 3},   {37, 3, kmDigits}, {38, 3, 3},   {39, 3, kmDigits}, {40, 3, 3},
            {41, 3, 3},   {42, 3, 2},   {43, 3, 2},   {45, 3, 3},        {46, 3, 2},   {47, 3, 2},        {49, 3, 3},
            {50, 3, 2},   {51, 3, 2},   {53, 3, 3},   {54, 3, 2},        {55, 3, 2},   {57, 6, 128},      {58, 6, 32},
            {59, 6, 64},  {60, 6, 32},  {61, 3, 8},   {62, 6, 254},      {63, 3, 127}, {64, 6, 254}};
}

QString GetXMLStringKojiInfo(Edition edition, int kmDigits, const QString& text, int itemId, bool* changed) {
    return EditorKit::ConvertByRules(KojiInfoRules(edition, kmDigits), text, itemId, changed);
}

void FillCorinsRows(frmCorinsC& dialog, const CorinsKarte& k, const QString& systemVersion, Edition edition) {
    dialog.SetData(kcRosen, k.Ji_rosen);
    dialog.SetData(kcName, k.Ji_name);
    // Bound look-ups: a code nobody lists leaves its row without a value.
    if (dao::Database corins = mdlDv1DB::GetCorinsCodeList()) {
        const auto name = [&](const char* table, const QString& code) {
            return CodeLookup::FirstText(
                corins, QStringLiteral("SELECT * FROM %1 WHERE id = ? ORDER BY viewno").arg(QLatin1String(table)),
                {code}, QStringLiteral("Name"));
        };
        const QString bunya = name("tBunya", k.Ji_kojibunya), gyoshu = name("tGyoshu", k.Ji_kojiGyousyu);
        if (!bunya.isEmpty())
            dialog.SetData(kcBunya, bunya);
        if (!gyoshu.isEmpty())
            dialog.SetData(kcGyoshu, gyoshu);
        const QString* codes[] = {&k.Ji_kojino1, &k.Ji_kojino2, &k.Ji_kojino3, &k.Ji_kojino4, &k.Ji_kojino5};
        for (int i = 0; i < 5; ++i) {
            const QString text = WorkKindText(corins, *codes[i]);
            if (!text.isEmpty())
                dialog.SetData(kcKosyu1 + i, text);
        }
    }
    dialog.SetData(kcPlaceStart, k.Ji_basho_code_s + QLatin1Char(' ') + k.Ji_basho_name_s);
    dialog.SetData(kcPlaceEnd, k.Ji_basho_code_e + QLatin1Char(' ') + k.Ji_basho_name_e);
    dialog.SetData(kcBegin, k.Ji_koki_s);
    dialog.SetData(kcEnd, k.Ji_koki_e);
    dialog.SetData(kcPlace, k.Ji_basho_name);
    dialog.SetData(kcOrderCode, k.Ji_hacode);
    dialog.SetData(kcOrderL, k.Ji_haorder2);
    dialog.SetData(kcOrderM, k.Ji_haorder3);
    dialog.SetData(kcOrderS, k.Ji_haorder4);
    dialog.SetData(kcCompName, k.Ji_gy_name);
    dialog.SetData(kcVersion, edition == Edition::Newer ? systemVersion : QString());
}

void FillTecrisRows(frmCorinsC& dialog, const TecrisKarte& k) {
    for (int row = 0; row <= kcVersion; ++row)
        dialog.SetData(row, QString());
    QStringList routes;
    for (const QString* name : {&k.Ji_rosenname1, &k.Ji_rosenname2})
        if (!name->isEmpty())
            routes << *name;
    dialog.SetData(kcRosen, routes.join(QLatin1Char(',')));
    dialog.SetData(kcName, k.Ji_name);
    dialog.SetData(kcPlaceStart, k.Ji_chiiki_code + QLatin1Char(' ') + k.Ji_chiiki_name);
    dialog.SetData(kcBegin, k.Ji_koki_s);
    dialog.SetData(kcEnd, k.Ji_koki_e);
    dialog.SetData(kcOrderCode, k.Ji_hacode);
    dialog.SetData(kcOrderL, k.Ji_haorder2);
    dialog.SetData(kcOrderM, k.Ji_haorder3);
    dialog.SetData(kcOrderS, k.Ji_haorder4);
}

int TakeConfirmedRows(const frmCorinsC& dialog, KojiRecord& r) {
    const bool newer = r.edition == Edition::Newer;
    const CopyIds& ids = newer ? kNewerCopyIds : kOlderCopyIds;
    const auto ticked = [&dialog](int row) { return dialog.Check(row) == 1; };
    const auto convert = [&r](const QString& text, int item) {
        return GetXMLStringKojiInfo(r.edition, r.kmDigits, text, item);
    };
    const auto text = [&](int row, int item) { return convert(dialog.Data(row), item); };
    int routeAdded = -1;
    if (ticked(kcRosen)) {
        if (newer) {
            RoadRecord road;
            road.Rosen = text(kcRosen, ids.rosen);
            r.roads.append(road);
            routeAdded = int(r.roads.size()) - 1;
        } else {
            r.KojiRosen = text(kcRosen, ids.rosen);
        }
    }
    if (ticked(kcName))
        r.KojiName = text(kcName, ids.name);
    if (ticked(kcBunya))
        r.KojiBunya = text(kcBunya, ids.bunya);
    if (ticked(kcGyoshu))
        r.KojiGyoshu = text(kcGyoshu, ids.gyoshu);
    QString first, rest;
    for (int row = kcKosyu1; row <= kcKosyu5; ++row)
        if (ticked(row) && SplitAtBlank(dialog.Data(row), first, rest))
            AddKosyuRow(r.kosyu, convert(first, ids.kosyu), convert(rest, ids.koho));
    for (int row : {int(kcPlaceStart), int(kcPlaceEnd)})
        if (ticked(row) && SplitAtBlank(dialog.Data(row), first, rest))
            AddAddressRow(r.addresses, convert(first, ids.addrCode), convert(rest, ids.addr));
    if (ticked(kcBegin))
        dialog.TakeDate(kcBegin, r.KojiBegin);
    if (ticked(kcEnd))
        dialog.TakeDate(kcEnd, r.KojiEnd);
    if (ticked(kcOrderCode))
        r.OrderCode = text(kcOrderCode, ids.orderCode);
    if (ticked(kcOrderL))
        r.OrderName1 = text(kcOrderL, ids.orderL);
    if (ticked(kcOrderM))
        r.OrderName2 = text(kcOrderM, ids.orderM);
    if (ticked(kcOrderS))
        r.OrderName3 = text(kcOrderS, ids.orderS);
    if (ticked(kcCompName))
        r.CompName = text(kcCompName, ids.compName);
    if (newer && ticked(kcVersion))
        r.CorinsVersion = text(kcVersion, ids.version);
    return routeAdded;
}

namespace {

// Shows the confirmation over owner and takes the ticked rows.
bool Confirm(QWidget* owner, frmCorinsC& dialog, KojiRecord& record, int* routeAdded) {
    const bool taken = dialog.Confirm(owner);
    const int added = taken ? TakeConfirmedRows(dialog, record) : -1;
    if (routeAdded)
        *routeAdded = added;
    basErrTrap::ShowErrorMessage();
    return taken;
}

}  // namespace

bool ImportCorinsFile(QWidget* owner, KojiRecord& record, int* routeAdded) {
    if (routeAdded)
        *routeAdded = -1;
    CorinsFile reader;
    if (!ChooseAndReadRegistrationFile(owner, kCorinsFilter, QStringLiteral("CFD"), ReadInto(reader),
                                       kCorinsReadFailure, kCorinsReadCaption))
        return false;
    frmCorinsC dialog(owner);
    dialog.SetSystemName(reader.SystemName());
    dialog.SetSystemVersion(reader.SystemVersion());
    FillCorinsRows(dialog, *reader.Kartes().Item(1), reader.SystemVersion(), record.edition);
    return Confirm(owner, dialog, record, routeAdded);
}

bool ImportTecrisFile(QWidget* owner, KojiRecord& record, int* routeAdded) {
    if (routeAdded)
        *routeAdded = -1;
    TecrisFile reader;
    if (!ChooseAndReadRegistrationFile(
            owner, kTecrisFilter, QStringLiteral("FD"), ReadInto(reader),
            QStringLiteral("TECRIS ファイルからデータの読み込みに失敗しました。\r\n"
                           "(読み込みができるファイル名はKEIYAKU,HENKO,KANRYOの3種類です。\r\n"
                           "TECRIS.FDファイルは読込めません。)"),
            kTecrisReadCaption))
        return false;
    frmCorinsC dialog(owner);
    dialog.lblSystemNameLabel->clear();
    dialog.lblSystemVersionLabel->clear();
    FillTecrisRows(dialog, *reader.Kartes().Item(1));
    return Confirm(owner, dialog, record, routeAdded);
}

}  // namespace DvMNINF2
