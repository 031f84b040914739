#include "label/face/LabelEditor.h"

#include "common/PointerHourglass.h"
#include "label/designer/basRegistry2.h"
#include "label/designer/frmDesign.h"
#include "label/state/LibraryState.h"

#include <QCoreApplication>

namespace DvLBL2 {

namespace {

QString WithSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

LabelEditor::LabelEditor(QObject* parent) : ILabelEditor(parent) { basRegistry2::GetRegPalam(); }

LabelEditor::~LabelEditor() {
    if (form_ && !form_->isVisible())
        delete form_;
}

frmDesign* LabelEditor::MainForm() const { return form_; }

qint32 LabelEditor::ShowType() const { return EditionCode; }

void LabelEditor::SetShowType(qint32 type) { EditionCode = type; }

QString LabelEditor::CurrentFolder() const { return WithSlash(folder_); }

void LabelEditor::SetCurrentFolder(const QString& folder) { folder_ = WithSlash(folder); }

void LabelEditor::Show() {
    {
        PointerHourglass hourglass;
        QCoreApplication::processEvents();
        if (form_ && form_->WasUnloaded()) {
            form_->deleteLater();
            form_ = nullptr;
        }
        if (!form_) {
            form_ = new frmDesign();
            connect(form_, &frmDesign::Unloaded, this, &LabelEditor::OnUnload);
        }
        form_->show();
        appBusy_ = true;
    }
    // The window opens the style file at its first activation, after the folder is known.
    if (!folder_.isEmpty())
        WorkFolder = WithSlash(folder_);
}

void LabelEditor::OnUnload() {
    appBusy_ = false;
    emit AppTerminate();
}

}  // namespace DvLBL2
