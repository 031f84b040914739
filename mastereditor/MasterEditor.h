#pragma once
// The master editor's public class ("DvMasterEditor2.MasterEditor"): opens the master databases the
// editor windows work on (shared by every object of the process, see mdlMain) and shows one editor
// window modally over its owner, chosen by master number: 1 the construction candidate lists, 3 the
// classification CSV import, 4 the work-type tree, 5 the design-services candidate lists. The main
// program reaches it through IMasterEditor; the further members serve the library and the test driver.
#include "common/IMasterEditor.h"

#include <QString>

namespace DvMSTED2 {

class MasterEditor : public IMasterEditor {
    Q_OBJECT

public:
    explicit MasterEditor(QObject* parent = nullptr);

    // Always false; setting it changes nothing.
    bool Portal() const override { return false; }
    void SetPortal(bool on) override { Q_UNUSED(on); }

    // The candidate database, opened exclusive and writable: false without a message for a missing
    // path, false with the shared error box when the open fails.
    bool OpenKojiInfo(const QString& path) override;
    void CloseKojiInfo() override;
    bool EditableKojiInfo() const;
    // The photo candidate and work-type databases: no existence test, so a missing file shows the error.
    bool OpenPicInfo(const QString& path);
    void ClosePicInfo();
    bool EditablePicInfo() const;
    bool OpenFolder(const QString& path);
    void CloseFolder();
    bool EditableFolder() const;

    // The classification file master number 3 writes.
    QString TaikeiFile() const { return taikeiFile_; }
    void SetTaikeiFile(const QString& path) { taikeiFile_ = path; }

    void ShowMaster(QWidget* owner, qint32 masterNumber, qint32 param) override;
    qint32 ShowMasterResult(QWidget* owner, qint32 masterNumber, qint32 param = 0);
    // -1 (true) or 0; 0 without a window for an owner that is no window, an unknown master number or a
    // master whose database (or classification file) is missing.
    qint32 ShowMasterEx(QWidget* owner, qint32 masterNumber, qint32 lParam = 0, const QString& sParam1 = QString(),
                        const QString& sParam2 = QString(), const QString& sParam3 = QString());

private:
    QString taikeiFile_;
};

}  // namespace DvMSTED2
