#pragma once
// The work editors' side of a registration file, on their record: the conversion of a value by its
// item id, the additions to the address, work-field and keyword lists and to the routes, and the
// TECRIS and CORINS buttons (choose the file, read it, confirm the rows in frmTecris, take the ticked
// rows). The window shows a pending conversion notice before and shows the record again after. The
// record's edition chooses the item ids and the older editor's fixed grids.
#include "manageinfo/editorkit/EditorKit.h"
#include "manageinfo/records/WorkRecord.h"

class QWidget;

namespace DvMNINF2 {

class frmTecris;
struct CorinsKarte;
struct TecrisKarte;

// The conversion rules of the newer work editor by item id.
const QList<EditorKit::ItemRule>& GyomuInfo2Rules();
// The text converted as the item (unchanged for an item without a rule).
QString GetXMLStringGyomuInfo(const QString& text, int itemId, bool* changed = nullptr);
// The older work editor's rules, and the conversion of either edition.
const QList<EditorKit::ItemRule>& GyomuInfoRules();
QString GetXMLStringGyomuInfo(const QString& text, int itemId, WorkRecord::Edition edition, bool* changed = nullptr);

// Each returns the row (or route) that became current. An address's code stays empty when it repeats
// the last code above; a work-field code or keyword already listed adds nothing (-1), and in the
// older edition neither does one for which its grid has no empty row. AddRosenRow is the older
// edition's route grid: a route listed with the same code and name adds nothing.
int AddAddressRow(WorkRecord& record, const QString& code, const QString& address);
int AddBunyaCode(WorkRecord& record, const QString& code);
int AddKeyword(WorkRecord& record, const QString& keyword);
int AddRoad(WorkRecord& record, const QString& code, const QString& name);
int AddRosenRow(WorkRecord& record, const QString& code, const QString& name);

// The confirmation rows of a TECRIS record (row 10 the name of its main work content in Tecris.dat),
// and the ticked rows taken into the record; naiyoNames is the main work content list.
void FillTecrisRows(frmTecris& dialog, const TecrisKarte& karte, const QString& systemVersion);
void TakeTecrisRows(const frmTecris& dialog, const TecrisKarte& karte, WorkRecord& record,
                    const QStringList& naiyoNames);
// The same for a CORINS record (rows 2 to 6 and 8).
void FillCorinsRows(frmTecris& dialog, const CorinsKarte& karte);
void TakeCorinsRows(const frmTecris& dialog, const CorinsKarte& karte, WorkRecord& record);

// The buttons: True when rows were taken. A cancelled file choice ends silently; a file that cannot
// be read or holds no record shows the button's message and changes nothing.
bool ImportTecrisFile(QWidget* owner, WorkRecord& record, const QStringList& naiyoNames);
bool ImportCorinsFile(QWidget* owner, WorkRecord& record);

}  // namespace DvMNINF2
