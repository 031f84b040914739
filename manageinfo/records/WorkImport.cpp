/*
 * Imports a TECRIS or CORINS registration file into a work record. Each import reads the chosen
 * file, lays its first entry out in the rows of a confirmation dialog, and copies the ticked rows
 * into the record once the user confirms. Both file kinds share one dialog and one row numbering,
 * so the functions that fill and take rows must agree on TecrisRow. Text is converted on the way
 * by the item rules of the record's edition, and list values go through the Add functions, which
 * decide between an empty slot, a new row and refusal.
 */
#include "manageinfo/records/WorkImport.h"

#include "manageinfo/records/KojiRecord.h"

#include "common/basErrTrap.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/import/ChooseFile.h"
#include "manageinfo/import/CodeLookup.h"
#include "manageinfo/import/ConfirmRowsDialog.h"
#include "manageinfo/import/CorinsFile.h"
#include "manageinfo/import/TecrisFile.h"
#include "platform/base/ErrObject.h"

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
    // First of three consecutive rows, 11 to 13, reached as trField1 + i; the gap before the next
    // value must stay.
    trKeyword1 = 14,
    // First of five consecutive rows, 14 to 18, which end just before trSummary.
    trSummary = 19,
    // FillCorinsRows uses this as the last row when it blanks the dialog, so it must remain the
    // highest value.
    trVersion = 20,
};

}  // namespace

// The newer editor's rules, built on the first call and shared afterwards. The item ids that
// ItemsOf lists for the newer edition are looked up in this table.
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

// The older editor's rules. Its ids overlap those of GyomuInfo2Rules but stand for other inputs:
// 20 is the route name here and the address code there.
const QList<EditorKit::ItemRule>& GyomuInfoRules() {
    static const QList<EditorKit::ItemRule> rules = {
        {14, 3, 10}, {15, 1, 30},  {16, 15, 90}, {17, 3, 5},   {18, 15, 128}, {19, 3, 5},   {20, 15, 40},
        {21, 3, 10}, {22, 3, 10},  {23, 3, 4},   {25, 3, 4},   {24, 3, 3},    {26, 3, 3},   {27, 3, 3},
        {28, 3, 3},  {29, 3, 3},   {30, 3, 3},   {31, 3, 3},   {35, 3, 3},    {39, 3, 3},   {43, 3, 3},
        {32, 3, 2},  {33, 3, 2},   {36, 3, 2},   {37, 3, 2},   {40, 3, 2},    {41, 3, 2},   {44, 3, 2},
        {45, 3, 2},  {47, 6, 128}, {48, 3, 8},   {49, 6, 60},  {50, 6, 32},   {51, 3, 64},  {52, 3, 8},
        {53, 6, 60}, {54, 1, 1},   {55, 1, 7},   {56, 15, 20}, {57, 6, 600},  {58, 6, 254},
    };
    return rules;
}

QString GetXMLStringGyomuInfo(const QString& text, int itemId, WorkRecord::Edition edition, bool* changed) {
    // The table and itemId must belong to the same edition; an id taken from the other one would
    // apply the rule of a different input.
    return EditorKit::ConvertByRules(edition == WorkRecord::Edition::Newer ? GyomuInfo2Rules() : GyomuInfoRules(), text,
                                     itemId, changed);
}

int AddAddressRow(WorkRecord& record, const QString& code, const QString& address) {
    // The list as first argument selects the overload declared in KojiRecord.h, so work and
    // construction records place address rows by the same rule.
    return AddAddressRow(record.addresses, code, address);
}

namespace {

// Puts value into the first empty slot, or at the end when the grid may grow, and returns its
// index. The result -1 covers two cases, a value already present and a full grid of fixed size.
// With "A", "", "" a new "B" goes to index 1, while a second "A" gives -1.
int AddUnique(QStringList& grid, const QString& value, bool grows) {
    if (grid.contains(value))
        return -1;
    // A null QString compares equal to an empty one, so this finds slots of either kind.
    const qsizetype empty = grid.indexOf(QString());
    if (empty >= 0) {
        grid[empty] = value;
        return int(empty);
    }
    if (!grows)
        return -1;
    grid.append(value);
    return int(grid.size()) - 1;
}

}  // namespace

// Only the newer edition extends its field and keyword lists; the older one keeps its number of
// slots, and a value that finds none empty is dropped.
bool Grows(const WorkRecord& record) { return record.edition == WorkRecord::Edition::Newer; }

int AddBunyaCode(WorkRecord& record, const QString& code) { return AddUnique(record.bunyaCodes, code, Grows(record)); }

int AddKeyword(WorkRecord& record, const QString& keyword) {
    return AddUnique(record.keywords, keyword, Grows(record));
}

int AddRosenRow(WorkRecord& record, const QString& code, const QString& name) {
    // Code and name are compared together, so the same code under another name still gets its own
    // row.
    if (record.routes.contains(CodeRow{code, name}))
        return -1;
    for (qsizetype row = 0; row < record.routes.size(); ++row)
        if (record.routes[row].code.isEmpty() && record.routes[row].text.isEmpty()) {
            record.routes[row] = {code, name};
            return int(row);
        }
    // Route rows grow in either edition, unlike the field codes and keywords.
    record.routes.append({code, name});
    return int(record.routes.size()) - 1;
}

int AddRoad(WorkRecord& record, const QString& code, const QString& name) {
    // Only code and name come from the caller; the other members keep what a new RoadRecord starts
    // with. Existing routes are not compared, so adding the same route twice gives two entries.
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
    // The file holds a code for the work content, so its name is looked up in the TECRIS database
    // for display. TakeTecrisRows later matches that name, not the code, against the editor's
    // choices.
    dialog.SetData(trWorkContent,
                   CodeLookup::FirstText(mdlDv1DB::GetTecrisDatabase(),
                                         QStringLiteral("SELECT * FROM tGyomuNaiyo WHERE id = ? ORDER BY viewno"),
                                         {k.Ji_gyomunaiyo}, QStringLiteral("Name")));
    // The numbered members are gathered in an array so that a loop can put them on consecutive
    // rows.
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

namespace {

// The item ids an import converts by, per edition. The older editor's address takes its own address
// items (17, 18), not the route items its registration-file rows once borrowed.
struct ImportItems {
    // The initializers in ItemsOf fill these by position, so a member added or moved here needs
    // the same change in both lists there.
    int entryNo, code, name, addrCode, addr, routeCode, routeName, orderCode, orderName, naiyo, bunya, keyword, gaiyo;
};
const ImportItems& ItemsOf(const WorkRecord& r) {
    // Some inputs share a rule: in the newer edition address and route both convert by 20 and 21,
    // and the work content by the summary's 62.
    static const ImportItems newer{11, 12, 13, 20, 21, 20, 21, 53, 54, 62, 12, 61, 62};
    static const ImportItems older{14, 15, 16, 17, 18, 19, 20, 48, 49, 57, 15, 56, 57};
    return r.edition == WorkRecord::Edition::Newer ? newer : older;
}

// A route of the file: a new route of the newer editor, a row of the older one's grid.
void AddFileRoute(WorkRecord& r, const QString& code, const QString& name) {
    // The newer edition gets a route on each call, even for a repeated name. The older one skips a
    // nameless route, and AddRosenRow ignores a pair it already has.
    if (r.edition == WorkRecord::Edition::Newer)
        AddRoad(r, code, name);
    else if (!name.isEmpty())
        AddRosenRow(r, code, name);
}

}  // namespace

// Copies ticked rows only; an unticked row leaves its part of the record as it was. Single values
// are overwritten, whereas address, routes, field codes and keywords are added to what the record
// holds.
void TakeTecrisRows(const frmTecris& dialog, const TecrisKarte& k, WorkRecord& r, const QStringList& naiyoNames) {
    const ImportItems& ids = ItemsOf(r);
    const auto convert = [&r](const QString& text, int item) { return GetXMLStringGyomuInfo(text, item, r.edition); };
    const auto ticked = [&dialog](int row) { return dialog.Check(row) == 1; };
    const auto text = [&](int row, int item) { return convert(dialog.Data(row), item); };
    if (ticked(trEntryNo))
        r.GyomuNo = text(trEntryNo, ids.entryNo);
    if (ticked(trCode))
        r.GyomuCode = text(trCode, ids.code);
    if (ticked(trName))
        r.GyomuName = text(trName, ids.name);
    if (ticked(trBegin))
        dialog.TakeDate(trBegin, r.GyomuBegin);
    if (ticked(trEnd))
        dialog.TakeDate(trEnd, r.GyomuEnd);
    // The dialog row carries just the region's name, so its code is taken from the file's entry.
    // The routes below are paired with their codes in the same way.
    if (ticked(trRegion) && !dialog.Data(trRegion).isEmpty())
        AddAddressRow(r, convert(k.Ji_chiiki_code, ids.addrCode), text(trRegion, ids.addr));
    if (ticked(trRoute1))
        AddFileRoute(r, convert(k.Ji_rosencode1, ids.routeCode), text(trRoute1, ids.routeName));
    if (ticked(trRoute2))
        AddFileRoute(r, convert(k.Ji_rosencode2, ids.routeCode), text(trRoute2, ids.routeName));
    if (ticked(trOrderCode))
        r.OrderCode = text(trOrderCode, ids.orderCode);
    if (ticked(trOrderName))
        r.OrderName = text(trOrderName, ids.orderName);
    if (ticked(trWorkContent)) {
        // The record stores the position within naiyoNames, so the list must have the order of the
        // editor's choices. A name not in it gives -1 and the stored choice stays.
        const qsizetype position = naiyoNames.indexOf(text(trWorkContent, ids.naiyo));
        if (position >= 0)
            r.GyomuNaiyo = int(position);
    }
    // Files may fill fewer than three fields; skipping blank rows keeps empty values out of
    // AddBunyaCode. The keyword loop does the same.
    for (int row = trField1; row < trField1 + 3; ++row)
        if (ticked(row) && !dialog.Data(row).isEmpty())
            AddBunyaCode(r, text(row, ids.bunya));
    for (int row = trKeyword1; row < trKeyword1 + 5; ++row)
        if (ticked(row) && !dialog.Data(row).isEmpty())
            AddKeyword(r, text(row, ids.keyword));
    if (ticked(trSummary))
        r.GyomuGaiyo = text(trSummary, ids.gaiyo);
    // The version is taken over without conversion, and only into a record of the newer edition.
    if (ticked(trVersion) && r.edition == WorkRecord::Edition::Newer)
        r.TecrisVersion = dialog.Data(trVersion);
}

void FillCorinsRows(frmTecris& dialog, const CorinsKarte& k) {
    // The dialog is laid out for TECRIS entries, so all rows from 0 to 20 are blanked before the
    // six that a CORINS entry supplies are set.
    for (int row = 0; row <= trVersion; ++row)
        dialog.SetData(row, QString());
    dialog.SetData(trName, k.Ji_name);
    dialog.SetData(trBegin, k.Ji_koki_s);
    dialog.SetData(trEnd, k.Ji_koki_e);
    dialog.SetData(trRegion, k.Ji_basho_name_s);
    dialog.SetData(trRoute1, k.Ji_rosen);
    dialog.SetData(trOrderCode, k.Ji_hacode);
}

// Handles just the six rows that FillCorinsRows sets; ticks on other rows have no effect.
void TakeCorinsRows(const frmTecris& dialog, const CorinsKarte& k, WorkRecord& r) {
    const ImportItems& ids = ItemsOf(r);
    const auto convert = [&r](const QString& text, int item) { return GetXMLStringGyomuInfo(text, item, r.edition); };
    const auto ticked = [&dialog](int row) { return dialog.Check(row) == 1; };
    if (ticked(trName))
        r.GyomuName = convert(dialog.Data(trName), ids.name);
    if (ticked(trBegin))
        dialog.TakeDate(trBegin, r.GyomuBegin);
    if (ticked(trEnd))
        dialog.TakeDate(trEnd, r.GyomuEnd);
    if (ticked(trRegion) && !dialog.Data(trRegion).isEmpty())
        AddAddressRow(r, convert(k.Ji_basho_code_s, ids.addrCode), convert(dialog.Data(trRegion), ids.addr));
    // The route is passed on with an empty code and the converted name.
    if (ticked(trRoute1))
        AddFileRoute(r, QString(), convert(dialog.Data(trRoute1), ids.routeName));
    if (ticked(trOrderCode))
        r.OrderCode = convert(dialog.Data(trOrderCode), ids.orderCode);
}

bool ImportTecrisFile(QWidget* owner, WorkRecord& record, const QStringList& naiyoNames) {
    TecrisFile reader;
    if (!ChooseAndReadRegistrationFile(
            owner, kTecrisFilter, QStringLiteral("FD"), ReadInto(reader),
            QStringLiteral("TECRIS ファイルからデータの読み込みに失敗しました。\r\n"
                           "（読み込みができるファイル名はKEIYAKU,HENKO,KANRYOの3種類です。\r\n"
                           "TECRIS.FDファイルは読込めません。）"),
            kTecrisReadCaption))
        return false;
    // Items count from 1, and only the first entry is imported, whatever else the file holds.
    const TecrisKarte& karte = *reader.Kartes().Item(1);
    frmTecris dialog(owner);
    FillTecrisRows(dialog, karte, reader.SystemVersion());
    // The record is untouched until this returns true, so cancelling leaves it unchanged.
    const bool taken = dialog.Confirm(owner);
    if (taken)
        TakeTecrisRows(dialog, karte, record, naiyoNames);
    // Runs after a cancel as well, so an error left pending while the rows were filled is still
    // reported.
    basErrTrap::ShowErrorMessage();
    return taken;
}

// Follows the same steps as ImportTecrisFile but needs no list of work contents, since a CORINS
// entry sets none.
bool ImportCorinsFile(QWidget* owner, WorkRecord& record) {
    CorinsFile reader;
    if (!ChooseAndReadRegistrationFile(owner, kCorinsFilter, QStringLiteral("CFD"), ReadInto(reader),
                                       kCorinsReadFailure, kCorinsReadCaption))
        return false;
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
