#pragma once
// The check settings windows as their openers make them, shared by grab and check-dialog.
#include <QString>
#include <QStringList>

namespace DvDCD2 {
class CheckSettingDialog;
}

namespace CheckSetForms {
// The forms this area builds.
QStringList Names();
// Makes and loads a form as its opener does; code is what the opener passes (hasCode false: the
// code the hub passes with the entry class's default editions). Null for an unknown name.
DvDCD2::CheckSettingDialog* Make(const QString& name, bool hasCode, int code);
}  // namespace CheckSetForms
