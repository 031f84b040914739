#pragma once
// "DvManageInfo2.Info": shows the editor of a task's management information. Show opens the task
// database DataFile (the caller has closed its own connection), reads the applied standards, opens
// the masters the chosen edition needs, shows the editor chosen by the standards modally over the
// owner with the focus on the given item, and closes everything again. Creating an Info creates the
// library's workspace; destroying it closes every database the library opened.
#include "common/IManageInfo.h"

#include <QStringList>

#include <functional>

namespace DvMNINF2 {

class ManagementEditor;

// The editor a task's standards call for: the window's name and the construction editors' rule
// type (-1: the window has none).
struct EditorChoice {
    QString formName;
    qint16 ruleTypeKoji = -1;
};
EditorChoice ChooseEditor(qint32 indexC, qint32 indexD, qint32 photo);

class Info : public IManageInfo {
    Q_OBJECT
public:
    explicit Info(QObject* parent = nullptr);
    ~Info() override;

    QString DataFile() const override { return m_dataFile; }
    void SetDataFile(const QString& path) override { m_dataFile = path; }
    void Show(QWidget* owner, qint32 cursorPosition) override;

    // What the last Show did, for whoever reports it: the window chosen (shown or not), and the
    // masters it opened before creating the window, in the order KojiInfo.dat, Corins.dat,
    // DsgnInfo.dat, Tecris.dat.
    const EditorChoice& LastChoice() const { return m_lastChoice; }
    const QStringList& OpenedMasters() const { return m_openedMasters; }
    // What the editor's load returned (true when no editor was shown).
    bool LastLoadSucceeded() const { return m_lastLoaded; }

    // Runs once the editor is shown and active (the test driver and tests drive it from there).
    using ShownHook = std::function<void(ManagementEditor& editor)>;
    static void SetShownHook(ShownHook hook);

private:
    QString m_dataFile;
    EditorChoice m_lastChoice;
    QStringList m_openedMasters;
    bool m_lastLoaded = true;
};

}  // namespace DvMNINF2
