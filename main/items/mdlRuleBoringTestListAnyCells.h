#pragma once
// What the two grid layouts of the result list's data rows share: how a stored value is shown, which
// drop-down a row offers and how a typed text is turned into the stored value.
#include "platform/dao/Dao.h"

#include <QString>

class FlexGrid;

namespace DvD20::mdlRuleBoringTestListAny::Cells {

// The display form of a stored value.
enum class Shown {
    None,
    M,
    Gcm3,
    Percent,
    PercentNP,
    MM,
    KNm2,
    M2kN,
    Cm2d,
    Degree,
    PerLayer,
    DMS
};
// The drop-down of a row: a candidate list, the pop-up editor's button, or plain editing.
enum class Combo {
    None,
    Folders,
    Locations,
    Samples,
    Button
};
// Kept: saved as typed (converted as the option says); Removed: a trailing unit removed, converted as the
// option says; RemovedForced: the same, converted always; Exponent: unit removed, exponent form, no conversion.
enum class Save {
    Kept,
    Removed,
    RemovedForced,
    Exponent
};

// One value row of tBORING_ST_INFO (field null for a group row; "Longitude" and "Latitude" stand
// for their three fields).
struct ValueRow {
    const char* Field;
    Shown Display;
    Combo Drop;
    Save Mode;
};

QString DisplayText(Shown shown, const QString& stored);
// The display of a stored row value (the three parts of a longitude or latitude joined).
QString StoredDisplay(const dao::Recordset& rs, const ValueRow& row);
QString ComboText(Combo combo);
// The character conversion of a typed text; a converted character arms the main window's notice.
QString Converted(const QString& text, qint32 charClass, qint32 bytes, bool force);
// The typed text made the stored value by the row's save mode and rule (bytes, class).
QString StoredValue(const QString& text, Save mode, qint32 charClass, qint32 bytes);
// Writes a stored value into the row's field(s) of the edited record; a longitude or latitude is split
// into its parts and value becomes its display. False when the record refused it.
bool WriteValue(dao::Recordset& rs, const ValueRow& row, QString& value);
// The rule id, byte limit and character class of a grid row.
void RowRule(FlexGrid* grid, int row, long* rule, qint32* bytes, qint32* charClass);
// Passes done on; a failed step without a pending run-time error raises one, so that the shared error
// message has something to show.
bool Ok(bool done);

}  // namespace DvD20::mdlRuleBoringTestListAny::Cells
