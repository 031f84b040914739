#pragma once
// The construction editors' side of a registration file, on their record: the conversion of a value
// by the item ids of either editor, the rows of the confirmation frmCorinsC filled from a CORINS or a
// TECRIS record, the ticked rows copied into the record, and the buttons themselves (choose the file,
// read it, confirm the rows, take the ticked ones). The window shows a pending conversion notice
// before and shows the record again after.
#include "manageinfo/editorkit/EditorKit.h"
#include "manageinfo/records/KojiRecord.h"

class QWidget;

namespace DvMNINF2 {

class frmCorinsC;
struct CorinsKarte;
struct TecrisKarte;

// The rows of frmCorinsC.
enum KojiConfirmRow : int {
    kcRosen = 0,
    kcName = 1,
    kcBunya = 2,
    kcGyoshu = 3,
    kcKosyu1 = 4,
    kcKosyu5 = 8,
    kcPlaceStart = 9,
    kcPlaceEnd = 10,
    kcBegin = 11,
    kcEnd = 12,
    kcPlace = 13,
    kcOrderCode = 14,
    kcOrderL = 15,
    kcOrderM = 16,
    kcOrderS = 17,
    kcCompName = 18,
    kcVersion = 19,
};

// The conversion rules of a construction editor by item id (the km items take kmDigits bytes).
QList<EditorKit::ItemRule> KojiInfoRules(KojiRecord::Edition edition, int kmDigits);
// The text converted as the item of the editor (unchanged for an item without a rule).
QString GetXMLStringKojiInfo(KojiRecord::Edition edition, int kmDigits, const QString& text, int itemId,
                             bool* changed = nullptr);

// The confirmation rows of a CORINS record: the names of its field, trade and work-kind codes looked
// up in Corins.dat (a code nobody lists, or a missing list, leaves the row without a value); row 19 the
// file's version for the newer editor only.
void FillCorinsRows(frmCorinsC& dialog, const CorinsKarte& karte, const QString& systemVersion,
                    KojiRecord::Edition edition);
// The rows a TECRIS record can fill (0, 1, 9, 11, 12, 14 to 17); the others blank.
void FillTecrisRows(frmCorinsC& dialog, const TecrisKarte& karte);
// The ticked rows copied into the record, converted by the editor's item ids. Work-kind and address
// rows are split at their first blank (a value without one adds nothing); row 0 of the newer editor
// appends a route. Returns the index of the route appended, -1 for none.
int TakeConfirmedRows(const frmCorinsC& dialog, KojiRecord& record);

// The buttons: True when rows were taken; routeAdded (when given) the route appended or -1. A
// cancelled file choice ends silently; a file that cannot be read or holds no record shows the
// button's message and changes nothing.
bool ImportCorinsFile(QWidget* owner, KojiRecord& record, int* routeAdded = nullptr);
bool ImportTecrisFile(QWidget* owner, KojiRecord& record, int* routeAdded = nullptr);

}  // namespace DvMNINF2
