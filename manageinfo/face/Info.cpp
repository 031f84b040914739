/*
 * Runs one editing session per Show: the task database is opened, three codes from its applied
 * standards decide the masters and the editor window, the editor runs modally, and then the
 * masters and the task are closed. The choice, the masters opened and the load result stay in
 * members to be read afterwards. One static hook, shared by all Info objects, can act on the
 * visible editor.
 */
#include "manageinfo/face/Info.h"

#include "manageinfo/state/ManagementEditor.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "platform/base/ErrObject.h"

#include <QPointer>
#include <QTimer>

namespace DvMNINF2 {

namespace {

Info::ShownHook& Hook() {
    static Info::ShownHook hook;
    return hook;
}

}  // namespace

// The first matching test wins, so the order matters. With indexC 0, indexD 2 and photo 3, the
// photo test answers frmKojiInfoC with rule type 1 before indexD is looked at, while indexC 1
// gives rule type 0 whatever photo is. All zeros end at frmGyomuInfo.
EditorChoice ChooseEditor(qint32 indexC, qint32 indexD, qint32 photo) {
    if (indexC == 1 || indexC == 2)
        return {QStringLiteral("frmKojiInfoC"), 0};
    if (indexC == 6 || indexC == 7)
        return {QStringLiteral("frmKojiInfoC2"), 0};
    if (indexC == 4 || indexC == 5 || photo == 3 || photo == 4)
        return {QStringLiteral("frmKojiInfoC"), 1};
    if (indexD >= 1 && indexD <= 3)
        return {QStringLiteral("frmGyomuInfo"), -1};
    if (indexD == 4 || indexD == 5)
        return {QStringLiteral("frmGyomuInfo2"), -1};
    if (indexC != 0)
        return {QStringLiteral("frmKojiInfoC"), 0};
    return {QStringLiteral("frmGyomuInfo"), -1};
}

Info::Info(QObject* parent) : IManageInfo(parent) { mdlDv1DB::InitDatabaseEngine(); }

Info::~Info() { mdlDv1DB::ReleaseDatabases(); }

void Info::SetShownHook(ShownHook hook) { Hook() = std::move(hook); }

void Info::Show(QWidget* owner, qint32 cursorPosition) {
    mdlDv1DB::OpenTaskFile(m_dataFile);
    Err::Clear();
    // One call per code, as a missing task gives 0 for each.
    const qint32 indexC = mdlDv1DB::GetAppliedStandards().IndexC;
    const qint32 indexD = mdlDv1DB::GetAppliedStandards().IndexD;
    const qint32 photo = mdlDv1DB::GetAppliedStandards().Photo;
    Err::Clear();

    m_openedMasters.clear();
    // When both indexes are set, or neither is, no master is opened here, yet ChooseEditor still
    // names a window.
    const bool construction = indexC != 0 && indexD == 0;
    const bool work = indexD != 0 && indexC == 0;
    if (construction) {
        mdlDv1DB::OpenKojiInfo(true);
        mdlDv1DB::OpenCorinsMaster(true);
        if (mdlDv1DB::IsKojiInfoOpen())
            m_openedMasters << QStringLiteral("KojiInfo.dat");
        if (mdlDv1DB::IsCorinsOpen())
            m_openedMasters << QStringLiteral("Corins.dat");
    } else if (work) {
        mdlDv1DB::OpenDesignMaster(true);
        mdlDv1DB::OpenTecrisMaster(true);
        if (mdlDv1DB::IsDesignMasterOpen())
            m_openedMasters << QStringLiteral("DsgnInfo.dat");
        if (mdlDv1DB::IsTecrisOpen())
            m_openedMasters << QStringLiteral("Tecris.dat");
    }

    m_lastChoice = ChooseEditor(indexC, indexD, photo);
    // A guarded pointer: if the editor is destroyed while exec runs, the delete below gets null
    // and does nothing.
    QPointer<ManagementEditor> editor = EditorForms::Create(m_lastChoice.formName, owner);
    m_lastLoaded = true;
    if (editor) {
        if (m_lastChoice.ruleTypeKoji >= 0)
            editor->SetRuleTypeKoji(m_lastChoice.ruleTypeKoji);
        m_lastLoaded = editor->LoadForm();
        qint32 position = cursorPosition;
        editor->SetFocusPos(position);
        editor->setWindowModality(Qt::ApplicationModal);
        if (Hook()) {
            // The zero timer fires once exec runs its event loop. With the editor as context
            // object, the call is dropped if the editor is destroyed first.
            QTimer::singleShot(0, editor, [editor] {
                if (editor && editor->isVisible() && Hook())
                    Hook()(*editor);
            });
        }
        editor->exec();
        if (owner)
            owner->update();
        delete editor.data();
    }

    if (construction) {
        mdlDv1DB::CloseKojiInfo();
        mdlDv1DB::CloseCorinsMaster();
    } else if (work) {
        mdlDv1DB::CloseDesignMaster();
        mdlDv1DB::CloseTecrisMaster();
    }
    mdlDv1DB::CloseTask();
}

}  // namespace DvMNINF2
