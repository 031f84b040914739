#pragma once
// What every item controller shares: the rule blocks of the string table, the layout of the detail
// grid, the splitting and joining of stations, distance marks and angles, unit suffixes, unique file
// names, item keys and the clearing of grids and lists.
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QStringList>

class FlexGrid;
class ListItem;
class ListView;
class QWidget;

namespace DvD20::mdlRuleCommon {

// ---- Rule blocks (string table of the main program) ----
QString RuleText(long id);
// The numeric value of a rule text; "&H" and hexadecimal digits read as a 32-bit value.
qint32 RuleLong(long id);
qint32 TextToLong(const QString& text);
// The number of rows of the block at base.
int RuleRowCount(long base);

// ---- Detail grid protocol ----
// Step 1: drawing off, behaviour switches, row height limits, no drop-down list, width sizing.
void PrepareDetailGrid(FlexGrid* grid);
// Steps 4 and 5: the block's rows with their marks, captions, values, row data and cell data.
void LayoutDetailGrid(FlexGrid* grid, long base, const QStringList& values);
// Step 3: the empty grid (no record).
void EmptyDetailGrid(FlexGrid* grid);
// Step 6: row heights fitted, drawing on.
void FinishDetailGrid(FlexGrid* grid);
// Prepares and empties the detail grid (no controller applies).
void InitDetailGrid(FlexGrid* grid);
// The rule id R of a grid row (its row data); 0 when none.
long RowRuleId(FlexGrid* grid, int row);

// ---- Lists ----
void ClearListView(ListView* list);

// ---- Units ----
QString AddUnitM(const QString& text);
QString AddUnitMM(const QString& text);
QString AddUnitGcm3(const QString& text);
QString AddUnitPercent(const QString& text);
QString AddUnitKNm2(const QString& text);
QString AddUnitCm2d(const QString& text);
QString AddUnitDegree(const QString& text);
QString AddUnitPerLayer(const QString& text);
QString FormatExponent(const QString& text);
QString AddUnitM2kN(const QString& text);
QString RemoveUnit(const QString& text);

// ---- Stations, distance marks and angles ----
QString JoinStation(const QString& a, const QString& b);
QString JoinDistanceMark(const QString& a, const QString& b);
QString JoinDegMinSec(const QString& d, const QString& m, const QString& s);
void SplitStation(QString& text, QString& a, QString& b);
void SplitDistanceMark(QString& text, QString& a, QString& b);
void SplitDegMinSec(QString& text, QString& d, QString& m, QString& s);
void SplitLongitude(QString& text, QString& d, QString& m, QString& s, QString& f);
void SplitLatitude(QString& text, QString& d, QString& m, QString& s, QString& f);
QString FormatCoordinateText(const QString& text);
QString NormalizeCoordinate(const QString& text);

// ---- Files, keys, task ----
// A free name beside path (path itself, else base-n.ext for the first free n of 1..10000; a name
// without "." tries base-n); "" when all are taken.
QString GetUniqueFileName(const QString& path);
QString GetGyomuName();
qint32 GetKeyId(const QString& key, const QString& prefix);
bool StartsWith(const QString& text, const QString& prefix);
// The file properties dialog over owner; true when the user changed the file's times.
bool ShowFileProperty(const QString& path, QWidget* owner);

// ---- List texts ----
// "#,##0 KB" of a file's size in whole KB (1 to 1024 bytes are 1 KB, 0 bytes 0 KB); "- KB" without file.
QString FileSizeText(const QString& path, bool exists);
QString FileSizeText(const QFileInfo& file, bool exists);
QString FileSizeText(qint64 size, bool exists);
// The file's last change in the system's short date and short time; "" without file.
QString FileDateText(const QString& path, bool exists);
QString FileDateText(const QFileInfo& file, bool exists);
// The same of a last change given in milliseconds since the epoch (UTC).
QString FileDateText(qint64 modifiedMs);
// While one lives on a thread, FileDateText turns times into local ones through the UTC offset of
// each quarter hour met, asked of the system once, instead of once a row (the system's conversion
// reads the time zone anew on every call, which made long lists slow), and makes the text of each
// minute once (each second when the short time shows seconds). A fill opens one, so that a change of
// the time zone or the locale shows at the next fill.
class LocalTimeScope {
public:
    LocalTimeScope();
    ~LocalTimeScope();
    LocalTimeScope(const LocalTimeScope&) = delete;
    LocalTimeScope& operator=(const LocalTimeScope&) = delete;

private:
    friend QDateTime LocalTime(qint64 utcMs);
    friend QString FileDateText(qint64 modifiedMs);
    LocalTimeScope* previous_;
    QHash<qint64, int> offsets_;    // quarter hour since the epoch -> seconds east of UTC
    QHash<qint64, QString> texts_;  // local minute (or second) -> its FileDateText
    qint64 textUnitMs_ = 0;         // what one text spans: 0 until the first is made
};
// The local date and time of a moment given in milliseconds since the epoch (UTC).
QDateTime LocalTime(qint64 utcMs);
// Gives every shorter text of the column leading blanks up to the longest.
void PadColumn(ListView* list, const QString& columnKey);
// Writes the texts of a row by column key (the row text for the first column).
void SetListItemColumn(ListView* list, ListItem* item, const QString& columnKey, const QString& text);

// ---- Helpers of the text rules ----
// Convert(t, c): the character conversion with no length limit, mode 0, not forced.
QString Convert(const QString& text, qint32 charClass);
// The last n characters of n zeros followed by text.
QString Pad(const QString& text, int n);
// The last n characters of n blanks followed by text.
QString PadLeftBlanks(const QString& text, int n);

}  // namespace DvD20::mdlRuleCommon
