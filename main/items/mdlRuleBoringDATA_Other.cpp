#include "main/items/mdlRuleBoringDATA_Other.h"

#include "common/basErrTrap.h"
#include "common/mdlStringConv.h"
#include "main/items/mdlRuleCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/VbVal.h"
#include "platform/ui/FlexGrid.h"
#include "platform/base/LineBreak.h"

#include <QApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace DvD20::mdlRuleBoringDATA_Other {

namespace {
const DataForm kForms[kDataFormCount] = {
    {"core_b", 41, "土質・岩種区分 <B>", 9200},
    {"core_c", 42, "色調区分 <C>", 9300},
    {"core_d1", 43, "観察記事 <D1>", 9350},
    {"core_d2", 44, "観察記事枠線 <D2>", 9400},
    {"core_e1", 45, "標準貫入試験 <E1>", 9450},
    {"core_e2", 46, "ルジオン試験 <E2>", 9600},
    {"core_e3", 47, "ルジオン試験詳細データ <E3>", 9800},
    {"core_f", 48, "相対密度・相対稠度 <F>", 9850},
    {"core_g1", 49, "硬軟区分 <G1>", 9950},
    {"core_g1s", 50, "硬軟区分判定表 <G1S>", 10000},
    {"core_g2", 51, "コア形状区分 <G2>", 10100},
    {"core_g2s", 52, "コア形状区分判定表 <G2S>", 10150},
    {"core_g3", 53, "割れ目区分 <G3>", 10250},
    {"core_g3s", 54, "割れ目区分判定表 <G3S>", 10300},
    {"core_g4", 55, "風化区分 <G4>", 10400},
    {"core_g4s", 56, "風化区分判定表 <G4S>", 10450},
    {"core_g5", 57, "変質区分 <G5>", 10550},
    {"core_g5s", 58, "変質区分判定表 <G5S>", 10600},
    {"core_h", 59, "孔内水平載荷試験 <H>", 10700},
    {"core_i", 60, "ボーリング孔を利用した透水試験 <I>", 10850},
    {"core_jp", 61, "PS検層：P波試験 <J>", 10950},
    {"core_js", 62, "PS検層：S波試験 <J>", 11050},
    {"core_k", 63, "その他の原位置試験 <K>", 11150},
    {"core_l", 64, "試料採取 <L>", 11250},
    {"core_n", 65, "地盤材料の工学的分類 <N>", 11350},
    {"core_o1", 66, "地質時代区分 <O1>", 11400},
    {"core_o2", 67, "地層・岩体区分 <O2>", 11500},
    {"core_p", 68, "孔内水位 <P>", 11550},
    {"core_q1", 69, "掘削工程 <Q1>", 11650},
    {"core_q2", 70, "孔径・孔壁保護 <Q2>", 11700},
    {"core_q3", 71, "掘進速度 <Q3>", 11800},
    {"core_q4", 72, "コアチューブ・ビット <Q4>", 11850},
    {"core_q5", 73, "給圧 <Q5>", 11900},
    {"core_q6", 74, "回転数 <Q6>", 11950},
    {"core_q7", 75, "送水条件 <Q7>", 12000},
    {"core_r", 76, "断層・破砕帯区分 <R>", 12100},
    {"core_s1", 77, "コア採取率 <S1>", 12200},
    {"core_s2", 78, "最大コア長 <S2>", 12250},
    {"core_s3", 79, "RQD <S3>", 12300},
    {"core_t1", 80, "岩級区分 <T1>", 12350},
    {"core_t1s", 81, "岩級区分判定表 <T1S>", 12400},
    {"core_u1", 82, "保孔管 <U1>", 12500},
    {"core_u2", 83, "計測機器 <U2>", 12550},
    {"core_v1", 84, "地下水検層試験 <V1>", 12650},
    {"core_v2", 85, "地下水検層試験詳細データ <V2>", 12750},
    {"core_v3", 86, "地下水検層試験判定結果 <V3>", 12900},
    {"core_y", 87, "備考 <Y>", 12950},
    {"core_z", 88, "フリー情報 <Z>", 13000},
};
}  // namespace
namespace {

constexpr int kRowHeight = 270;
constexpr int kHeaderRows = 3;
constexpr int kDataRowsShown = 10;
constexpr qint32 kEmptyBase = 7200;
// The multi-line columns: <D1> report and <Y> naiyo.
constexpr long kReportRule = 9380;
constexpr long kNaiyoRule = 12990;

struct CodeTable {
    const char* name;
    qint32 kind;
};
const CodeTable kCodeTables[] = {
    {"ttgiBoringINVPurpose", 0},     {"ttgiBoringINVObject", 1},      {"ttgiBoringAcqCode", 2},
    {"ttgiBoringReadCode", 3},       {"ttgiBoringLand", 4},           {"ttgiBoringPillarType", 5},
    {"ttgiBoringConeMethod", 6},     {"ttgiBoringHammerCode", 7},     {"ttgiBoringNRecCode", 8},
    {"ttgiBoringTowerCode", 9},      {"ttgiBoringGkindcode1", 14},    {"ttgiBoringGkindcode2", 15},
    {"ttgiBoringGkindcode3", 16},    {"ttgiBoringGkindcode4", 17},    {"ttgiBoringPressMngCode", 18},
    {"ttgiBoringRujionClass", 19},   {"ttgiBoringMitsudo", 20},       {"ttgiBoringChodo", 21},
    {"ttgiBoringHardSoft", 22},      {"ttgiBoringCore", 23},          {"ttgiBoringCrack", 24},
    {"ttgiBoringWeather", 25},       {"ttgiBoringAbnormal", 26},      {"ttgiBoringLoadTest", 27},
    {"ttgiBoringTosuiTest", 28},     {"ttgiBoringSampling", 29},      {"ttgiBoringAgeCode1", 30},
    {"ttgiBoringAgeCode2", 31},      {"ttgiBoringAgeCode3", 32},      {"ttgiBoringDiggCode", 33},
    {"ttgiBoringLevelCode", 34},     {"ttgiBoringProtectCode", 35},   {"ttgiBoringProtectReason", 36},
    {"ttgiBoringWSendCode", 37},     {"ttgiBoringQualityCode", 38},   {"ttgiBoringSetTube", 39},
    {"ttgiBoringGWaterTest", 40},    {"ttgiBoringDataColorname", 46}, {"ttgiBoringDataLoadPattern", 47},
    {"ttgiBoringDataShakesway", 48}, {"ttgiBoringDataTestName", 49},  {"ttgiBoringDataRockName", 50},
    {"ttgiBoringDataTubeName", 51},  {"ttgiBoringDataBitName", 52},   {"ttgiBoringDataMeasureInstr", 53},
    {"ttgiBoringDataGWChk", 54},     {"ttDesignBoringDataT1S", 81},
};

// The block filled last and the edit list of each of its columns.
qint32 gCurrentTable = 0;
QStringList gColumnEditLists;

bool IsVariableTable(qint32 table) { return table == tnBORING_DATA_T1S || table == tnBORING_DATA_V2; }

qint32 NameTableOf(qint32 table) {
    return table == tnBORING_DATA_T1S ? tnBORING_DATA_T1S_NAME : table == tnBORING_DATA_V2 ? tnBORING_DATA_V2_NAME : 0;
}

// One column rule; rule 0 (an unreadable column) has no limit, class 0 and no code table.
struct ColumnRule {
    long id = 0;
    qint32 limit = 0;
    qint32 charClass = 0;
    QString field;
    QString codeTable;
};

ColumnRule RuleOf(long r) {
    ColumnRule rule;
    if (r <= 0)
        return rule;
    rule.id = r;
    rule.limit = mdlRuleCommon::RuleLong(r + 2);
    rule.charClass = mdlRuleCommon::RuleLong(r + 3);
    rule.field = mdlRuleCommon::RuleText(r + 6).trimmed();
    rule.codeTable = mdlRuleCommon::RuleText(r + 7).trimmed();
    return rule;
}

long ColumnRuleId(FlexGrid* g, int col) {
    if (!g || col < 0 || col >= g->Cols())
        return 0;
    return VbVal::LongOf(g->ColData(col));
}

// The edit kind and the alignment of R+4 ("2,7").
void SplitEditKind(long r, QString* editKind, int* alignment) {
    const QStringList parts = mdlRuleCommon::RuleText(r + 4).split(QLatin1Char(','));
    if (editKind)
        *editKind = parts.value(0).trimmed();
    if (alignment) {
        const int a = VbVal::LongOf(QVariant(parts.value(1).trimmed()));
        *alignment = a > 0 ? a : FlexGrid::flexAlignLeftCenter;
    }
}

// The edit list a column's code table gives: a word list's words, nothing for a picker or no kind, the
// name itself otherwise ("..." gives the ellipsis button).
QString EditListOf(const QString& codeTable) {
    const QString name = codeTable.trimmed();
    if (name.isEmpty() || name == QLatin1String("..."))
        return name;
    qint32 kind = -1;
    int flag = -1;
    if (GetColumnCodeKind(name, kind, flag) && flag == 0)
        return mdlDBAccess::GetWordList(kind, QStringLiteral("|"));
    return QString();
}

// Header texts, width, rule data and alignment of column col from rule r (headers from R+0 unless given).
void SetUpColumn(FlexGrid* g, int col, long r, const QStringList& headers) {
    for (int h = 0; h < kHeaderRows; ++h)
        g->SetTextMatrix(h, col, headers.value(h));
    g->SetColWidth(col, mdlRuleCommon::RuleLong(r + 1));
    g->SetColData(col, QVariant::fromValue<qint64>(r));
    g->SetCellData(0, col, mdlRuleCommon::RuleText(r + 8));
    g->SetCellData(1, col, mdlRuleCommon::RuleText(r + 5));
    g->SetCellData(2, col, mdlRuleCommon::RuleText(r + 7));
    QString editKind;
    int alignment = 0;
    SplitEditKind(r, &editKind, &alignment);
    for (int row = kHeaderRows; row < g->Rows(); ++row)
        g->SetCellData(row, col, editKind);
    g->SetColAlignment(col, alignment);
    g->SetMergeCol(col, true);
}

QStringList HeadersOf(long r) { return mdlRuleCommon::RuleText(r).split(QLatin1Char(',')); }

// The item names of a <T1S> or <V2> block of the boring, in stored order.
QStringList ReadItemNames(qint32 table, qint32 boringId) {
    QStringList names;
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(NameTableOf(table), QStringLiteral("[komokuname]"),
                                        QStringLiteral("[dataid] = ?"), QStringLiteral("rowid"), false, {boringId});
    while (rs && !rs.Eof()) {
        names << mdlDBAccess::FieldToText(rs.Value(QStringLiteral("komokuname")));
        rs.MoveNext();
    }
    return names;
}

// The text converted by class and byte limit; a reported change makes the conversion notice due.
QString Convert(const QString& text, const ColumnRule& rule) {
    const QString converted = mdlStringConv::ConvertString(text, rule.charClass, rule.limit, 0, false);
    if (!mdlStringConv::GetLastDescription().isEmpty())
        mdlStringConv::SetConvertNoticePending(true);
    return converted;
}

// A text of a column without byte limit (the free text of <Z>) keeps its line breaks: the conversion
// would drop them, so each line is converted on its own.
QString ConvertText(const QString& text, const ColumnRule& rule) {
    if (rule.limit > 0 || !text.contains(QLatin1Char('\n')))
        return Convert(text, rule);
    QStringList lines = QString(text).replace(kCrLf, QStringLiteral("\n")).split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = Convert(line, rule);
    return lines.join(kCrLf);
}

// The lines of a multi-line cell converted one by one, empty ones dropped.
QStringList ConvertLines(const QString& text, const ColumnRule& rule) {
    QStringList kept;
    const QStringList lines = QString(text).replace(kCrLf, QStringLiteral("\n")).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString converted = Convert(line, rule);
        if (!converted.isEmpty())
            kept << converted;
    }
    return kept;
}

bool Ok(bool done) {
    if (!done && Err::Number() == 0)
        Err::Raise(3021, QStringLiteral("カレント レコードがありません。"));
    return done;
}

// ---- Number formats ----

// A decimal number as digits and a power of ten: value = digits x 10^exponent.
struct Decimal {
    bool negative = false;
    QString digits;  // no leading zeros; "" for zero
    int exponent = 0;
};

bool ParseDecimal(const QString& text, Decimal& out) {
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?\\s*$"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return false;
    const QString whole = m.captured(2), fraction = m.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    bool ok = true;
    const int e = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt(&ok);
    if (!ok || e > 400 || e < -400)
        return false;
    QString digits = whole + fraction;
    int exponent = e - static_cast<int>(fraction.size());
    while (!digits.isEmpty() && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    while (!digits.isEmpty() && digits.back() == QLatin1Char('0')) {
        digits.chop(1);
        ++exponent;
    }
    out.negative = m.captured(1) == QLatin1String("-") && !digits.isEmpty();
    out.digits = digits;
    out.exponent = digits.isEmpty() ? 0 : exponent;
    return true;
}

// Adds one to a string of digits.
QString Increment(QString digits) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[i] == QLatin1Char('9'))
        digits[i--] = QLatin1Char('0');
    if (i < 0)
        return QLatin1Char('1') + digits;
    digits[i] = QChar(digits[i].unicode() + 1);
    return digits;
}

// The value times 10^decimals, rounded to a whole number, halves away from zero.
QString RoundedDigits(const Decimal& d, int decimals) {
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    const int shift = d.exponent + decimals;
    if (shift >= 0)
        return d.digits + QString(shift, QLatin1Char('0'));
    const int cut = -shift;
    const int keep = static_cast<int>(d.digits.size()) - cut;
    if (keep < 0)
        return QStringLiteral("0");
    QString kept = keep == 0 ? QStringLiteral("0") : d.digits.left(keep);
    if (d.digits[keep] >= QLatin1Char('5'))
        kept = Increment(kept);
    while (kept.size() > 1 && kept.front() == QLatin1Char('0'))
        kept.remove(0, 1);
    return kept;
}

QString FormatFixed(const Decimal& d, const QString& pattern) {
    const int point = static_cast<int>(pattern.indexOf(QLatin1Char('.')));
    const QString intPattern = point < 0 ? pattern : pattern.left(point);
    const QString fracPattern = point < 0 ? QString() : pattern.mid(point + 1);
    const int decimals = static_cast<int>(fracPattern.count(QLatin1Char('0')) + fracPattern.count(QLatin1Char('#')));
    const int minDecimals = static_cast<int>(fracPattern.count(QLatin1Char('0')));
    const int minInteger = static_cast<int>(intPattern.count(QLatin1Char('0')));
    QString all = RoundedDigits(d, decimals);
    if (all.size() <= decimals)
        all = QString(decimals - all.size() + 1, QLatin1Char('0')) + all;
    QString integer = all.left(all.size() - decimals);
    QString fraction = all.right(decimals);
    while (integer.size() > 1 && integer.front() == QLatin1Char('0'))
        integer.remove(0, 1);
    if (integer == QLatin1String("0") && minInteger == 0)
        integer.clear();
    if (integer.size() < minInteger)
        integer = QString(minInteger - integer.size(), QLatin1Char('0')) + integer;
    while (fraction.size() > minDecimals && fraction.back() == QLatin1Char('0'))
        fraction.chop(1);
    const bool zero = !all.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString out = integer;
    if (point >= 0 && (!fraction.isEmpty() || minDecimals > 0 || integer.isEmpty()))
        out += QLatin1Char('.') + fraction;
    return (d.negative && !zero ? QStringLiteral("-") : QString()) + out;
}

QString FormatScientific(const Decimal& d, const QString& pattern) {
    const int e = static_cast<int>(pattern.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive));
    const QString mantissa = pattern.left(e);
    const QString exponentPattern = pattern.mid(e + 1);
    const bool plusSign = exponentPattern.startsWith(QLatin1Char('+'));
    const int exponentDigits = std::max(1, static_cast<int>(exponentPattern.count(QLatin1Char('0'))));
    const int point = static_cast<int>(mantissa.indexOf(QLatin1Char('.')));
    const int decimals = point < 0 ? 0 : static_cast<int>(mantissa.size()) - point - 1;
    QString digits = QStringLiteral("0");
    int exponent = 0;
    if (!d.digits.isEmpty()) {
        exponent = static_cast<int>(d.digits.size()) - 1 + d.exponent;
        Decimal scaled = d;
        scaled.negative = false;
        scaled.exponent = -(static_cast<int>(d.digits.size()) - 1);  // 1 <= value < 10
        digits = RoundedDigits(scaled, decimals);
        if (digits.size() > decimals + 1) {  // 9.995 became 10.00
            digits.chop(1);
            ++exponent;
        }
    }
    digits = digits.rightJustified(decimals + 1, QLatin1Char('0'));
    QString out = digits.left(1);
    if (decimals > 0)
        out += QLatin1Char('.') + digits.mid(1);
    out += pattern.at(e);
    if (exponent < 0)
        out += QLatin1Char('-');
    else if (plusSign)
        out += QLatin1Char('+');
    out += QString::number(std::abs(exponent)).rightJustified(exponentDigits, QLatin1Char('0'));
    return (d.negative ? QStringLiteral("-") : QString()) + out;
}

}  // namespace

const DataForm* DataForms() { return kForms; }

void GetDataTableFromKey(const QString& key, qint32& boringId, int& table) {
    const DataForm* best = nullptr;
    for (const DataForm& form : kForms) {
        if (!key.startsWith(QLatin1String(form.keyWord)))
            continue;
        // "core_g1s" begins like "core_g1": the longer word wins.
        if (!best || std::strlen(form.keyWord) > std::strlen(best->keyWord))
            best = &form;
    }
    if (!best)
        return;
    boringId = static_cast<qint32>(VbVal::Val(key.mid(static_cast<int>(std::strlen(best->keyWord)))));
    table = best->table;
}

bool GetDataTableFromKey(const QString& key, qint32* boringId, qint32* table) {
    qint32 id = boringId ? *boringId : 0;
    int number = 0;
    GetDataTableFromKey(key, id, number);
    if (number == 0)
        return false;
    if (boringId)
        *boringId = id;
    if (table)
        *table = number;
    return true;
}

qint32 GetColumnRuleBase(qint32 table) {
    for (const DataForm& form : kForms)
        if (form.table == table)
            return form.ruleBase;
    return kEmptyBase;
}

bool GetColumnCodeKind(const QString& tableName, qint32& kind, int& pickerFlag) {
    for (const CodeTable& code : kCodeTables) {
        if (tableName == QLatin1String(code.name)) {
            kind = code.kind;
            pickerFlag = code.kind >= 46 && code.kind <= 54 ? 0 : 1;
            return true;
        }
    }
    kind = -1;
    pickerFlag = -1;
    return false;
}

qint32 GetColumnCodeKind(const QString& tableName, int* flag) {
    qint32 kind = -1;
    int pickerFlag = -1;
    GetColumnCodeKind(tableName, kind, pickerFlag);
    if (flag)
        *flag = pickerFlag;
    return kind;
}

void FillDetailGrid(FlexGrid* g, qint32 boringId, qint32 table) {
    if (!g)
        return;
    const qint32 base = GetColumnRuleBase(table);
    const int n = mdlRuleCommon::RuleRowCount(base);
    const bool variable = IsVariableTable(table) && n >= 3;

    g->SetRedraw(false);
    g->SetRows(0);
    g->SetCols(0);
    g->SetComboList(QString());
    g->SetEditable(FlexGrid::flexEDKbdMouse);
    g->SetAllowUserResizing(FlexGrid::flexResizeColumns);
    g->SetTabMovesCells(true);  // typing goes on in the block: Tab steps to the next cell
    g->SetRowHeightMin(kRowHeight);
    g->SetRowHeightMax(8 * kRowHeight);

    const QStringList names = variable ? ReadItemNames(table, boringId) : QStringList();
    const int columns = variable ? std::max(n, n + static_cast<int>(names.size()) - 1) : n;

    const QPalette pal = QApplication::palette();
    g->SetBackColor(pal.color(QPalette::Base));
    g->SetForeColor(pal.color(QPalette::Text));
    g->SetGridLines(FlexGrid::flexGridFlat);
    g->SetGridColor(pal.color(QPalette::Dark));
    g->SetBackColorFixed(pal.color(QPalette::Button));
    g->SetForeColorFixed(pal.color(QPalette::Text));
    g->SetBackColorBkg(pal.color(QPalette::Base));

    g->SetCols(columns + 1);
    g->SetRows(kHeaderRows + kDataRowsShown);
    g->SetFixedCols(1);
    g->SetFixedRows(kHeaderRows);
    g->SetColWidth(0, 240);
    for (int h = 0; h < kHeaderRows; ++h)
        g->SetTextMatrix(h, 0, QStringLiteral(" "));
    for (int c = 0; c < g->Cols(); ++c)
        g->SetColAlignment(c, FlexGrid::flexAlignLeftCenter);
    g->SetMergeCol(0, true);

    // Columns of the rules; in <T1S> and <V2> the third rule gives one column per item name.
    QStringList fields(g->Cols());
    for (int c = 1; c <= n && c <= columns; ++c) {
        const long r = base + 10L * c;
        SetUpColumn(g, c, r, HeadersOf(r));
        fields[c] = mdlRuleCommon::RuleText(r + 6).trimmed();
    }
    if (variable) {
        const long r3 = base + 30;
        const QString group = HeadersOf(r3).value(0);
        for (int k = 0; k < names.size(); ++k) {
            SetUpColumn(g, 3 + k, r3, {group, names[k], names[k]});
            fields[3 + k] = mdlRuleCommon::RuleText(r3 + 6).trimmed();
        }
    }
    for (int row = 0; row < g->Rows(); ++row)
        g->SetRowHeight(row, kRowHeight);
    g->SetAutoSizeMode(FlexGrid::flexAutoSizeColWidth);
    g->SetMergeCells(FlexGrid::flexMergeFixedOnly);
    for (int h = 0; h < kHeaderRows; ++h)
        g->SetMergeRow(h, true);

    // The records in vno order (ties in stored order).
    if (n > 0) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(table, QString(), QStringLiteral("[dataid] = ?"),
                                                            QStringLiteral("[vno], rowid"), false, {boringId});
        int row = kHeaderRows;
        while (rs && !rs.Eof()) {
            if (row >= g->Rows()) {
                g->SetRows(row + 1);
                g->SetRowHeight(row, kRowHeight);
                for (int c = 1; c < g->Cols(); ++c) {
                    QString editKind;
                    SplitEditKind(ColumnRuleId(g, c), &editKind, nullptr);
                    g->SetCellData(row, c, editKind);
                }
            }
            const int plain = variable ? 2 : columns;
            for (int c = 1; c <= plain; ++c) {
                QString value = mdlDBAccess::FieldToText(rs.Value(fields[c]));
                const long r = base + 10L * c;
                if (r == kReportRule || r == kNaiyoRule)
                    value.replace(QStringLiteral("\\n"), kCrLf);
                g->SetTextMatrix(row, c, value);
            }
            if (variable) {
                const QVariant joined = rs.Value(fields[3]);
                if (!joined.isNull()) {
                    const QStringList parts = mdlDBAccess::FieldToText(joined).split(QChar(0));
                    for (int k = 0; k < parts.size() && 3 + k < g->Cols(); ++k)
                        g->SetTextMatrix(row, 3 + k, parts[k]);
                }
            }
            ++row;
            rs.MoveNext();
        }
    }

    if (g->Cols() > 1)
        g->Select(kHeaderRows, 1);
    g->SetTopRow(kHeaderRows);
    g->SetLeftCol(1);
    g->SetTag(QStringLiteral("-1"));
    g->SetRedraw(true);
    LoadColumnComboLists(g);
    gCurrentTable = table;
}

void SaveDetailCell(FlexGrid* g, qint32 boringId, qint32 table, bool& failed) {
    if (!g) {
        failed = true;
        return;
    }
    if (g->Cols() == 0 || mdlDBAccess::GetTaskTableName(table).isEmpty())
        return;
    const bool variable = IsVariableTable(table);
    QVector<ColumnRule> rules(g->Cols());
    for (int c = 1; c < g->Cols(); ++c)
        rules[c] = RuleOf(ColumnRuleId(g, variable && c >= 3 ? 3 : c));

    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) {
        basErrTrap::ShowErrorMessage();
        failed = true;
        return;
    }
    const dao::Params who{boringId};
    bool done = mdlDBAccess::DeleteTableRows(table, QString(), QStringLiteral("[dataid] = ?"), who);
    if (done && variable)
        done = mdlDBAccess::DeleteTableRows(NameTableOf(table), QString(), QStringLiteral("[dataid] = ?"), who);
    int written = 0;
    if (done && g->Rows() > g->FixedRows()) {
        dao::Recordset rs =
            mdlDBAccess::OpenTableRecordset(table, QString(), QStringLiteral("[dataid] = ?"), QString(), false, who);
        done = Ok(static_cast<bool>(rs));
        for (int row = kHeaderRows; done && row < g->Rows(); ++row) {
            done = Ok(rs.AddNew()) && Ok(rs.SetValue(QStringLiteral("dataid"), boringId)) &&
                   Ok(rs.SetValue(QStringLiteral("vno"), static_cast<qint32>(row - 2)));
            QStringList joined;
            for (int c = 1; done && c < g->Cols(); ++c) {
                const ColumnRule& rule = rules[c];
                if (rule.field.isEmpty())
                    continue;
                const QString text = g->TextMatrix(row, c);
                if (variable && c >= 3) {
                    joined << Convert(text, rule);
                    continue;
                }
                const QString value = rule.id == kReportRule || rule.id == kNaiyoRule
                                          ? ConvertLines(text, rule).join(QStringLiteral("\\n"))
                                          : ConvertText(text, rule);
                done = Ok(rs.SetValue(rule.field, value));
            }
            if (done && variable && g->Cols() > 3 && !rules[3].field.isEmpty())
                done = Ok(rs.SetValue(rules[3].field, joined.join(QChar(0))));
            if (done)
                done = Ok(rs.Update());
            if (done)
                ++written;
        }
    }
    if (done && variable && written > 0) {
        dao::Recordset names = mdlDBAccess::OpenTableRecordset(NameTableOf(table), QString(),
                                                               QStringLiteral("[dataid] = ?"), QString(), false, who);
        done = Ok(static_cast<bool>(names));
        for (int c = 3; done && c < g->Cols(); ++c) {
            // A new column's title rows hold one blank: a name left blank is stored empty, which the
            // export and the import carry as an empty name.
            const QString name = g->TextMatrix(1, c).trimmed().isEmpty() ? QString() : g->TextMatrix(1, c);
            done = Ok(names.AddNew()) && Ok(names.SetValue(QStringLiteral("dataid"), boringId)) &&
                   Ok(names.SetValue(QStringLiteral("vno"), static_cast<qint32>(c - 2))) &&
                   Ok(names.SetValue(QStringLiteral("komokuname"), name)) && Ok(names.Update());
        }
    }
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        basErrTrap::ShowErrorMessage();
        mdlDBAccess::RollbackTransaction();
        failed = true;
    }
}

void LoadComboLists(FlexGrid* g) {
    gColumnEditLists.clear();
    if (!g)
        return;
    for (int c = 0; c < g->Cols(); ++c)
        gColumnEditLists << (g->Rows() > 2 ? EditListOf(g->CellData(2, c)) : QString());
}

void LoadColumnComboLists(FlexGrid* g) { LoadComboLists(g); }

void PrepareCellEdit(FlexGrid* g) {
    if (!g)
        return;
    const int c = g->Col();
    g->SetComboList(c >= 0 && c < gColumnEditLists.size() ? gColumnEditLists.at(c) : QString());
}

void ValidateDataCellEdit(FlexGrid* g, int row, int col, QString& text, bool& cancel) {
    (void)row;
    if (!g) {
        cancel = true;
        return;
    }
    const ColumnRule rule = RuleOf(ColumnRuleId(g, col));
    if (rule.id == kReportRule || rule.id == kNaiyoRule) {
        text = ConvertLines(text, rule).join(kCrLf);
    } else {
        const QString format = g->Rows() > 1 && col >= 0 && col < g->Cols() ? g->CellData(1, col) : QString();
        text = FormatCellValue(ConvertText(text, rule), format);
    }
    if (rule.codeTable.isEmpty() || rule.codeTable == QLatin1String("...") || text.isEmpty())
        return;
    qint32 kind = -1;
    int flag = -1;
    if (!GetColumnCodeKind(rule.codeTable, kind, flag) || flag != 0)
        return;
    if (mdlDBAccess::AddWordListItem(kind, text)) {
        while (gColumnEditLists.size() <= col)
            gColumnEditLists << QString();
        gColumnEditLists[col] = mdlDBAccess::GetWordList(kind, QStringLiteral("|"));
    }
    Err::Clear();
}

void ValidateDataCellEdit(FlexGrid* g, int col, QString& text, bool& cancel) {
    ValidateDataCellEdit(g, 0, col, text, cancel);
}

QString FormatCellValue(const QString& text, const QString& format) {
    if (text.isEmpty())
        return QString();
    const QString pattern = format.trimmed();
    if (pattern.isEmpty())
        return text;
    Decimal d;
    if (!ParseDecimal(text, d))
        return text;
    if (pattern.contains(QLatin1Char('E'), Qt::CaseInsensitive))
        return FormatScientific(d, pattern);
    return FormatFixed(d, pattern);
}

void SetupDataColumns(FlexGrid* g, int firstCol, int lastCol) {
    if (!g || g->Cols() < 2 || g->Rows() < kHeaderRows)
        return;
    const long r3 = ColumnRuleId(g, 1) - 10 + 30;
    const QStringList headers = HeadersOf(r3);
    for (int c = std::max(1, firstCol); c <= lastCol && c < g->Cols(); ++c)
        SetUpColumn(g, c, r3, headers);
    for (int h = 0; h < kHeaderRows; ++h)
        g->SetMergeRow(h, true);
    for (int c = static_cast<int>(gColumnEditLists.size()); c < g->Cols(); ++c)
        gColumnEditLists << EditListOf(g->CellData(2, c));
}

void ApplyDataColumnAlignment(FlexGrid* g, int firstRow, int lastRow) {
    if (!g || g->Cols() < 2)
        return;
    const long base = ColumnRuleId(g, 1) - 10;
    const int first = std::max(firstRow, g->FixedRows());
    const int last = std::min(lastRow, g->Rows() - 1);
    for (int c = 1; c < g->Cols(); ++c) {
        const long r = IsVariableTable(gCurrentTable) && c >= 3 ? base + 30 : base + 10L * c;
        QString editKind;
        int alignment = 0;
        SplitEditKind(r, &editKind, &alignment);
        for (int row = first; row <= last; ++row)
            g->SetCellData(row, c, editKind);
        g->SetColAlignment(c, alignment);
    }
}

qint32 CurrentDataTable() { return gCurrentTable; }

QStringList ColumnEditLists() { return gColumnEditLists; }

}  // namespace DvD20::mdlRuleBoringDATA_Other
