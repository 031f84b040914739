#pragma once
// The settings dialog behind each kind's settings button of the wizard: the check library's dialogs
// bound to the wizard profile ("xmlckwd", through the checker's registry access) with the checker's
// differences, and the checker's own photo dialog. Made and loaded as the wizard does it, shown
// modally over the wizard, and unloaded when it closes.
#include "datacheck/engine/CheckSettingStore.h"

#include <QStringList>

class QWidget;

namespace DvDCD2 {
class CheckSettingDialog;
}

namespace quelck3::SettingsDialogs {

// The wizard profile as a settings store for the library's dialogs.
DvDCD2::CheckSettingStore ProfileStore();

// The form of a kind's settings button ("frmCheckINDEX_D03" for kind 0 with index code 4 or 5, ...).
QString FormOfKind(int kind, qint32 code);
// Makes and loads the kind's dialog as the wizard does; code: the standard type the wizard passes to
// the kinds 0 to 5 (ignored for the others). Null for a kind outside 0 to 14.
DvDCD2::CheckSettingDialog* Make(int kind, qint32 code, QWidget* wizard);
// The same by form name (frmCheckDataSheetXML: the data-sheet dialog the chooser opens, code = sheet
// kind); null for a form the wizard does not open.
DvDCD2::CheckSettingDialog* MakeForm(const QString& form, qint32 code, QWidget* wizard);
QStringList FormNames();

// Makes, shows and unloads the kind's dialog.
void Show(int kind, qint32 code, QWidget* wizard);

}  // namespace quelck3::SettingsDialogs
