// The detail grid of a result-list data row: the members that choose the layout by the task's geology
// edition, the cell rules both layouts share, and the layout of the July 2002 edition (one grid row per
// item of rule block 14400, each bound to one value of the row's tBORING_ST_INFO record).
#include "main/items/mdlRuleBoringTestListAny.h"
#include "main/items/mdlRuleBoringTestListAnyCells.h"

#include "common/basErrTrap.h"
#include "common/mdlStringConv.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/ItemSteps.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/ui/FlexGrid.h"

namespace DvD20::mdlRuleBoringTestListAny {

namespace Cells {

// Units exist only in the display; StoredValue takes them off again before a save. A kind without
// a case of its own comes back unchanged.
QString DisplayText(Shown shown, const QString& stored) {
    switch (shown) {
    case Shown::M: return mdlRuleCommon::AddUnitM(stored);
    case Shown::Gcm3: return mdlRuleCommon::AddUnitGcm3(stored);
    case Shown::Percent: return mdlRuleCommon::AddUnitPercent(stored);
    // "-1" marks a non-plastic soil and carries no unit.
    case Shown::PercentNP: return stored == QLatin1String("-1") ? stored : mdlRuleCommon::AddUnitPercent(stored);
    case Shown::MM: return mdlRuleCommon::AddUnitMM(stored);
    case Shown::KNm2: return mdlRuleCommon::AddUnitKNm2(stored);
    case Shown::M2kN: return mdlRuleCommon::AddUnitM2kN(stored);
    case Shown::Cm2d: return mdlRuleCommon::AddUnitCm2d(stored);
    case Shown::Degree: return mdlRuleCommon::AddUnitDegree(stored);
    case Shown::PerLayer: return mdlRuleCommon::AddUnitPerLayer(stored);
    // DMS needs no work here, because StoredDisplay joins its three fields itself and WriteValue
    // returns the joined form after a save.
    case Shown::None:
    case Shown::DMS: break;
    }
    return stored;
}

// The recordset must stand on a record. A group row has no field and yields an empty text, so it
// still fills its place in a list of values.
QString StoredDisplay(const dao::Recordset& rs, const ValueRow& row) {
    if (!row.Field)
        return QString();
    const QString field = QString::fromLatin1(row.Field);
    auto text = [&rs](const QString& name) { return mdlDBAccess::FieldToText(rs.Value(name)); };
    // A longitude is read from Longitude1, Longitude2 and Longitude3, holding degrees, minutes and
    // seconds; the latitude works the same way.
    if (row.Display == Shown::DMS)
        return mdlRuleCommon::JoinDegMinSec(text(field + QLatin1Char('1')), text(field + QLatin1Char('2')),
                                            text(field + QLatin1Char('3')));
    return DisplayText(row.Display, text(field));
}

// The candidate lists come from the last LoadComboLists, not from a fresh read. An empty result
// means plain editing.
QString ComboText(Combo combo) {
    switch (combo) {
    case Combo::Folders: return FolderNameList();
    case Combo::Locations: return LocationNameList();
    case Combo::Samples: return SampleNumberList();
    case Combo::Button: return QStringLiteral("...");
    case Combo::None: break;
    }
    return QString();
}

// The unit is removed before the conversion, so it doesn't count towards the byte limit. In
// Exponent mode the method returns before the conversion, and charClass and bytes have no effect.
QString StoredValue(const QString& text, Save mode, qint32 charClass, qint32 bytes) {
    // Kept rows hold free text such as names, which must not lose an ending that looks like a
    // unit.
    const QString bare = mode == Save::Kept ? text : mdlRuleCommon::RemoveUnit(text);
    if (mode == Save::Exponent)
        return mdlRuleCommon::FormatExponent(bare);
    return Converted(bare, charClass, bytes, mode == Save::RemovedForced);
}

// The description belongs to the latest conversion, so it has to be read right after the call. The
// notice is only ever switched on here; a later conversion without a description doesn't take back
// one already pending.
QString Converted(const QString& text, qint32 charClass, qint32 bytes, bool force) {
    const QString converted = mdlStringConv::ConvertString(text, charClass, bytes, 0, force);
    if (!mdlStringConv::GetLastDescription().isEmpty())
        mdlStringConv::SetConvertNoticePending(true);
    return converted;
}

// The record must already be in AddNew or Edit state, and the caller still has to call Update. A
// row without a field is reported as a failure.
bool WriteValue(dao::Recordset& rs, const ValueRow& row, QString& value) {
    if (!row.Field)
        return Ok(false);
    const QString field = QString::fromLatin1(row.Field);
    if (row.Display != Shown::DMS)
        return Ok(rs.SetValue(field, value));
    // The split functions take value by name and rewrite it as the display text, so the caller
    // must not format it again.
    QString degrees, minutes, seconds, fraction;
    if (field == QLatin1String("Longitude"))
        mdlRuleCommon::SplitLongitude(value, degrees, minutes, seconds, fraction);
    else
        mdlRuleCommon::SplitLatitude(value, degrees, minutes, seconds, fraction);
    // The fraction goes back onto the seconds before storing: seconds 30 and fraction 25 are
    // written as "30.25" in the third field. The chain stops at the first field the record
    // refuses.
    return Ok(rs.SetValue(field + QLatin1Char('1'), degrees)) && Ok(rs.SetValue(field + QLatin1Char('2'), minutes)) &&
           Ok(rs.SetValue(field + QLatin1Char('3'), JoinSeconds(seconds, fraction)));
}

// The byte limit is read two places after the rule id and the character class three places after
// it, so id 14410 would use 14412 and 14413. A row without a rule gets 0 for both.
void RowRule(FlexGrid* grid, int row, long* rule, qint32* bytes, qint32* charClass) {
    *rule = mdlRuleCommon::RowRuleId(grid, row);
    *bytes = *rule > 0 ? mdlRuleCommon::RuleLong(*rule + 2) : 0;
    *charClass = *rule > 0 ? mdlRuleCommon::RuleLong(*rule + 3) : 0;
}

bool Ok(bool done) { return ItemSteps::Checked(done); }

}  // namespace Cells

using namespace Cells;

namespace {

// Values are handed to this block by position, so the order of kRows2002 must follow the order of
// the block's items.
const long kBlock2002 = 14400;

// Grid row r shows item r + 1 of the block.
const ValueRow kRows2002[] = {
    {"BRGPath", Shown::None, Combo::Folders, Save::Kept},                // 0 フォルダ名
    {"PosName", Shown::None, Combo::Locations, Save::Kept},              // 1 地点名
    {"Longitude", Shown::DMS, Combo::Button, Save::RemovedForced},       // 2 経度
    {"Latitude", Shown::DMS, Combo::Button, Save::RemovedForced},        // 3 緯度
    {"Altitude", Shown::M, Combo::Button, Save::RemovedForced},          // 4 標高
    {"SampleNo", Shown::None, Combo::Samples, Save::Kept},               // 5 試料番号
    {"topdepth", Shown::M, Combo::Button, Save::RemovedForced},          // 6 上端深度
    {"bottomdepth", Shown::M, Combo::Button, Save::RemovedForced},       // 7 下端深度
    {"Density1", Shown::Gcm3, Combo::Button, Save::RemovedForced},       // 8 湿潤密度
    {"Density2", Shown::Gcm3, Combo::Button, Save::RemovedForced},       // 9 乾燥密度
    {"Density3", Shown::Gcm3, Combo::Button, Save::RemovedForced},       // 10 土粒子密度
    {"WaterRatio", Shown::Percent, Combo::Button, Save::RemovedForced},  // 11 自然含水比
    {"AirRatio", Shown::None, Combo::Button, Save::RemovedForced},       // 12 間隙比
    {"SatRatio", Shown::Percent, Combo::Button, Save::RemovedForced},    // 13 飽和度
    {"Grain1", Shown::Percent, Combo::Button, Save::RemovedForced},      // 14 粒度_石
    {"Grain2", Shown::Percent, Combo::Button, Save::RemovedForced},      // 15 粒度_礫
    {"Grain3", Shown::Percent, Combo::Button, Save::RemovedForced},      // 16 粒度_砂
    {"Grain4", Shown::Percent, Combo::Button, Save::RemovedForced},      // 17 粒度_シルト
    {"Grain5", Shown::Percent, Combo::Button, Save::RemovedForced},      // 18 粒度_粘土
    {"Grain6", Shown::MM, Combo::Button, Save::RemovedForced},           // 19 粒度_最大粒径
    {"Grain7", Shown::None, Combo::Button, Save::RemovedForced},         // 20 粒度_均等係数
    {"Limit1", Shown::PercentNP, Combo::Button, Save::RemovedForced},    // 21 液性限界
    {"Limit2", Shown::PercentNP, Combo::Button, Save::RemovedForced},    // 22 塑性限界
    {"plaIndex", Shown::None, Combo::Button, Save::RemovedForced},       // 23 塑性指数
    {"FoundName", Shown::None, Combo::None, Save::Kept},                 // 24 地盤材料名
    {"FoundMark", Shown::None, Combo::None, Save::Kept},                 // 25 地盤材料記号
    {"PressCode", Shown::None, Combo::None, Save::Removed},              // 26 圧密試験方法コード
    {"PressWay", Shown::None, Combo::None, Save::Kept},                  // 27 圧密試験方法
    {"PressIndex", Shown::None, Combo::Button, Save::RemovedForced},     // 28 圧縮指数
    {"PressForce", Shown::KNm2, Combo::Button, Save::RemovedForced},     // 29 圧密降伏応力
    {"PressVolume", Shown::M2kN, Combo::None, Save::Exponent},           // 30 体積圧縮係数
    {"PressCo", Shown::Cm2d, Combo::Button, Save::RemovedForced},        // 31 圧密係数
    {"PressArea", Shown::None, Combo::None, Save::Kept},                 // 32 圧力範囲
    {"APress1", Shown::KNm2, Combo::Button, Save::RemovedForced},        // 33 一軸圧縮強さ1
    {"APress2", Shown::KNm2, Combo::Button, Save::RemovedForced},        // 34 一軸圧縮強さ2
    {"APress3", Shown::KNm2, Combo::Button, Save::RemovedForced},        // 35 一軸圧縮強さ3
    {"APress4", Shown::KNm2, Combo::Button, Save::RemovedForced},        // 36 一軸圧縮強さ4
    {"Distor1", Shown::Percent, Combo::Button, Save::RemovedForced},     // 37 一軸試験破壊ひずみ1
    {"Distor2", Shown::Percent, Combo::Button, Save::RemovedForced},     // 38 一軸試験破壊ひずみ2
    {"Distor3", Shown::Percent, Combo::Button, Save::RemovedForced},     // 39 一軸試験破壊ひずみ3
    {"Distor4", Shown::Percent, Combo::Button, Save::RemovedForced},     // 40 一軸試験破壊ひずみ4
    {"Cut1", Shown::None, Combo::None, Save::Removed},                   // 41 せん断試験条件コード
    {"Cut2", Shown::None, Combo::None, Save::Kept},                      // 42 せん断試験条件
    {"Cut3", Shown::KNm2, Combo::Button, Save::RemovedForced},           // 43 せん断強さ(全応力)
    {"Cut4", Shown::Degree, Combo::Button, Save::RemovedForced},         // 44 せん断抵抗角(全応力)
    {"Cut5", Shown::KNm2, Combo::Button, Save::RemovedForced},           // 45 せん断強さ(有効応力)
    {"Cut6", Shown::Degree, Combo::Button, Save::RemovedForced},         // 46 せん断抵抗角(有効応力)
    {"SampleState", Shown::None, Combo::None, Save::Removed},            // 47 試料状態
};
// Taken from the table itself, now 48 for rows 0 to 47, so the range checks below follow when a
// row is added.
const int kRowCount2002 = int(sizeof(kRows2002) / sizeof(kRows2002[0]));

// Read afresh at each call. After a change of edition the grid has to be refilled before an edit,
// because the same grid row stands for another item in the other layout.
bool IsEdition2002() { return mdlDBAccess::GetAppliedStandards().Boring == 1; }

// Turns the grid's row into an index of kRows2002: with one fixed row, grid row 1 is item 0. A
// heading row gives a negative number, which callers must rule out before indexing.
int CurrentItemRow(const FlexGrid* grid) { return grid->Row() - grid->FixedRows(); }

}  // namespace

// ---- The layout choice ----

qint32 FillDetailGrid(FlexGrid* grid, qint32 id) {
    // The other choosing members test the edition in the same way, so filling, editing and saving
    // agree on the layout as long as the setting stays the same.
    return IsEdition2002() ? FillDetailGrid2002(grid, id) : FillDetailGrid2003(grid, id);
}

void PrepareCellEdit(FlexGrid* grid) {
    if (IsEdition2002())
        PrepareCellEdit2002(grid);
    else
        PrepareCellEdit2003(grid);
}

void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& text, bool& cancel) {
    if (IsEdition2002())
        SaveDetailCell2002(grid, id, row, text, cancel);
    else
        SaveDetailCell2003(grid, id, row, text, cancel);
}

bool IsCodePickerRow(FlexGrid* grid) { return IsEdition2002() ? IsCodePickerRow2002(grid) : IsCodePickerRow2003(grid); }

// The edition is tested first, so the later layout's method is never asked about a grid filled in
// the 2002 layout.
bool CanInsertGridRow(FlexGrid* grid) { return !IsEdition2002() && CanInsertGridRow2003(grid); }

bool CanDeleteGridRow(FlexGrid* grid) { return !IsEdition2002() && CanDeleteGridRow2003(grid); }

// The 0 for the 2002 layout equals the normal result, so a caller should ask CanInsertGridRow
// beforehand.
qint32 InsertGridRow(FlexGrid* grid, qint32 id) { return IsEdition2002() ? 0 : InsertGridRow2003(grid, id); }

qint32 DeleteGridRow(FlexGrid* grid) { return IsEdition2002() ? 0 : DeleteGridRow2003(grid); }

// ---- The July 2002 layout ----

qint32 FillDetailGrid2002(FlexGrid* grid, qint32 id) {
    if (!grid)
        return 0;
    mdlRuleCommon::PrepareDetailGrid(grid);
    // This layout has one item per row and no merged cells, so a merge mode left on the grid is
    // switched off.
    grid->SetMergeCells(FlexGrid::flexMergeNever);
    QStringList values;
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_ST_INFO, QString(), QStringLiteral("id=?"),
                                                        QStringLiteral("id"), false, {id});
    const bool found = rs && !rs.Eof();
    // Every entry of the table adds one value, even an empty one; skipping one would shift all
    // later values to the wrong rows.
    if (found)
        for (const ValueRow& row : kRows2002)
            values << StoredDisplay(rs, row);
    Err::Clear();
    // Without a record the grid is emptied rather than laid out with blank values.
    if (found)
        mdlRuleCommon::LayoutDetailGrid(grid, kBlock2002, values);
    else
        mdlRuleCommon::EmptyDetailGrid(grid);
    // Rows kept from the other layout lose its group marks.
    for (int row = 0; row < grid->Rows(); ++row) {
        grid->SetIsSubtotal(row, false);
        grid->SetMergeRow(row, false);
    }
    mdlRuleCommon::FinishDetailGrid(grid);
    return 0;
}

void PrepareCellEdit2002(FlexGrid* grid) {
    if (!grid)
        return;
    const int row = CurrentItemRow(grid);
    // Rows outside the table get an empty list, which also clears the drop-down left by the row
    // edited before.
    grid->SetComboList(row >= 0 && row < kRowCount2002 ? ComboText(kRows2002[row].Drop) : QString());
}

// Saves one cell in its own transaction: the typed text becomes the stored value, goes into the
// record and comes back in display form. The text parameter is changed only after success, so a
// failed save leaves what the user typed.
void SaveDetailCell2002(FlexGrid* grid, qint32 id, int row, QString& text, bool& cancel) {
    if (!grid) {
        cancel = true;
        return;
    }
    long rule = 0;
    qint32 bytes = 0, charClass = 0;
    // The rule lookup takes the grid's own row number, while the table index further down is
    // counted without the fixed rows.
    RowRule(grid, row, &rule, &bytes, &charClass);
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) {
        cancel = true;
        return;
    }
    const int item = row - grid->FixedRows();
    bool done = true;
    QString value = text;
    // A row outside the table writes nothing; done stays true and the text returns as typed.
    if (item >= 0 && item < kRowCount2002) {
        const ValueRow& def = kRows2002[item];
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_ST_INFO, QString(), QStringLiteral("id=?"),
                                                            QString(), false, {id});
        done = Ok(static_cast<bool>(rs));
        // If the id has no record yet, one is created with it, so the first saved cell is enough
        // to make the row. Otherwise the existing record is opened for editing.
        if (done)
            done = rs.Eof() ? Ok(rs.AddNew()) && Ok(rs.SetValue(QStringLiteral("id"), id)) : Ok(rs.Edit());
        // For a water ratio typed as 12.5 with a percent sign, 12.5 is what goes on to the
        // conversion and the field; the sign returns with DisplayText below.
        value = StoredValue(text, def.Mode, charClass, bytes);
        // The order matters: fields can be set only after AddNew or Edit, and Update writes them.
        // After a failed step the remaining ones are skipped.
        done = done && WriteValue(rs, def, value) && Ok(rs.Update());
        // For a longitude or latitude, WriteValue has already put the display form into value.
        if (def.Display != Shown::DMS)
            value = DisplayText(def.Display, value);
    }
    // This method neither commits nor rolls back by itself; that is left to EndCellSave, which
    // therefore has to be reached on every path after the transaction has begun.
    if (!ItemSteps::EndCellSave(done, cancel))
        return;
    text = value;
}

bool IsCodePickerRow2002(FlexGrid* grid) {
    // A selection over several rows has no single target for a code, so it is answered with no.
    if (!grid || grid->Row() != grid->RowSel())
        return false;
    const int row = CurrentItemRow(grid);
    // Positions in kRows2002: the consolidation test code and method (26, 27), the shear condition
    // code and text (41, 42) and the sample state (47). Inserting a table row before one of them
    // means changing these numbers too.
    return row == 26 || row == 27 || row == 41 || row == 42 || row == 47;
}

}  // namespace DvD20::mdlRuleBoringTestListAny
