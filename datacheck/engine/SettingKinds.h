#pragma once
// What the check library's settings and a caller's own settings of the same kinds (the standalone
// checker's profile under "xmlckwd") share: the edition sub-key a kind's code selects, the kind's
// section below a root, its value set, the reading of a stored number, and numbered slot arrays.
#include "datacheck/engine/mdlXMLCheckSetting.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

namespace DvDCD2::mdlXMLCheckSetting {

// "INDEX_D03", "PHOTO02", ... for the kinds kept by edition; empty for the kinds kept directly in the
// section.
QString SubkeyOf(Kind kind, qint32 code = 0);
// The kind's section below root ("xmlchkd\\INDEX_D03", or root itself).
QString SectionOf(const QString& root, Kind kind, qint32 code = 0);
// The kind's value set (code: the edition, or the sheet kind of the data sheets).
ValueSet SetOf(Kind kind, qint32 code = 0);
// A stored text as a 32-bit number, a fraction rounded half to even; false when it is no number or
// out of range.
bool StoredNumber(const QString& stored, qint32* number);

// Numbered slots, one array per kind (per sheet kind for the data sheets), a kind with two editions
// sized for the longer one: the back-up arrays of a check, or a caller's own.
class SlotTable {
public:
    QVector<qint32>& Of(Kind kind, qint32 dataSheetKind = 0);

private:
    static int Size(Kind kind, qint32 dataSheetKind);
    QHash<QString, QVector<qint32>> m_slots;
};

// Reads the numbers of a set into slots, value i into slot i: read gives a value's stored text (or
// its default as text); a text that is no number leaves its slot as it was.
void ReadNumbers(QVector<qint32>& slotArray, const ValueSet& set,
                 const std::function<QString(const SettingValue&)>& read);

}  // namespace DvDCD2::mdlXMLCheckSetting
