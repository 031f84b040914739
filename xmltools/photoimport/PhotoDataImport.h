#pragma once
// The import of the photo product's data file (Photo.ivg beside its PHOTO folder) into a task, and the
// new task and work information made from it: every step of the run, without a window, so that the
// wizard, the test driver and the tests drive the same code. The run reports through its owner
// (progress, status, the cancel question) and appends its failure lines to the owner's log.
//
// The data file is opened read-only, whatever its format (a Jet file through the database layer's
// reader). Replace and new task write photo.dt as an SQLite conversion of it: the template's tables
// holding exactly the data file's rows, column by column by name, with what the template lacks added
// as the data file defines it. A replace builds the new photo database and picture folder in a
// private folder inside the task folder and swaps them in only once the run completed.
//
// Names read from the data file (pictures, figures, drawings) are relative names that must stay
// inside their folder of its PHOTO folder, and so must the files of other extensions beside them;
// any other is not copied, its name is cleared, and a finding names it.
//
// Every file the run writes is made new (never over a file that is there) and recorded as made. A
// replace or new task that fails removes what it made and nothing else; an add keeps what it copied
// for the rows it has stored by then. A file in the way of a picture's copy (the user's, or one a
// killed run left) is named with the system's reason, and the picture's row names no file. A data
// file whose photo folder lies where the run writes is refused before anything is touched.
#include "platform/dao/Dao.h"
#include "taskdb/TaskSettings.h"
#include "xmltools/photoimport/RichTextBox.h"
#include "xmltools/shared/RecordCount.h"
#include "xmltools/shared/TargetFolder.h"
#include "taskdb/TaskFiles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace DvD20::ImportJournal {
class Swap;
class NewTask;
class InPlaceRun;
}  // namespace DvD20::ImportJournal

namespace DvXMLD2 {

class ImportOwner;

// The target options of the wizard's third page.
enum PhotoTarget : int {
    kTargetReplace = 0,
    kTargetAdd = 1,
    kTargetNewTask = 2
};

class PhotoDataImport {
public:
    PhotoDataImport();
    ~PhotoDataImport();

    void SetOwner(ImportOwner* owner) { m_owner = owner; }
    void SetDataFile(const QString& path) { m_dataFile = path.trimmed(); }
    void SetTarget(int option) { m_target = option; }
    void SetCurrentKojiFile(const QString& path) { m_currentKojiFile = path; }
    void SetSaveTo(const QString& folder) { m_saveTo = folder; }
    void SetReadKoji(bool value) { m_readKoji = value; }

    QString MediaDir() const { return m_mediaDir; }
    QString FolderSaveTo() const { return m_folderSaveTo; }
    // The run reached its end (step 8).
    bool Completed() const { return m_completed; }
    // The run failed, was cancelled or logged a line.
    bool ErrorFlag() const { return m_errorFlag; }

    // The four values the wizard's second page shows for an accepted data file.
    struct FileInfo {
        QString values[4];
    };
    // Recognises a data file (existing, named Photo.ivg, version 4.0 of the photo product); shows its
    // message boxes titled caption. An accepted file fills info.
    static bool CheckPhotoDataFile(const QString& path, const QString& caption, FileInfo* info);

    // The whole run; True when it completed.
    bool CreateTaskFromPhotoData();

    // Why a run reading dataFile refuses to write into task in target option (empty when it does
    // not): the data file or its photo folder lies where the run writes, or the run would write
    // within the photo folder it reads.
    static QString OwnSourceRefusal(const QString& dataFile, const QString& task, int option);

    // ---- Steps of the run (public for the tests) -------------------------------------------------
    // The folder tree of the data file: a root (index 0) standing for the construction, then one node
    // per folder whose parent is in the tree, by level then view number.
    struct FolderNode {
        qint32 folderId = 0;
        QString name;
        int parent = -1;  // index of the parent node; -1 for the root
        int depth = 1;    // GetNodeDepth: 1 for the root
        QString caption;
    };
    // False when the data file could not be read (the tree then holds what was read).
    bool LoadPhotoFolderTree();
    const QList<FolderNode>& Tree() const { return m_tree; }
    // The files below folder, each folder's files before its sub-folders; no link entered, no name
    // beginning with "." and no PICS or PICM folder.
    static void CollectPhotoFiles(QStringList& list, const QString& folder);
    bool CopyManageInfo();
    bool CopySokuten();
    bool JoinFolderTree();
    // False, logged, when the folder's pictures could not be read or a new row not be edited.
    bool CopyPhotoData(qint32 targetFolder, qint32 sourceFolder, const QStringList& names, double progressBase);
    // Copies every file of the source's base name with one of the picture extensions to the target's
    // base name; the extension of the first one copied ("" when none was). A file in the way of one
    // of them (*inTheWay) leaves none of them copied.
    QString CopyPictureFiles(const QString& source, const QString& target, bool* inTheWay = nullptr);
    qint32 CountChildFolders(qint32 parentId);
    qint32 CountFolderPictures(qint32 folderId);
    qint32 CountSourceFolderPictures(qint32 folderId);

    // The task database: the applied-standards record, the placeholder work record, the work
    // information from the data file's construction information.
    // Each false with the error pending.
    static bool SaveAppliedStandards(dao::Database db, const DvD20::AppliedStandards& record);
    static bool EnsureWorkRecord(dao::Database db);
    bool CopyWorkInfo();
    static QString GetDesignTemplateName() { return QStringLiteral("design.tpl"); }
    static QString GetDesignDatabaseName() { return DvD20::TaskFiles::DatabaseName(); }
    // The applied standards of a new task from the defaults of the program's settings.
    static DvD20::AppliedStandards NewTaskStandards();

    // The SQLite conversion of the data file written to target (see above); False with a log line.
    bool ConvertDataFile(const QString& target);
    // The file names the copied data file stores pass the path rule of a medium's names: one that
    // leads outside its folder is cleared, with a finding naming it (the photograph's row stays).
    // False, logged, when a table could not be read or written.
    bool ClearHostileNames();

private:
    bool Run();
    // A line of the run's log that marks the run as failed (Log), or that tells the user what is no
    // failure (Note).
    void Log(const QString& line);
    void Note(const QString& line);
    // Logs the line with the pending error's reason, which it takes.
    void LogError(const QString& line);
    bool Cancelled();
    void Status(const QString& status1, const QString& status2);
    void Progress(double value);
    // The file of a name of the data file in its folder of PHOTO; empty, with *outside, for a name
    // that leads out of that folder (by its text or through a link).
    QString SourceInside(const QString& subFolder, const QString& name, bool* outside) const;
    QString FreeName(const QString& folder, QChar letter) const;
    bool TaskDatabaseSteps();

    ImportOwner* m_owner = nullptr;
    QString m_dataFile, m_currentKojiFile, m_saveTo, m_mediaDir, m_folderSaveTo;
    QString m_photoRoot;  // where the new photo.dt and PHOTO are built (the task folder, or a private one)
    int m_target = kTargetReplace;
    bool m_readKoji = false;
    bool m_completed = false;
    bool m_errorFlag = false;
    bool m_cancelled = false;
    // A replace: the journaled swap whose work folder holds the new photo.dt and PHOTO. A new task:
    // its mark of an unfinished import, and its removal when the run fails. An add: the task held
    // while the merge writes into it.
    std::unique_ptr<DvD20::ImportJournal::Swap> m_swap;
    std::unique_ptr<DvD20::ImportJournal::NewTask> m_newTask;
    std::unique_ptr<DvD20::ImportJournal::InPlaceRun> m_inPlace;
    QList<FolderNode> m_tree;
    RecordCount m_photos;  // photographs of the folders read against rows added
    RichTextBox m_box;
    dao::Workspace m_workspace;
    dao::Database m_targetDb;
    dao::Database m_source;
    TargetFolder m_written{QStringLiteral("photoimport")};  // where the run writes, and what it made there
};

}  // namespace DvXMLD2
