#include "main/items/mdlRuleBoringDATA_A.h"

#include "common/basErrTrap.h"
#include "common/mdlStringConv.h"
#include "main/items/RuleTableGrid.h"
#include "main/items/mdlRuleCommon.h"
#include "taskdb/BoringSerial.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FlexGrid.h"

#include <QMap>
#include <QStringList>

#include <iterator>

namespace DvD20::mdlRuleBoringDATA_A {

namespace {

constexpr long kRuleBase = 8500;
constexpr int kRows = 54;

// The field of each grid row; the coordinate rows 7 and 8 and the mesh code row 19 name their first
// field (the others follow).
const char* const kFields[kRows] = {
    "KojiName",   "INVName",     "INVPurpose",   "INVObject",  "boringName", "boringSum",   "boringNo",   "Longitude1",
    "Latitude1",  "AcqCode",     "ReadCode",     "Land",       "XDIM",       "X",           "YDIM",       "Y",
    "ZDIM",       "Z",           "INVAddr",      "Code1",      "OrderName",  "OrderTECRIS", "BeginDate",  "EndDate",
    "CompName",   "CompTEL",     "CompReader",   "CompDairi",  "CompCore",   "CompBoring",  "Altitude",   "TunnelLen",
    "PillarType", "TunnelAnger", "TunnelDirect", "Slope",      "ConeName",   "ConeSpec",    "ConeMethod", "EngineName",
    "EngineSpec", "EngineUnit",  "HammerCode",   "HammerName", "NRecCode",   "NRecName",    "PumpName",   "PumpSpec",
    "PumpUnit",   "TowerCode",   "ConstName",    "Pref",       "Harbor",     "INVPerson"};

const int kCodeRows[] = {2, 3, 9, 10, 11, 32, 38, 42, 44, 49, 50, 51, 52, 53};

// Word-list rows and their lists.
const QMap<int, qint32>& WordListRows() {
    static const QMap<int, qint32> rows{{24, 24}, {25, 25}, {26, 26}, {27, 27}, {28, 28}, {29, 29},
                                        {36, 30}, {39, 31}, {43, 32}, {45, 33}, {46, 34}};
    return rows;
}

QMap<qint32, QString>& CachedLists() {
    static QMap<qint32, QString> lists;
    return lists;
}

// The unit of a row shown with one; "" for the others.
QString UnitOfRow(int row) {
    if (row == 30 || row == 31)
        return QStringLiteral("m");
    if (row >= 33 && row <= 35)
        return QStringLiteral("度");
    return QString();
}

bool IsForcedRow(int row) {
    static const QList<int> rows{5, 6, 7, 8, 30, 31, 33, 34, 35, 37, 40, 47};
    return rows.contains(row);
}

bool ok(bool done) {
    if (!done && Err::Number() == 0)
        Err::Raise(3021, QStringLiteral("カレント レコードがありません。"));
    return done;
}

QString Text(const dao::Recordset& rs, const QString& field) { return mdlDBAccess::FieldToText(rs.Value(field)); }

dao::Recordset OpenTitle(qint32 boringId) {
    return mdlDBAccess::OpenTableRecordset(tnBORING_DATA_A, QString(), QStringLiteral("dataid=?"),
                                           QStringLiteral("dataid"), false, {boringId});
}

// The boring's own ボーリング連番 (tBORING), which names its exchange file; empty when the boring has
// no record or no number.
QString BoringNumber(qint32 boringId) {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING, QStringLiteral("boringNo"),
                                                        QStringLiteral("boringid=?"), QString(), false, {boringId});
    const QString number = rs && !rs.Eof() ? Text(rs, QStringLiteral("boringNo")).trimmed() : QString();
    Err::Clear();  // a boring that cannot be read has no number to keep the title to
    return number;
}

QString Digits(const QString& text, int from, int count) {
    return mdlRuleCommon::Pad(mdlRuleCommon::Convert(text.mid(from, count), 1), count);
}

}  // namespace

void LoadComboLists() {
    for (qint32 list : WordListRows())
        CachedLists()[list] = mdlDBAccess::GetWordList(list, QStringLiteral("|"));
    Err::Clear();
}

void FillDetailGrid(FlexGrid* grid, qint32 boringId) {
    if (!grid)
        return;
    dao::Recordset rs = OpenTitle(boringId);
    const bool found = rs && !rs.Eof();
    QStringList values;
    if (found) {
        for (int row = 0; row < kRows; ++row) {
            if (row == 7 || row == 8) {
                const QString stem = row == 7 ? QStringLiteral("Longitude") : QStringLiteral("Latitude");
                values << mdlRuleCommon::JoinDegMinSec(Text(rs, stem + QLatin1Char('1')),
                                                       Text(rs, stem + QLatin1Char('2')),
                                                       Text(rs, stem + QLatin1Char('3')));
            } else if (row == 19) {
                values << Text(rs, QStringLiteral("Code1")) + Text(rs, QStringLiteral("Code2")) +
                              Text(rs, QStringLiteral("Code3"));
            } else if (!UnitOfRow(row).isEmpty()) {
                values << JoinValueUnit(Text(rs, QString::fromLatin1(kFields[row])), UnitOfRow(row));
            } else {
                values << Text(rs, QString::fromLatin1(kFields[row]));
            }
        }
    }
    Err::Clear();
    RuleTableGrid::Fill(grid, kRuleBase, values, found);
    LoadComboLists();
}

void PrepareCellEdit(FlexGrid* grid) {
    if (!grid)
        return;
    const int row = grid->Row() - grid->FixedRows();
    static const QList<int> buttonRows{7, 8, 22, 23, 30, 31, 33, 34, 35};
    if (buttonRows.contains(row))
        grid->SetComboList(QStringLiteral("..."));
    else if (WordListRows().contains(row))
        grid->SetComboList(CachedLists().value(WordListRows().value(row)));
    else
        grid->SetComboList(QString());
}

bool GetRowCodeKind(int row, qint32& kind) {
    for (int k = 0; k < static_cast<int>(std::size(kCodeRows)); ++k)
        if (kCodeRows[k] == row) {
            kind = k;
            return true;
        }
    kind = -1;
    return false;
}

void SaveDetailCell(FlexGrid* grid, qint32 boringId, int row, QString& value, bool& failed) {
    if (!grid || row < 0 || row >= kRows) {
        failed = true;
        return;
    }
    const long r = mdlRuleCommon::RowRuleId(grid, row);
    const qint32 limit = r > 0 ? mdlRuleCommon::RuleLong(r + 2) : 0;
    const qint32 charClass = r > 0 ? mdlRuleCommon::RuleLong(r + 3) : 0;
    Err::Clear();
    QString shown = mdlStringConv::ConvertString(value, charClass, limit, 0, IsForcedRow(row));
    if (!mdlStringConv::GetLastDescription().isEmpty())
        mdlStringConv::SetConvertNoticePending(true);
    // The title's ボーリング連番 is the boring's own number, the one that names its exchange file in
    // BORING.XML: it follows the boring (its place in the list), never a number of its own.
    if (row == 6) {
        const QString number = BoringNumber(boringId);
        if (!number.isEmpty()) {
            if (!BoringSerial::Same(shown.trimmed(), number)) {
                MsgBox::Show(QStringLiteral("標題情報のボーリング連番は、このボーリングのボーリング連番 ") + number +
                                 QStringLiteral(" と同じでなければなりません(ボーリング交換用データファイルの名前に"
                                                "なる番号です)。番号を変えるには、ボーリング柱状図の一覧で並べ替えて"
                                                "ください。"),
                             MsgBox::vbExclamation, QStringLiteral("入力エラー"));
                failed = true;
                return;
            }
            shown = number;
        }
    }
    if (!mdlDBAccess::BeginTransaction()) {
        failed = true;
        return;
    }
    dao::Recordset rs = OpenTitle(boringId);
    bool done = ok(static_cast<bool>(rs));
    if (done)
        done = rs.Eof() ? ok(rs.AddNew()) && ok(rs.SetValue(QStringLiteral("dataid"), boringId)) : ok(rs.Edit());
    QMap<QString, QString> stored;
    if (row == 7 || row == 8) {
        const QString stem = row == 7 ? QStringLiteral("Longitude") : QStringLiteral("Latitude");
        QString d, m, s;
        SplitCoordinate(shown, row == 7 ? 3 : 2, d, m, s);
        stored.insert(stem + QLatin1Char('1'), d);
        stored.insert(stem + QLatin1Char('2'), m);
        stored.insert(stem + QLatin1Char('3'), s);
    } else if (row == 19) {
        QString a, b, c;
        SplitMeshCode(shown, a, b, c);
        stored.insert(QStringLiteral("Code1"), a);
        stored.insert(QStringLiteral("Code2"), b);
        stored.insert(QStringLiteral("Code3"), c);
    } else if (!UnitOfRow(row).isEmpty()) {
        QString number;
        SplitValueUnit(shown, UnitOfRow(row), number);
        stored.insert(QString::fromLatin1(kFields[row]), number);
    } else {
        stored.insert(QString::fromLatin1(kFields[row]), shown);
    }
    for (auto it = stored.cbegin(); done && it != stored.cend(); ++it)
        done = ok(rs.SetValue(it.key(), it.value()));
    if (done)
        done = ok(rs.Update());
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        basErrTrap::ShowErrorMessage();
        mdlDBAccess::RollbackTransaction();
        failed = true;
        return;
    }
    value = shown;
    // A new word joins its list and is offered at once (errors there leave the saved value alone).
    if (!value.isEmpty() && WordListRows().contains(row)) {
        const qint32 list = WordListRows().value(row);
        if (mdlDBAccess::AddWordListItem(list, value))
            CachedLists()[list] = mdlDBAccess::GetWordList(list, QStringLiteral("|"));
        Err::Clear();
    }
}

void SplitCoordinate(QString& text, int digits, QString& degrees, QString& minutes, QString& seconds) {
    if (text.isEmpty()) {
        degrees.clear();
        minutes.clear();
        seconds.clear();
        return;
    }
    degrees = Digits(text, 0, digits);
    minutes = Digits(text, digits, 2);
    seconds = Digits(text, digits + 2, 2) + QLatin1Char('.') +
              (mdlRuleCommon::Convert(text.mid(digits + 5, 4), 1) + QStringLiteral("0000")).left(4);
    text = mdlRuleCommon::JoinDegMinSec(degrees, minutes, seconds);
}

void SplitMeshCode(QString& text, QString& part1, QString& part2, QString& part3) {
    if (text.isEmpty()) {
        part1.clear();
        part2.clear();
        part3.clear();
        return;
    }
    part1 = Digits(text, 0, 4);
    part2 = Digits(text, 4, 2);
    part3 = Digits(text, 6, 2);
    text = part1 + part2 + part3;
}

void SplitValueUnit(QString& text, const QString& unit, QString& value) {
    if (text.isEmpty()) {
        value.clear();
        return;
    }
    const qsizetype at = unit.isEmpty() ? -1 : text.indexOf(unit);
    value = at >= 0 ? text.left(at).trimmed() : text;
    text = JoinValueUnit(value, unit);
}

QString JoinValueUnit(const QString& value, const QString& unit) {
    return value.isEmpty() ? QString() : value + QLatin1Char(' ') + unit;
}

}  // namespace DvD20::mdlRuleBoringDATA_A
