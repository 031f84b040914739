#include "mastereditor/MasterEditor.h"

#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "mastereditor/frmCSVReadOption.h"
#include "mastereditor/frmCandidateDsgn.h"
#include "mastereditor/frmKSSMaster.h"
#include "mastereditor/mdlMain.h"
#include "platform/ui/DialogHelpers.h"

#include <QWidget>

namespace DvMSTED2 {

namespace {

QString ConnectString(const QString& path) {
    return QStringLiteral("MS Access;DATABASE=") + path + QStringLiteral(";pwd=") + QString();
}

bool OpenInto(dao::Database& handle, const QString& path) {
    dao::Database db = mdlMain::Workspace().OpenDatabase(QString(), true, false, ConnectString(path));
    if (!db) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    handle = db;
    return true;
}

void Release(dao::Database& handle) {
    if (handle)
        handle.Close();
    handle = dao::Database();
}

}  // namespace

MasterEditor::MasterEditor(QObject* parent) : IMasterEditor(parent) { mdlMain::Main(); }

bool MasterEditor::OpenKojiInfo(const QString& path) {
    CloseKojiInfo();
    QString shortPath = basFileIO::GetShortPath(path);
    if (shortPath.isEmpty())
        shortPath = path;
    if (!basFileExist::PathExists(shortPath))
        return false;
    return OpenInto(mdlMain::KojiDb(), shortPath);
}

void MasterEditor::CloseKojiInfo() { Release(mdlMain::KojiDb()); }
bool MasterEditor::EditableKojiInfo() const { return !mdlMain::KojiDb().IsNothing(); }

bool MasterEditor::OpenPicInfo(const QString& path) {
    ClosePicInfo();
    return OpenInto(mdlMain::PicDb(), path);
}

void MasterEditor::ClosePicInfo() { Release(mdlMain::PicDb()); }
bool MasterEditor::EditablePicInfo() const { return !mdlMain::PicDb().IsNothing(); }

bool MasterEditor::OpenFolder(const QString& path) {
    CloseFolder();
    return OpenInto(mdlMain::FolderDb(), path);
}

void MasterEditor::CloseFolder() { Release(mdlMain::FolderDb()); }
bool MasterEditor::EditableFolder() const { return !mdlMain::FolderDb().IsNothing(); }

void MasterEditor::ShowMaster(QWidget* owner, qint32 masterNumber, qint32 param) {
    ShowMasterEx(owner, masterNumber, param);
}

qint32 MasterEditor::ShowMasterResult(QWidget* owner, qint32 masterNumber, qint32 param) {
    return ShowMasterEx(owner, masterNumber, param);
}

qint32 MasterEditor::ShowMasterEx(QWidget* owner, qint32 masterNumber, qint32 lParam, const QString& sParam1,
                                  const QString& sParam2, const QString& sParam3) {
    // An owner is a form when it is a widget that is a window.
    if (!owner || !owner->isWindow())
        return 0;
    qint32 result = 0;
    switch (masterNumber) {
    case 1:
    case 5: {
        if (!EditableKojiInfo())
            return 0;
        std::unique_ptr<frmCandidate> form(masterNumber == 5 ? new frmCandidateDsgn(owner) : new frmCandidate(owner));
        form->SetCurrentTab(1);
        form->SetCurrentCombo(lParam);
        DialogHelpers::ShowModal(form.get(), owner);
        result = -1;
        break;
    }
    case 3: {
        if (taikeiFile_.isEmpty())
            return 0;
        std::unique_ptr<frmCSVReadOption> form(new frmCSVReadOption(owner));
        DialogHelpers::ShowModal(form.get(), owner);
        if (form->Finished() && form->UpdateTaikeiData(taikeiFile_))
            result = -1;
        break;
    }
    case 4: {
        if (!EditableFolder())
            return 0;
        std::unique_ptr<frmKSSMaster> form(new frmKSSMaster(owner));
        const qint32 level = (lParam >= 1 && lParam <= 3) ? lParam - 1 : 0;
        form->SetLevel(level, sParam1, sParam2, sParam3);
        DialogHelpers::ShowModal(form.get(), owner);
        form->Unload();
        result = form->CancelSelect() ? 0 : -1;
        break;
    }
    default: return 0;
    }
    return result;
}

}  // namespace DvMSTED2
