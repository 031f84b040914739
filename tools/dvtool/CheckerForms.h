#pragma once
// The standalone checker's settings dialogs as its wizard makes them (bound to its profile), for
// `dvtool check-dialog --checker` and grab.
#include <QString>
#include <QStringList>

namespace DvDCD2 {
class CheckSettingDialog;
}

namespace CheckerForms {
QStringList Names();
// Makes and loads a form as the wizard does; without a code, the code the wizard passes for the
// newest editions (index 4, drawing 5, photo 9, survey 3; data-sheet kind 0). Null for an unknown name.
DvDCD2::CheckSettingDialog* Make(const QString& name, bool hasCode, int code);
}  // namespace CheckerForms
