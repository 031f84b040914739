#include "xmltools/face/XMLExport.h"

#include "platform/base/MsgBox.h"
#include "xmltools/export/frmExportXML.h"

#include <QWidget>

namespace DvXMLD2 {

void XMLExport::StartWizard(QWidget* owner) {
    frmExportXML wizard(owner);
    wizard.SetCurrentEditDvFile(m_dvFile);
    wizard.SetCurrentEditIVFile(m_ivFile);
    if (!wizard.Initialize()) {
        MsgBox::Show(QStringLiteral("提出データ作成ウィザードの初期化に失敗しました。"), MsgBox::vbExclamation,
                     wizard.windowTitle(), owner);
        return;
    }
    // Without a window (tests, the test driver) the wizard is not shown.
    if (!MsgBox::IsHeadless())
        wizard.exec();
    if (owner)
        owner->update();
}

}  // namespace DvXMLD2
