#include "main/items/mdlRuleCommon.h"

#include "common/StringTable.h"
#include "common/mdlStringConv.h"
#include "main/items/ItemHost.h"
#include "main/items/frmEditFileProperty.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/VbVal.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QPalette>

#include <algorithm>
#include <charconv>

namespace DvD20::mdlRuleCommon {

namespace {
const QString kDeliverable = QStringLiteral("DvD20");
constexpr int kRowHeight = 270;

bool pathTaken(const QString& path) {
    QFileInfo info(path);
    return info.exists() || info.isSymLink();
}
}  // namespace

// ---- Rule blocks ----

QString RuleText(long id) { return StringTable::Text(kDeliverable, id); }

qint32 TextToLong(const QString& text) {
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        bool ok = false;
        const quint32 value = t.mid(2).toUInt(&ok, 16);
        return ok ? static_cast<qint32>(value) : 0;
    }
    return VbVal::LongOf(QVariant(t));
}

qint32 RuleLong(long id) { return TextToLong(RuleText(id)); }

int RuleRowCount(long base) { return qMax(0, RuleLong(base)); }

// ---- Detail grid protocol ----

void PrepareDetailGrid(FlexGrid* grid) {
    if (!grid)
        return;
    grid->SetRedraw(false);
    grid->SetEditable(FlexGrid::flexEDKbdMouse);
    grid->SetAllowUserResizing(FlexGrid::flexResizeColumns);
    grid->SetTabMovesCells(false);
    grid->SetWordWrap(true);
    grid->SetRowHeightMin(kRowHeight);
    grid->SetRowHeightMax(8 * kRowHeight);
    grid->SetComboList(QString());
    grid->SetAutoSizeMode(FlexGrid::flexAutoSizeColWidth);
}

static void applyColours(FlexGrid* grid) {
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

void EmptyDetailGrid(FlexGrid* grid) {
    if (!grid)
        return;
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetCols(0);
    grid->SetRows(0);
    grid->SetTag(QString::number(grid->Row()));
}

void LayoutDetailGrid(FlexGrid* grid, long base, const QStringList& values) {
    if (!grid)
        return;
    const int n = RuleRowCount(base);
    applyColours(grid);
    const bool countChanged = grid->Rows() != n;
    grid->SetCols(3);
    grid->SetRows(n);
    grid->SetFixedRows(0);
    grid->SetFixedCols(2);
    for (int col = 0; col < 3; ++col)
        grid->SetColAlignment(col, FlexGrid::flexAlignLeftCenter);
    for (int i = 1; i <= n; ++i) {
        const long r = base + 10L * i;
        const int row = i - 1;
        grid->SetTextMatrix(row, 0, RuleText(r + 1));
        grid->SetTextMatrix(row, 1, RuleText(r));
        grid->SetTextMatrix(row, 2, row < values.size() ? values.at(row) : QString());
        grid->SetRowHeight(row, kRowHeight);
        grid->SetRowData(row, QVariant::fromValue<qint64>(r));
        grid->SetCellData(row, 0, RuleText(r + 8));
        grid->SetCellData(row, 1, RuleText(r + 9));
        grid->SetCellData(row, 2, RuleText(r + 4));
    }
    grid->SetAutoSizeMode(FlexGrid::flexAutoSizeColWidth);
    grid->AutoSize(0, 1);
    if (countChanged && n > 0) {
        grid->Select(0, 2);
        grid->SetTag(QStringLiteral("-1"));
    }
}

void FinishDetailGrid(FlexGrid* grid) {
    if (!grid)
        return;
    grid->SetAutoSizeMode(FlexGrid::flexAutoSizeRowHeight);
    if (grid->Cols() > grid->FixedCols())
        grid->AutoSize(grid->FixedCols(), grid->Cols() - 1);
    grid->SetRedraw(true);
}

void InitDetailGrid(FlexGrid* grid) {
    if (!grid)
        return;
    PrepareDetailGrid(grid);
    applyColours(grid);
    EmptyDetailGrid(grid);
    FinishDetailGrid(grid);
}

long RowRuleId(FlexGrid* grid, int row) {
    if (!grid || row < 0 || row >= grid->Rows())
        return 0;
    return static_cast<long>(VbVal::ValOf(grid->RowData(row)));
}

// ---- Lists ----

void ClearListView(ListView* list) {
    if (!list)
        return;
    const bool visible = list->isVisible();
    list->setVisible(false);
    list->ClearItems();
    list->ClearColumns();
    list->setVisible(visible);
}

// ---- List texts ----

QString FileSizeText(const QString& path, bool exists) { return FileSizeText(QFileInfo(path), exists); }

QString FileSizeText(const QFileInfo& file, bool exists) { return FileSizeText(exists ? file.size() : 0, exists); }

QString FileSizeText(qint64 length, bool exists) {
    if (!exists)
        return QStringLiteral("- KB");
    const qint64 kb = length <= 0 ? 0 : (length - 1) / 1024 + 1;
    // The English locale's form (digits grouped by threes with commas), made directly: through the
    // locale it cost a long list more than the rest of its size column.
    char digits[24];
    const int count = static_cast<int>(std::to_chars(digits, digits + sizeof digits, kb).ptr - digits);
    QString text;
    text.reserve(count + count / 3 + 3);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0)
            text += QLatin1Char(',');
        text += QLatin1Char(digits[i]);
    }
    return text + QLatin1String(" KB");
}

QString FileDateText(const QString& path, bool exists) { return FileDateText(QFileInfo(path), exists); }

static QString dateText(const QDateTime& modified) {
    const QLocale locale = QLocale::system();
    return locale.toString(modified.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(modified.time(), QLocale::ShortFormat);
}

QString FileDateText(const QFileInfo& file, bool exists) { return exists ? dateText(file.lastModified()) : QString(); }

static thread_local LocalTimeScope* activeTimes = nullptr;

static qint64 floorDiv(qint64 value, qint64 unit) { return value >= 0 ? value / unit : (value + 1) / unit - 1; }

QString FileDateText(qint64 modifiedMs) {
    const QDateTime local = LocalTime(modifiedMs);
    LocalTimeScope* scope = activeTimes;
    if (!scope)
        return dateText(local);
    if (scope->textUnitMs_ == 0)
        scope->textUnitMs_ =
            QLocale::system().timeFormat(QLocale::ShortFormat).contains(QLatin1Char('s')) ? 1000 : 60 * 1000;
    const qint64 unit = floorDiv(modifiedMs + local.offsetFromUtc() * 1000LL, scope->textUnitMs_);
    auto kept = scope->texts_.constFind(unit);
    if (kept == scope->texts_.constEnd())
        kept = scope->texts_.insert(unit, dateText(local));
    return kept.value();
}

LocalTimeScope::LocalTimeScope() : previous_(activeTimes) { activeTimes = this; }

LocalTimeScope::~LocalTimeScope() { activeTimes = previous_; }

QDateTime LocalTime(qint64 utcMs) {
    if (!activeTimes)
        return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime);
    constexpr qint64 kQuarter = 15 * 60 * 1000;
    const qint64 quarter = floorDiv(utcMs, kQuarter);
    auto kept = activeTimes->offsets_.constFind(quarter);
    if (kept == activeTimes->offsets_.constEnd()) {
        // Zones change their offsets on quarter hours; a quarter whose ends differ (an old local
        // mean time, say) is converted moment by moment.
        const qint64 start = quarter * kQuarter;
        const int offset = QDateTime::fromMSecsSinceEpoch(start, Qt::LocalTime).offsetFromUtc();
        if (QDateTime::fromMSecsSinceEpoch(start + kQuarter - 1, Qt::LocalTime).offsetFromUtc() != offset)
            return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime);
        kept = activeTimes->offsets_.insert(quarter, offset);
    }
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::OffsetFromUTC, kept.value());
}

void PadColumn(ListView* list, const QString& columnKey) {
    if (!list)
        return;
    ColumnHeader* column = list->Column(columnKey);
    if (!column)
        return;
    const int sub = column->SubItemIndex();
    auto textOf = [&](ListItem* item) { return sub == 0 ? item->Text() : item->SubItem(sub); };
    // The texts' lengths are read once: the rows as long as the longest are not read again.
    const QList<ListItem*> items = list->Items();
    QVector<int> lengths;
    lengths.reserve(items.size());
    int longest = 0;
    for (ListItem* item : items) {
        lengths.append(static_cast<int>(textOf(item).size()));
        longest = qMax(longest, lengths.back());
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (lengths[i] >= longest)
            continue;
        ListItem* item = items[i];
        const QString text = textOf(item);
        const QString padded = QString(longest - text.size(), QLatin1Char(' ')) + text;
        if (sub == 0)
            item->SetText(padded);
        else
            item->SetSubItem(sub, padded);
    }
}

void SetListItemColumn(ListView* list, ListItem* item, const QString& columnKey, const QString& text) {
    if (!list || !item)
        return;
    ColumnHeader* column = list->Column(columnKey);
    if (!column)
        return;
    if (column->SubItemIndex() == 0)
        item->SetText(text);
    else
        item->SetSubItem(column->SubItemIndex(), text);
}

// ---- Units ----

static QString withUnit(const QString& text, const QString& unit) {
    return text.isEmpty() ? QString() : text + QLatin1Char(' ') + unit;
}

QString AddUnitM(const QString& t) { return withUnit(t, QStringLiteral("m")); }
QString AddUnitMM(const QString& t) { return withUnit(t, QStringLiteral("mm")); }
QString AddUnitGcm3(const QString& t) { return withUnit(t, QStringLiteral("g/cm3")); }
QString AddUnitPercent(const QString& t) { return withUnit(t, QStringLiteral("%")); }
QString AddUnitKNm2(const QString& t) { return withUnit(t, QStringLiteral("kN/㎡")); }
QString AddUnitCm2d(const QString& t) { return withUnit(t, QStringLiteral("cm2/d")); }
QString AddUnitDegree(const QString& t) { return withUnit(t, QStringLiteral("度")); }
QString AddUnitPerLayer(const QString& t) { return withUnit(t, QStringLiteral("回/層")); }

QString FormatExponent(const QString& text) {
    if (text.isEmpty())
        return QString();
    const double value = VbVal::Val(text);
    QString out = QString::number(value, 'e', 2).toUpper();
    // Two exponent digits at least, as "0.00E+00" writes them.
    const int e = out.indexOf(QLatin1Char('E'));
    if (e >= 0 && out.size() - e - 2 < 2)
        out.insert(e + 2, QLatin1Char('0'));
    return out;
}

QString AddUnitM2kN(const QString& text) {
    const QString formatted = FormatExponent(text);
    return formatted.isEmpty() ? QString() : formatted + QStringLiteral(" ㎡/kN");
}

QString RemoveUnit(const QString& text) {
    const int count = qMax(0, RuleLong(60000));
    for (int i = 1; i <= count; ++i) {
        const QString unit = RuleText(60000 + i);
        if (text.endsWith(unit))
            return text.left(text.size() - unit.size());
    }
    return text;
}

// ---- Stations, distance marks and angles ----

QString Convert(const QString& text, qint32 charClass) {
    return mdlStringConv::ConvertString(text, charClass, 0, 0, false);
}

QString Pad(const QString& text, int n) {
    const QString padded = QString(n, QLatin1Char('0')) + text;
    return padded.right(n);
}

QString PadLeftBlanks(const QString& text, int n) {
    if (n <= 0 || text.size() >= n)
        return text.right(n);
    // One string made: the blanks, then the text over their tail.
    QString padded(n, QLatin1Char(' '));
    std::copy(text.cbegin(), text.cend(), padded.begin() + (n - text.size()));
    return padded;
}

QString JoinStation(const QString& a, const QString& b) {
    if (a.isEmpty() && b.isEmpty())
        return QString();
    return a + QStringLiteral(" + ") + b;
}

QString JoinDistanceMark(const QString& a, const QString& b) { return JoinStation(a, b); }

QString JoinDegMinSec(const QString& d, const QString& m, const QString& s) {
    if (d.isEmpty() && m.isEmpty() && s.isEmpty())
        return QString();
    return d + QStringLiteral(" 度 ") + m + QStringLiteral(" 分 ") + s + QStringLiteral(" 秒");
}

static void splitPair(QString& text, QString& a, QString& b, int digitsA, int digitsB) {
    if (text.isEmpty()) {
        a.clear();
        b.clear();
        return;
    }
    a = Convert(QString(digitsA, QLatin1Char('0')) + text.left(digitsA), 1).right(digitsA);
    b = Convert(QString(digitsB, QLatin1Char('0')) + text.mid(digitsA, digitsB), 1).right(digitsB);
    text = JoinStation(a, b);
}

void SplitStation(QString& text, QString& a, QString& b) { splitPair(text, a, b, 4, 3); }
void SplitDistanceMark(QString& text, QString& a, QString& b) { splitPair(text, a, b, 3, 3); }

void SplitDegMinSec(QString& text, QString& d, QString& m, QString& s) {
    if (text.isEmpty()) {
        d.clear();
        m.clear();
        s.clear();
        return;
    }
    int start = 0;
    if (text.startsWith(QLatin1Char('-'))) {
        d = QStringLiteral("-") + Pad(Convert(text.mid(1, 3), 1), 3);
        start = 4;
    } else {
        d = Pad(Convert(text.mid(0, 3), 1), 3);
        start = 3;
    }
    m = Pad(Convert(text.mid(start, 2), 1), 2);
    s = Pad(Convert(text.mid(start + 2, 2), 1), 2);
    text = JoinDegMinSec(d, m, s);
}

static void splitAngle(QString& text, QString& d, QString& m, QString& s, QString& f, int degreeDigits) {
    if (text.isEmpty()) {
        d.clear();
        m.clear();
        s.clear();
        f.clear();
        return;
    }
    d = Pad(Convert(text.mid(0, degreeDigits), 1), degreeDigits);
    m = Pad(Convert(text.mid(degreeDigits, 2), 1), 2);
    s = Pad(Convert(text.mid(degreeDigits + 2, 2), 1), 2);
    f = Convert(text.mid(degreeDigits + 5, 4) + QStringLiteral("0000"), 1).left(4);
    text = JoinDegMinSec(d, m, s + QLatin1Char('.') + f);
}

void SplitLongitude(QString& text, QString& d, QString& m, QString& s, QString& f) { splitAngle(text, d, m, s, f, 3); }
void SplitLatitude(QString& text, QString& d, QString& m, QString& s, QString& f) { splitAngle(text, d, m, s, f, 2); }

QString FormatCoordinateText(const QString& text) {
    auto value = [](const QString& t) { return QString::number(static_cast<qint64>(VbVal::Val(t))); };
    if (text.size() == 8 && text.startsWith(QLatin1Char('-')))
        return value(text.left(4)) + QStringLiteral("度") + text.mid(4, 2) + QStringLiteral("分") + text.mid(6, 2) +
               QStringLiteral("秒");
    if (text.size() == 7)
        return value(text.left(3)) + QStringLiteral("度") + text.mid(3, 2) + QStringLiteral("分") + text.mid(5, 2) +
               QStringLiteral("秒");
    return text;
}

QString NormalizeCoordinate(const QString& text) {
    if (text.isEmpty())
        return QString();
    const QString t = mdlStringConv::ConvertString(text, 16, 0, 0, true);
    if (t.startsWith(QLatin1Char('-')))
        return QStringLiteral("-") + Pad(t.mid(1), 7);
    return Pad(t, 7);
}

// ---- Files, keys, task ----

QString GetUniqueFileName(const QString& path) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash >= 0 ? path.left(slash) : QString();
    const QString name = slash >= 0 ? path.mid(slash + 1) : path;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot + 1) : QString();
    const QString prefix = folder.isEmpty() && slash < 0 ? QString() : folder + QLatin1Char('/');
    if (!pathTaken(path) && !pathTaken(prefix + base))
        return path;
    for (int n = 1; n <= 10000; ++n) {
        const QString stem = prefix + base + QLatin1Char('-') + QString::number(n);
        const QString candidate = dot > 0 ? stem + QLatin1Char('.') + ext : stem;
        if (!pathTaken(candidate) && !pathTaken(stem))
            return candidate;
    }
    return QString();
}

QString GetGyomuName() {
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnGYOMU, QStringLiteral("[GyomuName]"), QString(), QString(), false);
    if (!rs || rs.Eof())
        return QString();
    return mdlDBAccess::FieldToText(rs.Value(QStringLiteral("GyomuName")));
}

qint32 GetKeyId(const QString& key, const QString& prefix) {
    if (prefix.isEmpty())
        return 0;
    return VbVal::LongOf(QVariant(key.mid(prefix.size())));
}

bool StartsWith(const QString& text, const QString& prefix) {
    return !prefix.isEmpty() && text.startsWith(prefix, Qt::CaseSensitive);
}

bool ShowFileProperty(const QString& path, QWidget* owner) {
    frmEditFileProperty dialog(owner);
    dialog.SetFileName(path);
    ItemHost::RunDialog(&dialog);
    return dialog.Edit();
}

}  // namespace DvD20::mdlRuleCommon
