#include "manageinfo/workeditors/WorkEditorForms.h"

#include "manageinfo/state/ManagementEditor.h"
#include "manageinfo/workeditors/frmGyomuInfo.h"
#include "manageinfo/workeditors/frmGyomuInfo2.h"

namespace DvMNINF2 {

void RegisterWorkEditors() {
    EditorForms::Register(QStringLiteral("frmGyomuInfo"), [](QWidget* owner) { return new frmGyomuInfo(owner); });
    EditorForms::Register(QStringLiteral("frmGyomuInfo2"), [](QWidget* owner) { return new frmGyomuInfo2(owner); });
}

}  // namespace DvMNINF2
