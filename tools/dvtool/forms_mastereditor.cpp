// The windows of the candidate-list editor and the photo-product chooser, as `grab` renders them.
#include "tools/dvtool/FormRegistry.h"

#include "common/mdlAppCommon.h"
#include "mastereditor/MasterEditor.h"
#include "mastereditor/frmCSVReadOption.h"
#include "mastereditor/frmCandidateDsgn.h"
#include "mastereditor/frmKSSMaster.h"
#include "mastereditor/frmLineText1.h"
#include "mastereditor/frmLineText2.h"
#include "photolaunch/frmSelectEditor.h"
#include "platform/ui/FileDialogs.h"
#include "tools/dvtool/DvCommand.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// A private copy of the program folder's design master, opened by the editor for the picture.
bool OpenMasterCopy(bool folder) {
    static QTemporaryDir dir;
    static DvMSTED2::MasterEditor editor;
    const QString copy = dir.path() + QStringLiteral("/DsgnInfo.dat");
    if (!QFile::exists(copy) && !QFile::copy(mdlAppCommon::GetAppPath() + QStringLiteral("/Data/DsgnInfo.dat"), copy)) {
        DvTool::Err(QStringLiteral("grab: the design master cannot be copied"));
        return false;
    }
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return folder ? editor.EditableFolder() || editor.OpenFolder(copy)
                  : editor.EditableKojiInfo() || editor.OpenKojiInfo(copy);
}

}  // namespace

static DvFormRegistrar candidateDsgn("frmCandidateDsgn", [](const DvFormContext&) -> QWidget* {
    if (!OpenMasterCopy(false))
        return nullptr;
    auto* form = new DvMSTED2::frmCandidateDsgn;
    form->SetCurrentTab(1);
    form->SetCurrentCombo(1);
    return form;
});

static DvFormRegistrar candidate("frmCandidate", [](const DvFormContext&) -> QWidget* {
    if (!OpenMasterCopy(false))
        return nullptr;
    auto* form = new DvMSTED2::frmCandidate;
    form->SetCurrentTab(1);
    form->SetCurrentCombo(1);
    return form;
});

static DvFormRegistrar lineText1("frmLineText1", [](const DvFormContext&) -> QWidget* {
    auto* form = new DvMSTED2::frmLineText1;
    form->setWindowTitle(QStringLiteral("新しい名前の追加"));
    form->SetEditMode(false);
    return form;
});

static DvFormRegistrar lineText2("frmLineText2", [](const DvFormContext&) -> QWidget* {
    auto* form = new DvMSTED2::frmLineText2;
    form->setWindowTitle(QStringLiteral("新しい名前の追加"));
    form->SetTextLabel(QStringLiteral("名称(&N):"));
    form->SetKanaLabel(QStringLiteral("概要(&C):"));
    form->SetEditMode(false);
    return form;
});

static DvFormRegistrar kssMaster("frmKSSMaster", [](const DvFormContext&) -> QWidget* {
    if (!OpenMasterCopy(true))
        return nullptr;
    auto* form = new DvMSTED2::frmKSSMaster;
    form->SetLevel(0, QString(), QString(), QString());
    return form;
});

// The window asks for its file when first shown: the picture answers that dialog with a cancel, so no
// real file dialog opens and the window shows as it stands with no file.
static DvFormRegistrar csvReadOption("frmCSVReadOption", [](const DvFormContext&) -> QWidget* {
    FileDialogs::SetAnswerer([](const FileDialogs::Request&, bool) { return QStringList(); });
    return new DvMSTED2::frmCSVReadOption;
});

static DvFormRegistrar selectEditor("frmSelectEditor",
                                    [](const DvFormContext&) -> QWidget* { return new DvIVED2::frmSelectEditor; });
