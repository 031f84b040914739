#pragma once
// One geology import: the geology part of a medium (BORING.XML and the files it governs) into the
// open task, replacing its geology data (ReadType 0), or into a new task folder (ReadType 2). The
// geology tables are emptied and filled again inside one transaction, in which the management file
// reader and the readers it drives nest their own; the files the readers listed are copied from the
// medium; only then the transaction commits and the geology edition is recorded.
//
// Nothing is lost when a run fails or dies. In the replace mode the new BORING folder is built in the
// work folder of a journaled swap and takes the old one's place after the commit (the old one to the
// trash); a run that dies is finished or rolled back by the next open or import. A commit whose outcome
// the engine could not give is settled as the open settles a dead run's: by the swap's token read afresh. A new task is marked
// incomplete until the last commit; a failed new-task run removes what it wrote, as the delivery run
// does.
#include "xmltools/import/MediaImportRun.h"

#include <QString>

#include <memory>

namespace dao {
class Database;
}
namespace DvD20::ImportJournal {
class Swap;
}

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
    // The folders a replace of the task's geology writes: its BORING folder and the work folders of
    // its swaps (a dead run's among them, which the next run removes).
    static QStringList ReplacedFolders(const QString& task);
    // Why a replace of the task's geology may not read the geology folder geologyFolder (it lies in,
    // or leads into, a folder the replace writes): the message, naming both; empty when it may.
    static QString ReplaceRefusal(const QString& geologyFolder, const QString& task);

protected:
    // The BORING folder the run builds.
    QString TargetRoot() const override { return m_boringRoot; }
    QStringList WrittenFolders() const override;

private:
    bool Run();
    bool Fail(const QString& text);
    // After the swap's commit: the new BORING put in place (Swap::Finish); false, said, when it was not.
    bool FinishSwap();
    // False, the engine's refusal pending, when the record could not be written.
    bool SaveAppliedStandards(dao::Database& db, qint32 edition);

    qint32 m_readType = NewTask;
    QString m_boringRoot;
    // Replace mode: the swap whose work folder holds the new BORING.
    std::unique_ptr<DvD20::ImportJournal::Swap> m_swap;
    bool m_committed = false;  // the swap's commit is made: nothing is undone
    bool m_keepMade = false;   // whether the swap's commit stands is the next open's to tell: nothing is undone
};

}  // namespace DvXMLD2
