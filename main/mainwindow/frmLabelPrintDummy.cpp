#include "main/mainwindow/frmLabelPrintDummy.h"

#include "common/ComponentFactory.h"
#include "main/mainwindow/frmMain.h"
#include "common/PointerHourglass.h"
#include "platform/base/ErrObject.h"

namespace DvD20 {

frmLabelPrintDummy::frmLabelPrintDummy(QWidget* mainWindow, const QString& taskFolder)
    : QWidget(nullptr), mainWindow_(mainWindow),
      mainState_(mainWindow ? mainWindow->windowState() : Qt::WindowNoState) {
    setObjectName(QStringLiteral("frmLabelPrintDummy"));
    PointerHourglass hourglass;
    mObject = ComponentFactory::CreateAs<ILabelEditor>(QStringLiteral("DvLabel2.LabelEditor"));
    if (!mObject) {
        Err::Clear();
        return;
    }
    mObject->setParent(this);
    connect(mObject, &ILabelEditor::AppTerminate, this, &frmLabelPrintDummy::mObject_AppTerminate);
    if (auto* form = qobject_cast<frmMain*>(mainWindow_.data()))
        form->SetControlsUsable(false);
    mObject->SetShowType(2);
    mObject->SetCurrentFolder(taskFolder);
    mObject->Show();
    if (mainWindow_)
        mainWindow_->setWindowState(mainWindow_->windowState() | Qt::WindowMinimized);
}

frmLabelPrintDummy::~frmLabelPrintDummy() {
    // The main window comes back as it was.
    if (mainWindow_) {
        if (auto* form = qobject_cast<frmMain*>(mainWindow_.data()))
            form->SetControlsUsable(true);
        mainWindow_->setWindowState(mainState_);
    }
}

void frmLabelPrintDummy::mObject_AppTerminate() {
    if (mObject)
        mObject->deleteLater();
    mObject = nullptr;
    emit AppTerminate();
}

}  // namespace DvD20
