#pragma once
// One geology import: the geology part of a medium (BORING.XML and the files it governs) into the
// open task, replacing its geology data (ReadType 0), or into a new task folder (ReadType 2). The
// geology tables are emptied and filled again inside one transaction, in which the management file
// reader and the readers it drives nest their own; the files the readers listed are copied from the
// medium; only then the transaction commits and the geology edition is recorded.
//
// Nothing is lost when a run fails. In the replace mode the new BORING folder is built in a private
// folder of the task and takes the old one's place just before the commit, the old one moved aside
// into another private folder; a failed commit puts it back, and after the commit it goes to the
// trash. A failed new-task run removes what it wrote, as the delivery run does.
#include "xmltools/import/MediaImportRun.h"

#include <QString>

#include <memory>

class QTemporaryDir;

namespace DvXMLD2 {

class CImportBORINGXML : public MediaImportRun {
public:
    CImportBORINGXML();
    ~CImportBORINGXML() override;

    enum ReadTypes : qint32 {
        Replace = 0,
        NewTask = 2
    };
    qint32 ReadType() const { return m_readType; }
    void SetReadType(qint32 type) { m_readType = type; }

    // The run. True only when every step up to the end has run.
    bool ImportXML();

    // The geology tables the run empties, in order.
    static QStringList GeologyTables();

protected:
    // The BORING folder the run builds.
    QString TargetRoot() const override { return m_boringRoot; }

private:
    bool Run();
    bool Fail(const QString& text);
    // Puts the new BORING in place of the old one (moved aside); False (everything as before) when
    // that cannot be done.
    bool SwapBoring();
    void RestoreBoring();
    void SaveAppliedStandards(qint32 edition);

    qint32 m_readType = NewTask;
    QString m_boringRoot;
    // Replace mode: the private folder holding the new BORING, and the one holding the old.
    std::unique_ptr<QTemporaryDir> m_building;
    std::unique_ptr<QTemporaryDir> m_aside;
    QString m_oldBoring;
    QString m_oldBoringAside;
    bool m_swapped = false;
};

}  // namespace DvXMLD2
