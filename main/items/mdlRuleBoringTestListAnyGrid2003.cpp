// The detail grid of a result-list data row in the layout of the geology editions after July 2002:
// fifteen groups of rows from rule block 16000, of which six are repeated once per entry of a
// sub-table. The grid falls into eight sections; the module keeps the values of the row shown and the
// first grid row of each section, so that a grid row is placed without reading the database again.
// Entries are added and removed here too, and codes picked into their rows.
#include "main/items/mdlRuleBoringTestListAny.h"
#include "main/items/mdlRuleBoringTestListAnyCells.h"

#include "common/basErrTrap.h"
#include "main/items/ItemHost.h"
#include "main/items/frmSelectBrgListCode.h"
#include "main/items/frmSelectTestCode.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/SoilTestSteps.h"
#include "main/items/SoilCodePickers.h"
#include "main/items/ItemSteps.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QPalette>

namespace DvD20::mdlRuleBoringTestListAny {

using namespace Cells;

namespace {

const long kGroupBlock = 16000;
const int kRowHeight = 270;
const int kFixedCols = 4;
const int kValueCol = 4;
const int kSection0Rows = 53;
const int kSection3Rows = 13;
const int kMainValues = 55;
const char* const kPickedTestCode = "99999";

struct FixedRow {
    long Rule;
    ValueRow Value;
};

// Section 0: the groups 位置情報 to 圧密 and the group row 一軸圧縮, by offset.
const FixedRow kSection0[] = {
    {16010, {nullptr, Shown::None, Combo::None, Save::Kept}},                       // 0 group: 位置情報
    {16210, {"PosName", Shown::None, Combo::Locations, Save::Kept}},                // 1 地点名
    {16220, {"BRGPath", Shown::None, Combo::Folders, Save::Kept}},                  // 2 フォルダ名
    {16230, {"Longitude", Shown::DMS, Combo::Button, Save::RemovedForced}},         // 3 経度
    {16240, {"Latitude", Shown::DMS, Combo::Button, Save::RemovedForced}},          // 4 緯度
    {16250, {"LocateMeasurement", Shown::None, Combo::None, Save::RemovedForced}},  // 5 経緯度取得方法
    {16260, {"LocatePrecision", Shown::None, Combo::None, Save::RemovedForced}},    // 6 経緯度読取精度
    {16270, {"Land", Shown::None, Combo::None, Save::RemovedForced}},               // 7 測地系
    {16280, {"Altitude", Shown::M, Combo::Button, Save::RemovedForced}},            // 8 標高
    {16290, {"XDIM", Shown::None, Combo::None, Save::Kept}},                      // 9 ローカル座標 X座標定義
    {16300, {"X", Shown::None, Combo::None, Save::Kept}},                         // 10 ローカル座標 X座標
    {16310, {"YDIM", Shown::None, Combo::None, Save::Kept}},                      // 11 ローカル座標 Y座標定義
    {16320, {"Y", Shown::None, Combo::None, Save::Kept}},                         // 12 ローカル座標 Y座標
    {16330, {"ZDIM", Shown::None, Combo::None, Save::Kept}},                      // 13 ローカル座標 Z座標定義
    {16340, {"Z", Shown::None, Combo::None, Save::Kept}},                         // 14 ローカル座標 Z座標
    {16350, {"SampleNo", Shown::None, Combo::Samples, Save::Kept}},               // 15 試料番号
    {16360, {"SampleOrder", Shown::None, Combo::None, Save::Kept}},               // 16 試料連番
    {16370, {"SampleInfo", Shown::None, Combo::None, Save::RemovedForced}},       // 17 試料採取情報
    {16380, {"topdepth", Shown::M, Combo::Button, Save::RemovedForced}},          // 18 上端深度
    {16390, {"bottomdepth", Shown::M, Combo::Button, Save::RemovedForced}},       // 19 下端深度
    {16020, {nullptr, Shown::None, Combo::None, Save::Kept}},                     // 20 group: 試料の状態
    {16510, {"SampleState", Shown::None, Combo::None, Save::RemovedForced}},      // 21 試料の状態
    {16030, {nullptr, Shown::None, Combo::None, Save::Kept}},                     // 22 group: 一般
    {16610, {"Density1", Shown::Gcm3, Combo::Button, Save::RemovedForced}},       // 23 湿潤密度
    {16620, {"Density2", Shown::Gcm3, Combo::Button, Save::RemovedForced}},       // 24 乾燥密度
    {16630, {"Density3", Shown::Gcm3, Combo::Button, Save::RemovedForced}},       // 25 土粒子密度
    {16640, {"WaterRatio", Shown::Percent, Combo::Button, Save::RemovedForced}},  // 26 自然含水比
    {16650, {"AirRatio", Shown::None, Combo::Button, Save::RemovedForced}},       // 27 間隙比
    {16660, {"SatRatio", Shown::Percent, Combo::Button, Save::RemovedForced}},    // 28 飽和度
    {16040, {nullptr, Shown::None, Combo::None, Save::Kept}},                     // 29 group: 粒度
    {16710, {"Grain1", Shown::Percent, Combo::Button, Save::RemovedForced}},      // 30 石分
    {16720, {"Grain2", Shown::Percent, Combo::Button, Save::RemovedForced}},      // 31 礫分
    {16730, {"Grain3", Shown::Percent, Combo::Button, Save::RemovedForced}},      // 32 砂分
    {16740, {"Grain4", Shown::Percent, Combo::Button, Save::RemovedForced}},      // 33 シルト分
    {16750, {"Grain5", Shown::Percent, Combo::Button, Save::RemovedForced}},      // 34 粘土分
    {16760, {"Grain6", Shown::MM, Combo::Button, Save::RemovedForced}},           // 35 最大粒径
    {16770, {"Grain7", Shown::None, Combo::Button, Save::RemovedForced}},         // 36 均等係数
    {16050, {nullptr, Shown::None, Combo::None, Save::Kept}},  // 37 group: コンシステンシー特性
    {16810, {"Limit1", Shown::PercentNP, Combo::Button, Save::RemovedForced}},  // 38 液性限界
    {16820, {"Limit2", Shown::PercentNP, Combo::Button, Save::RemovedForced}},  // 39 塑性限界
    {16830, {"plaIndex", Shown::None, Combo::Button, Save::RemovedForced}},     // 40 塑性指数
    {16060, {nullptr, Shown::None, Combo::None, Save::Kept}},                   // 41 group: 分類
    {16910, {"FoundName", Shown::None, Combo::None, Save::Kept}},               // 42 地盤材料の分類名
    {16920, {"FoundMark", Shown::None, Combo::None, Save::Kept}},               // 43 分類記号
    {16070, {nullptr, Shown::None, Combo::None, Save::Kept}},                   // 44 group: 圧密
    {17010, {"PressCode", Shown::None, Combo::None, Save::Removed}},            // 45 圧密試験方法コード
    {17020, {"PressWay", Shown::None, Combo::None, Save::Kept}},                // 46 圧密試験方法
    {17030, {"PressIndex", Shown::None, Combo::Button, Save::RemovedForced}},   // 47 圧縮指数
    {17040, {"PressForce", Shown::KNm2, Combo::Button, Save::RemovedForced}},   // 48 圧密降伏応力
    {17050, {"PressVolume", Shown::M2kN, Combo::None, Save::Exponent}},         // 49 体積圧縮係数
    {17060, {"PressCo", Shown::Cm2d, Combo::Button, Save::RemovedForced}},      // 50 圧密係数
    {17070, {"PressArea", Shown::None, Combo::None, Save::Kept}},               // 51 圧力範囲
    {16080, {nullptr, Shown::None, Combo::None, Save::Kept}},                   // 52 group: 一軸圧縮
};
// Section 3: the groups せん断, 締固め and CBR, by offset.
const FixedRow kSection3[] = {
    {16090, {nullptr, Shown::None, Combo::None, Save::Kept}},                      // 0 group: せん断
    {17210, {"Cut1", Shown::None, Combo::None, Save::Removed}},                    // 1 せん断試験条件コード
    {17220, {"Cut2", Shown::None, Combo::None, Save::Kept}},                       // 2 せん断試験条件
    {17230, {"Cut3", Shown::KNm2, Combo::Button, Save::RemovedForced}},            // 3 せん断強さ_全応力
    {17240, {"Cut4", Shown::Degree, Combo::Button, Save::RemovedForced}},          // 4 せん断抵抗角_全応力
    {17250, {"Cut5", Shown::KNm2, Combo::Button, Save::RemovedForced}},            // 5 せん断強さ_有効応力
    {17260, {"Cut6", Shown::Degree, Combo::Button, Save::RemovedForced}},          // 6 せん断抵抗角_有効応力
    {16100, {nullptr, Shown::None, Combo::None, Save::Kept}},                      // 7 group: 締固め
    {17310, {"DensityMeasurement", Shown::None, Combo::None, Save::Removed}},      // 8 締固め試験方法
    {17320, {"DensityValue", Shown::Gcm3, Combo::Button, Save::Removed}},          // 9 最大乾燥密度
    {17330, {"DensityWaterRatio", Shown::Percent, Combo::Button, Save::Removed}},  // 10 最適含水比
    {16110, {nullptr, Shown::None, Combo::None, Save::Kept}},                      // 11 group: CBR
    {17410, {"CBRMeasurement", Shown::None, Combo::None, Save::Kept}},             // 12 CBR試験方法
};
static_assert(sizeof(kSection0) / sizeof(kSection0[0]) == kSection0Rows);
static_assert(sizeof(kSection3) / sizeof(kSection3[0]) == kSection3Rows);

struct SubField {
    const char* Field;
    Shown Display;
};

// A repeated section: its sub-table, the grid rows of one entry, the rule row an entry is built from
// (an item row in sections 1 and 2, the entry's group row in the others) and the entry's values.
struct Repeated {
    int Section;
    qint32 Table;
    const char* TableName;
    int Length;
    long Rule;
    int Depth;
    int FieldCount;
    SubField Fields[4];
};

const Repeated kRepeated[] = {
    {1, tnBORING_ST_INFOPRESS, "tBORING_ST_INFOPRESS", 1, 17110, 2, 1, {{"TestValue", Shown::KNm2}}},
    {2, tnBORING_ST_INFODISTOR, "tBORING_ST_INFODISTOR", 1, 17120, 2, 1, {{"TestValue", Shown::Percent}}},
    {4,
     tnBORING_ST_INFOCBR,
     "tBORING_ST_INFOCBR",
     5,
     16120,
     1,
     4,
     {{"HitCount", Shown::PerLayer},
      {"ExpandRatio", Shown::Percent},
      {"WaterRatio", Shown::Percent},
      {"CBRAverage", Shown::Percent}}},
    {5,
     tnBORING_ST_INFOCBRFIX,
     "tBORING_ST_INFOCBRFIX",
     3,
     16130,
     1,
     2,
     {{"HitValue", Shown::Percent}, {"CBRValue", Shown::Percent}}},
    {6,
     tnBORING_ST_INFOCORN,
     "tBORING_ST_INFOCORN",
     3,
     16140,
     1,
     2,
     {{"HitCount", Shown::PerLayer}, {"CornValue", Shown::None}}},
    {7,
     tnBORING_ST_INFOOTHRS,
     "tBORING_ST_INFOOTHRS",
     3,
     16150,
     1,
     2,
     {{"TestTitle", Shown::None}, {"TestValue", Shown::None}}},
};
const int kRepeatedCount = 6;

// The index of a repeated section in kRepeated; -1 for sections 0 and 3.
int RepeatedIndex(int section) {
    for (int i = 0; i < kRepeatedCount; ++i)
        if (kRepeated[i].Section == section)
            return i;
    return -1;
}

// The values of the data row shown last and the first grid row (offset) of each section.
struct ModuleState {
    qint32 ShownRow = 0;
    QStringList Main;
    QList<QList<QStringList>> Entries;
    int Start[8] = {};
};

ModuleState& State() {
    static ModuleState state;
    return state;
}

void ComputeStartRows() {
    ModuleState& s = State();
    auto entries = [&s](int section) { return int(s.Entries.value(RepeatedIndex(section)).size()); };
    s.Start[0] = 0;
    s.Start[1] = kSection0Rows;
    s.Start[2] = s.Start[1] + entries(1);
    s.Start[3] = s.Start[2] + entries(2);
    s.Start[4] = s.Start[3] + kSection3Rows;
    s.Start[5] = s.Start[4] + 5 * entries(4);
    s.Start[6] = s.Start[5] + 3 * entries(5);
    s.Start[7] = s.Start[6] + 3 * entries(6);
}

void ClearItemValues() {
    ModuleState& s = State();
    s.ShownRow = 0;
    s.Main.clear();
    s.Entries.clear();
}

// The section of a grid row and the row's offset within it; false outside every section.
bool Locate(const FlexGrid* grid, int row, int* section, int* offset) {
    const ModuleState& s = State();
    const int at = row - grid->FixedRows();
    if (s.Entries.size() != kRepeatedCount || at < 0 || row >= grid->Rows())
        return false;
    for (int i = 7; i >= 0; --i) {
        if (at >= s.Start[i]) {
            *section = i;
            *offset = at - s.Start[i];
            return true;
        }
    }
    return false;
}

const FixedRow* FixedRowAt(int section, int offset) {
    if (section == 0 && offset >= 0 && offset < kSection0Rows)
        return &kSection0[offset];
    if (section == 3 && offset >= 0 && offset < kSection3Rows)
        return &kSection3[offset];
    return nullptr;
}

// The index into the main values of a value row of section 0 or 3; -1 for a group row.
int MainIndex(int section, int offset) {
    const FixedRow* row = FixedRowAt(section, offset);
    if (!row || !row->Value.Field)
        return -1;
    const FixedRow* rows = section == 0 ? kSection0 : kSection3;
    int index = section == 0 ? 0 : kMainValues - 10;
    for (int i = 0; i < offset; ++i)
        if (rows[i].Value.Field)
            ++index;
    return index;
}

// Entry k and part p of a row of a repeated section (p 0 is the group row of sections 4 to 7, the value
// itself in sections 1 and 2); the field index of the part, -1 for a group row.
int FieldIndex(const Repeated& rep, int part) { return rep.Length == 1 ? 0 : part - 1; }

using SoilTestSteps::Long;

using SoilTestSteps::Exec;

// The ids of data row id's rows in a sub-table in entry order ("vno, id"), numbered 1, 2, ... in that
// order and completed with empty rows up to count entries; false when a step failed.
bool EntryRowIds(const Repeated& rep, qint32 id, int count, QList<qint32>* ids) {
    auto read = [&rep, id, ids](QList<qint32>* vnos) {
        ids->clear();
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(
            rep.Table, QStringLiteral("id, vno"), QStringLiteral("infoid=?"), QStringLiteral("vno, id"), false, {id});
        if (!Ok(static_cast<bool>(rs)))
            return false;
        while (!rs.Eof()) {
            ids->append(Long(rs, "id"));
            if (vnos)
                vnos->append(Long(rs, "vno"));
            rs.MoveNext();
        }
        return true;
    };
    QList<qint32> vnos;
    if (!read(&vnos))
        return false;
    const QString table = QString::fromLatin1(rep.TableName);
    for (int i = 0; i < ids->size(); ++i)
        if (vnos.at(i) != i + 1 &&
            !Exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET vno=? WHERE id=?"), {i + 1, ids->at(i)}))
            return false;
    if (ids->size() >= count)
        return true;
    for (int vno = int(ids->size()) + 1; vno <= count; ++vno)
        if (!Exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (infoid, vno) VALUES (?, ?)"), {id, vno}))
            return false;
    return read(nullptr);
}

QStringList EmptyEntry(const Repeated& rep) {
    QStringList texts;
    for (int f = 0; f < rep.FieldCount; ++f)
        texts << QString();
    return texts;
}

// Reads the data row's values into the module state; false when the row does not exist.
bool LoadItemValues(qint32 id) {
    ClearItemValues();
    ModuleState& s = State();
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_ST_INFO, QString(), QStringLiteral("id=?"),
                                                        QStringLiteral("id"), false, {id});
    const bool found = rs && !rs.Eof();
    if (found)
        s.ShownRow = id;
    for (const FixedRow* rows : {static_cast<const FixedRow*>(kSection0), static_cast<const FixedRow*>(kSection3)}) {
        const int count = rows == kSection0 ? kSection0Rows : kSection3Rows;
        for (int i = 0; i < count; ++i)
            if (rows[i].Value.Field)
                s.Main << (found ? StoredDisplay(rs, rows[i].Value) : QString());
    }
    for (const Repeated& rep : kRepeated) {
        QList<QStringList> entries;
        dao::Recordset sub = mdlDBAccess::OpenTableRecordset(rep.Table, QString(), QStringLiteral("infoid=?"),
                                                             QStringLiteral("vno, id"), false, {id});
        while (sub && !sub.Eof()) {
            QStringList texts;
            for (int f = 0; f < rep.FieldCount; ++f)
                texts << DisplayText(rep.Fields[f].Display,
                                     mdlDBAccess::FieldToText(sub.Value(QString::fromLatin1(rep.Fields[f].Field))));
            entries << texts;
            sub.MoveNext();
        }
        // A repeated section always shows one entry, empty until it is written into.
        if (entries.isEmpty())
            entries << EmptyEntry(rep);
        s.Entries << entries;
    }
    Err::Clear();
    ComputeStartRows();
    return found;
}

// The value text a grid row shows, from the module state.
QString GetRowValueText(const FlexGrid* grid, int row) {
    int section = 0, offset = 0;
    if (!Locate(grid, row, &section, &offset))
        return QString();
    const ModuleState& s = State();
    const int repeated = RepeatedIndex(section);
    if (repeated < 0) {
        const int index = MainIndex(section, offset);
        return index >= 0 ? s.Main.value(index) : QString();
    }
    const Repeated& rep = kRepeated[repeated];
    const int field = FieldIndex(rep, offset % rep.Length);
    return field >= 0 ? s.Entries.at(repeated).value(offset / rep.Length).value(field) : QString();
}

// The tab-separated texts of the fixed columns: depth empty cells, then the caption up to the last.
QString BuildRowText(int depth, int fixedCols, const QString& caption) {
    QStringList cells;
    for (int col = 0; col < fixedCols; ++col)
        cells << (depth >= fixedCols || col < depth ? QString() : caption);
    return cells.join(QLatin1Char('\t'));
}

int EntriesOfRule(long rule) {
    const ModuleState& s = State();
    for (int i = 0; i < kRepeatedCount; ++i)
        if (kRepeated[i].Rule == rule)
            return int(s.Entries.value(i).size());
    return 1;
}

// Adds the rows of rule row R at grid row q: an item row, or a group row with the rows of its
// sub-block below it, once per entry of the section the rule row repeats in (once with single set).
// The rows added, children included.
int AddRuleRows(long rule, FlexGrid* grid, int q, int depth, bool single) {
    QString caption = mdlRuleCommon::RuleText(rule);
    long subBlock = 0;
    const int nul = int(caption.indexOf(QChar(0)));
    if (nul >= 0) {
        subBlock = caption.mid(nul + 1).toLong();
        caption = caption.left(nul);
    }
    const QString rowText = BuildRowText(depth, kFixedCols, caption);
    const int entries = single ? 1 : EntriesOfRule(rule);
    int added = 0;
    for (int entry = 0; entry < entries; ++entry) {
        const int g = q + added;
        grid->AddItem(rowText, g >= grid->Rows() ? -1 : g);
        grid->SetMergeRow(g, true);
        grid->SetRowData(g, QVariant::fromValue<qint64>(rule));
        grid->SetRowHeight(g, kRowHeight);
        grid->SetCellData(g, 0, mdlRuleCommon::RuleText(rule + 8));
        grid->SetCellData(g, 1, mdlRuleCommon::RuleText(rule + 9));
        if (subBlock == 0) {
            grid->SetTextMatrix(g, 1, mdlRuleCommon::RuleText(rule + 1));
            grid->SetTextMatrix(g, kValueCol, GetRowValueText(grid, g));
            grid->SetCellData(g, kValueCol, mdlRuleCommon::RuleText(rule + 4));
        } else {
            // A group row: drawn apart as a node row; it never folds.
            grid->SetIsSubtotal(g, true);
            grid->SetRowOutlineLevel(g, depth);
            grid->SetCellData(g, kValueCol, QStringLiteral("-1"));
            int children = 0;
            const int count = mdlRuleCommon::RuleRowCount(subBlock);
            for (int j = 1; j <= count; ++j)
                children += AddRuleRows(subBlock + 10L * j, grid, g + 1 + children, depth + 1, false);
            added += children;
        }
        ++added;
    }
    return added;
}

void ApplyColours(FlexGrid* grid) {
    const QPalette palette = QApplication::palette();
    const QColor back = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    grid->SetBackColor(back);
    grid->SetForeColor(text);
    grid->SetBackColorFixed(back);
    grid->SetForeColorFixed(text);
    grid->SetBackColorBkg(back);
    grid->SetGridLines(FlexGrid::flexGridFlat);
    grid->SetGridColor(palette.color(QPalette::Mid));
}

bool IsPopupEditKind(qint32 kind) { return kind != -1 && (static_cast<quint32>(kind) & 0x80000000u) != 0; }

// The list of a list-code row (0 for another row).
int PickerList(int section, int offset) {
    if (section != 0)
        return 0;
    switch (offset) {
    case 5: return 48;
    case 6: return 47;
    case 7: return 46;
    case 17: return 49;
    case 21: return 44;
    default: return 0;
    }
}

// The offset of the code row a test code is picked into (-1 for another row).
int TestCodeOffset(int section, int offset) {
    if (section == 0 && (offset == 45 || offset == 46))
        return 45;
    if (section == 3 && (offset == 1 || offset == 2))
        return 1;
    return -1;
}

}  // namespace

QList<int> SectionStartRows() {
    const ModuleState& s = State();
    return QList<int>(std::begin(s.Start), std::end(s.Start));
}

qint32 FillDetailGrid2003(FlexGrid* grid, qint32 id) {
    if (!grid)
        return 0;
    mdlRuleCommon::PrepareDetailGrid(grid);
    grid->SetMergeCells(FlexGrid::flexMergeFree);
    if (!LoadItemValues(id)) {
        mdlRuleCommon::EmptyDetailGrid(grid);
    } else {
        ApplyColours(grid);
        const bool hadRows = grid->Rows() > 0;
        grid->SetRows(0);
        grid->SetCols(kFixedCols);
        grid->SetFixedRows(0);
        grid->SetFixedCols(kFixedCols);
        grid->SetCols(kFixedCols + 1);
        for (int col = 0; col <= kValueCol; ++col)
            grid->SetColAlignment(col, FlexGrid::flexAlignLeftCenter);
        const int groups = mdlRuleCommon::RuleRowCount(kGroupBlock);
        int added = 0;
        for (int i = 1; i <= groups; ++i)
            added += AddRuleRows(kGroupBlock + 10L * i, grid, added, 1, false);
        const int widths[kFixedCols] = {300, 300, 300, 2010};
        for (int col = 0; col < kFixedCols; ++col)
            grid->SetColWidth(col, widths[col]);
        if (hadRows && grid->Rows() > 0) {
            grid->Select(0, kValueCol);
            grid->SetTopRow(0);
            grid->SetLeftCol(kValueCol);
            grid->SetTag(QStringLiteral("-1"));
        }
    }
    mdlRuleCommon::FinishDetailGrid(grid);
    return 0;
}

void PrepareCellEdit2003(FlexGrid* grid) {
    if (!grid)
        return;
    int section = 0, offset = 0;
    QString list;
    if (Locate(grid, grid->Row(), &section, &offset)) {
        if (const FixedRow* row = FixedRowAt(section, offset))
            list = ComboText(row->Value.Drop);
        else if (IsPopupEditKind(mdlRuleCommon::RuleLong(mdlRuleCommon::RowRuleId(grid, grid->Row()) + 4)))
            list = QStringLiteral("...");
    }
    grid->SetComboList(list);
}

void SaveDetailCell2003(FlexGrid* grid, qint32 id, int row, QString& text, bool& cancel) {
    if (!grid) {
        cancel = true;
        return;
    }
    long rule = 0;
    qint32 bytes = 0, charClass = 0;
    RowRule(grid, row, &rule, &bytes, &charClass);
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) {
        cancel = true;
        return;
    }
    int section = 0, offset = 0;
    bool done = Locate(grid, row, &section, &offset);
    const int repeated = done ? RepeatedIndex(section) : -1;
    QString value;
    int entry = 0, field = -1, mainIndex = -1;
    if (done && repeated < 0) {
        const FixedRow* def = FixedRowAt(section, offset);
        done = def && def->Value.Field;
        if (done) {
            mainIndex = MainIndex(section, offset);
            value = StoredValue(text, def->Value.Mode, charClass, bytes);
            dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_ST_INFO, QString(), QStringLiteral("id=?"),
                                                                QString(), false, {id});
            done = Ok(rs && !rs.Eof()) && Ok(rs.Edit()) && WriteValue(rs, def->Value, value) && Ok(rs.Update());
            if (def->Value.Display != Shown::DMS)
                value = DisplayText(def->Value.Display, value);
        }
    } else if (done) {
        const Repeated& rep = kRepeated[repeated];
        entry = offset / rep.Length;
        field = FieldIndex(rep, offset % rep.Length);
        done = field >= 0;
        if (done) {
            // The other tests keep their text as typed. A measured value loses its unit before the
            // conversion, which would otherwise turn the unit's characters into digits ("㎡" into "2").
            value = rep.Section == 7 ? Converted(text, charClass, bytes, false)
                                     : Converted(mdlRuleCommon::RemoveUnit(text), charClass, bytes, true);
            QList<qint32> ids;
            done = EntryRowIds(rep, id, entry + 1, &ids) && Ok(entry < ids.size()) &&
                   Exec(QStringLiteral("UPDATE ") + QString::fromLatin1(rep.TableName) + QStringLiteral(" SET ") +
                            QString::fromLatin1(rep.Fields[field].Field) + QStringLiteral("=?, vno=? WHERE id=?"),
                        {value, entry + 1, ids.value(entry)});
            value = DisplayText(rep.Fields[field].Display, value);
        }
    }
    if (!ItemSteps::EndCellSave(done, cancel))
        return;
    ModuleState& s = State();
    if (id == s.ShownRow) {
        if (mainIndex >= 0 && mainIndex < s.Main.size())
            s.Main[mainIndex] = value;
        else if (repeated >= 0 && entry < s.Entries[repeated].size())
            s.Entries[repeated][entry][field] = value;
    }
    text = value;
    cancel = false;
}

bool IsCodePickerRow2003(FlexGrid* grid) {
    int section = 0, offset = 0;
    if (!grid || !Locate(grid, grid->Row(), &section, &offset))
        return false;
    return PickerList(section, offset) > 0 || TestCodeOffset(section, offset) >= 0;
}

bool CanInsertGridRow2003(FlexGrid* grid) {
    int section = 0, offset = 0;
    return grid && Locate(grid, grid->Row(), &section, &offset) && RepeatedIndex(section) >= 0;
}

bool CanDeleteGridRow2003(FlexGrid* grid) {
    int section = 0, offset = 0;
    if (!grid || !Locate(grid, grid->Row(), &section, &offset))
        return false;
    const int repeated = RepeatedIndex(section);
    return repeated >= 0 && State().Entries.at(repeated).size() > 1;
}

qint32 InsertGridRow2003(FlexGrid* grid, qint32 id) {
    int section = 0, offset = 0;
    if (!grid || !CanInsertGridRow2003(grid) || id != State().ShownRow || !Locate(grid, grid->Row(), &section, &offset))
        return 0;
    const int repeated = RepeatedIndex(section);
    const Repeated& rep = kRepeated[repeated];
    ModuleState& s = State();
    // The table first: the grid and the state change only when the new row is stored.
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return 0;
    QList<qint32> ids;
    if (!EntryRowIds(rep, id, int(s.Entries.at(repeated).size()) + 1, &ids) || !mdlDBAccess::CommitTransaction()) {
        basErrTrap::ShowErrorMessage();
        mdlDBAccess::RollbackTransaction();
        return 0;
    }
    s.Entries[repeated] << EmptyEntry(rep);
    ComputeStartRows();
    const int at = section < 7 ? s.Start[section + 1] - rep.Length : grid->Rows() - grid->FixedRows();
    AddRuleRows(rep.Rule, grid, at + grid->FixedRows(), rep.Depth, true);
    return 0;
}

qint32 DeleteGridRow2003(FlexGrid* grid) {
    int section = 0, offset = 0;
    if (!grid || !CanDeleteGridRow2003(grid) || !Locate(grid, grid->Row(), &section, &offset))
        return 0;
    const int repeated = RepeatedIndex(section);
    const Repeated& rep = kRepeated[repeated];
    ModuleState& s = State();
    const int entry = offset / rep.Length;
    const int part = offset % rep.Length;
    // The entry's row is the one at its position in entry order; the rest are numbered anew.
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return 0;
    QList<qint32> ids;
    bool done = EntryRowIds(rep, s.ShownRow, 0, &ids);
    if (done && entry < ids.size())
        done = Exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(rep.TableName) + QStringLiteral(" WHERE id=?"),
                    {ids.at(entry)}) &&
               EntryRowIds(rep, s.ShownRow, 0, &ids);
    if (!done || !mdlDBAccess::CommitTransaction()) {
        basErrTrap::ShowErrorMessage();
        mdlDBAccess::RollbackTransaction();
        return 0;
    }
    const int first = grid->Row() - part;
    for (int i = 0; i < rep.Length; ++i)
        grid->RemoveItem(first);
    s.Entries[repeated].removeAt(entry);
    ComputeStartRows();
    return 0;
}

bool PickCode(qint32 id, QWidget* owner, FlexGrid* grid) {
    if (!owner || !grid)
        return false;
    return PickCode(id, owner, grid, SoilCodePickers::TestPicker(owner), SoilCodePickers::ListPicker(owner));
}

bool PickCode(qint32 id, QWidget* owner, FlexGrid* grid, frmSelectTestCode* testPicker,
              frmSelectBrgListCode* listPicker) {
    int section = 0, offset = 0;
    if (!owner || !grid || !Locate(grid, grid->Row(), &section, &offset))
        return false;
    // The code goes into the value column, whichever column is current.
    const int col = qMax(grid->Col(), grid->FixedCols());
    const int list = PickerList(section, offset);
    if (list > 0) {
        if (!listPicker)
            return false;
        listPicker->InitList(list);
        ItemHost::RunDialog(listPicker);
        if (!listPicker->Selected())
            return false;
        QString text = listPicker->SelectCode();
        bool cancel = false;
        SaveDetailCell(grid, id, grid->Row(), text, cancel);
        if (cancel)
            return false;
        grid->SetTextMatrix(grid->Row(), col, text);
        return true;
    }
    const int codeOffset = TestCodeOffset(section, offset);
    if (codeOffset < 0 || !testPicker)
        return false;
    ItemHost::RunDialog(testPicker);
    if (!testPicker->Selected())
        return false;
    const QString code = testPicker->SelectCode();
    const int codeRow = grid->FixedRows() + State().Start[section] + codeOffset;
    QString text = code;
    bool cancel = false;
    SaveDetailCell(grid, id, codeRow, text, cancel);
    // A test outside the list: its name is typed into the row below, emptied now.
    const bool unlisted = code == QLatin1String(kPickedTestCode);
    QString name;
    if (unlisted && !cancel)
        SaveDetailCell(grid, id, codeRow + 1, name, cancel);
    if (cancel)
        return false;
    grid->SetTextMatrix(codeRow, col, code);
    if (unlisted)
        grid->SetTextMatrix(codeRow + 1, col, name);
    return true;
}

}  // namespace DvD20::mdlRuleBoringTestListAny
