#pragma once
// The main window's half of the pop-up cell editors, without windows: which editor and settings an
// edit kind names, the editor's inputs split from the cell text, and the cell text joined from the
// parts the editor's Click gives.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace DvD20::PopupCells {

enum class Editor {
    None,
    Calendar,
    Time,
    Integer,
    Decimal,
    DecimalNP,
    Sokuten,
    Coordinate,
    Coordinate2,
    FolderName,
    FileName
};

struct Settings {
    Editor editor = Editor::None;
    int len1 = 0;  // integer digits, first group, degrees
    int len2 = 0;  // fraction digits, second group
    QString unit;
    bool sign = false;
};

// The editor and settings of an edit kind; Editor::None for a kind without a pop-up.
Settings SettingsFor(qint32 editKind);
// The editor's class name ("frmInputDecimal"); "" for none.
QString EditorName(Editor editor);

// The inputs the main window sets from the cell text, in the order it sets them: property name and
// value as text (dates yyyy-mm-dd, Booleans "1" or "0"). The file-name editor takes fileExt and
// number (the drawing controller's current extension and number).
using Inputs = QList<QPair<QString, QString>>;
Inputs PrepareInputs(qint32 editKind, const QString& cellText, const QString& fileExt = QString(),
                     const QString& number = QString());

// The cell text of the parts an editor's Click (or DateClick, as yyyy-mm-dd) raised.
QString JoinParts(qint32 editKind, const QStringList& parts);

// Cells whose value a list dialog of the drawing stores as rows of its own (reference points, layers):
// the cell shows their summary and is set through its button only.
bool IsListDialogKind(qint32 editKind);

// An angle typed or pasted into a cell of a coordinate kind, read as the pop-up reads it: degrees,
// minutes and seconds separated by blanks or by the markers of the shown form (36 20 15.2, 36 度 20 分
// 15.2 秒), or the packed form of the kind (DDDMMSS, DDDMMSS.ffff, DDMMSS.ffff for a latitude of two
// degree digits; a leading "-" where the kind has room for it). Gives the parts the pop-up's Click
// gives (so JoinParts builds the value the controllers store); false for a text of another form.
// Kinds without the coordinate pop-ups are not angles: false, parts untouched.
bool IsAngleKind(qint32 editKind);
bool ReadTypedAngle(qint32 editKind, const QString& text, QStringList* parts);
// The message for a typed angle that could not be read.
QString TypedAngleMessage(qint32 editKind);

// A date typed or pasted into a cell of the date kind, in any form a date field takes ("2026/4/1",
// "20260401", TypedDate): the cell text the calendar gives ("2026-04-01"); an empty text stays empty.
// False for a text that is no date.
bool IsDateKind(qint32 editKind);
bool ReadTypedDate(const QString& text, QString* cellText);

// Splits at the first marker, comparing without regard to case and character width; both parts
// trimmed; a text without the marker is wholly the first part.
QPair<QString, QString> SplitAt(const QString& text, const QString& marker);
int FindMarker(const QString& text, const QString& marker, int from = 0);

}  // namespace DvD20::PopupCells
