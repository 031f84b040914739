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
// private folder inside the task folder and swaps them in only once the run committed.
//
// Before the run touches the task (the swap, the new task's mark, the add's hold) it looks at its
// medium: the data file's rows the run takes, its photo folder (PHOTO beside it; where that is
// missing, the disc prompt asks for it as the PHOTO.XML import asks for a disc: another folder, 無視
// or キャンセル), and every picture, figure and drawing those rows name, each missing or unreadable one
// asked about as a failed copy is (PhotoFileCopy). 中止 or キャンセル ends the run with the task as it
// was; a file passed over is not asked about again, and its photograph is not stored.
//
// The photo folder is followed wherever a link or a mount leads it, and refused, with each of its
// PIC, DRA and FIG, where it leads into what the run writes. Names read from the data file
// (pictures, figures, drawings) are relative names that must stay inside the photo folder once links
// are resolved, and so must the files of other extensions beside them and every file a replace or a
// new task copies: a link below the photo folder that leads out of it is not followed, in every mode;
// a name that leads out is not copied, and a finding names it.
//
// Every file the run writes is made new through the run's one writer (never over a file that is
// there) and recorded as made. A file that cannot be brought (missing, unreadable, a full disc) is
// asked about as the PHOTO.XML import asks (PhotoFileCopy): passed over with a finding, tried again,
// or the run ends. A photograph is stored only with its picture file in the task: one whose picture
// did not arrive is not stored (nor its table, drawings and notes), a figure that did not arrive is
// left out of its row, a drawing not stored, each with a finding. The add passes over every P, D and
// F name the task's folders hold (any extension, any case), so no file of the user's or a killed
// run's is ever written over or named. Everything the run writes into the databases is one
// transaction, committed after the copies were made durable; a run that fails or is stopped rolls it
// back and removes what it made and nothing else, so the task is as it was. A commit whose outcome the
// engine could not give (the disc failed past its commit point) fails the run all the same, but what it
// made goes only when the task, read afresh, holds none of it: an add's photographs, a replace's swap
// token (a swap that stands is finished, one the task cannot tell is left to the next open). A data file
// whose photo folder lies where the run writes is refused before anything is touched.
#include "common/PathRule.h"
#include "platform/dao/Dao.h"
#include "taskdb/AddedCopies.h"
#include "taskdb/TaskSettings.h"
#include "xmltools/photoimport/KeyedRows.h"
#include "xmltools/photoimport/RichTextBox.h"
#include "xmltools/shared/RecordCount.h"
#include "xmltools/shared/TargetFolder.h"
#include "taskdb/TaskFiles.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace DvD20::ImportJournal {
class Swap;
class NewTask;
class InPlaceRun;
}  // namespace DvD20::ImportJournal

namespace DvXMLD2 {

class ImportOwner;
class PhotoFileCopy;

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
    // Levels of the new task's folder made for the run before it started (the wizard's folder page):
    // the run's own, removed with what it made when it fails.
    void SetFoldersMadeForRun(const QStringList& folders) { m_madeForRun = folders; }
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
    // The files below folder, each folder's files before its sub-folders; no name beginning with "."
    // and no PICS or PICM folder; a link followed only where it stays inside folder, each folder
    // read once.
    static void CollectPhotoFiles(QStringList& list, const QString& folder);
    bool CopyManageInfo();
    bool CopySokuten();
    bool JoinFolderTree();
    // False, logged, when the folder's pictures could not be read or a new row not be edited.
    bool CopyPhotoData(qint32 targetFolder, qint32 sourceFolder, const QStringList& names, double progressBase);
    // Copies every file of the source's base name with one of the picture extensions (the source
    // itself when there is none) to the target's base name, each asked about as the copy asks when it
    // cannot be brought (none that was passed over when the medium was looked at). The file name of
    // the first one copied ("" when none arrived); *stopped when the run is to end.
    QString CopyPictureFiles(const QString& source, const QString& target, bool* stopped);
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
    // After the copy of the whole photo folder: a photograph whose picture file is not in the built
    // PHOTO folder (none named, a name that leads outside its folder, a file passed over) is dropped,
    // a figure not there cleared and a drawing not there dropped, each with a finding. False, logged,
    // when a table could not be read or written.
    bool DropWhatDidNotArrive();

private:
    bool Run();
    // The medium looked at before the task is touched (see above); false when the run is to end
    // (the data file cannot be read, the user stopped it). From then on the photo folder's listings
    // are kept in listings: each of its folders is read once a run.
    bool LookAtMedium(std::optional<PathRule::ListingScope>& listings);
    // The tree of the data file opened as db (LoadPhotoFolderTree).
    bool LoadTree(dao::Database db);
    // The photo folder: PHOTO beside the data file, else (needed: a row names a file) the one the
    // user points at in the disc prompt, which must lead into nothing the run writes; empty when the
    // user passed it over. False when the user stopped the run.
    bool FindPhotoFolder(bool needed);
    // The files of a picture named source (its path in the photo folder): those of its base name with
    // a picture extension, and the file named itself whatever its extension, each with the extension
    // of its copy; the names of those that lead out of the photo folder in *outside.
    QList<QPair<QString, QString>> PictureFiles(const QString& source, QStringList* outside) const;
    // A file of the photo folder named as the user knows it ("PHOTO/PIC/a.JPG").
    QString ShownFile(const QString& path) const;
    // Looks for the file of a name of the data file (sub: PIC, FIG, DRA) as the mode copies it (the
    // add: any file of the picture), asked about when missing or unreadable; what was passed over is
    // remembered. False when the user stopped the run.
    bool LookFor(const QString& sub, const QString& name);
    // The data file's rows the add reads, each table once (KeyedRows); false, logged, when its
    // photographs cannot be read.
    bool ReadSourceRows();
    // A line of the run's log that marks the run as failed (Log), or that tells the user what is no
    // failure (Note).
    void Log(const QString& line);
    void Note(const QString& line);
    // Logs the line with the pending error's reason, which it takes.
    void LogError(const QString& line);
    // The same naming the file it is about.
    void LogError(const QString& line, const QString& file);
    // Shows the line in a box, and logs it.
    void Fail(const QString& line);
    bool Cancelled();
    void Status(const QString& status1, const QString& status2);
    void Progress(double value);
    // The file of a name of the data file in its folder of the photo folder (as joined: *found is the
    // path on the disk, empty when it is missing); empty, with *outside, for a name that leads out of
    // the photo folder (by its text or through a link).
    QString SourceInside(const QString& subFolder, const QString& name, bool* outside, QString* found = nullptr) const;
    // The next P, D or F base name (without extension) from number on that no file of the task's
    // folder (any extension, any case) and no copy of this run holds.
    QString FreeName(QChar letter, qint64 number = 1);
    // The file of the data file's photo folder named as the user knows it ("PHOTO/PIC/a.JPG").
    QString Shown(const QString& subFolder, const QString& name) const;
    // A copy of the picture, figure or drawing name of sub (PIC, FIG, DRA) to the task under newBase:
    // the name stored ("" when nothing arrived, the finding said why), *shown the source as named.
    QString CopyNamed(const QString& sub, const QString& name, const QString& newBase, QString* shown, bool* stopped);
    bool OpenDatabases();
    bool CopyWholeFolder();
    bool TaskDatabaseSteps();
    bool Commit();

    ImportOwner* m_owner = nullptr;
    QString m_dataFile, m_currentKojiFile, m_saveTo, m_mediaDir, m_folderSaveTo;
    QStringList m_madeForRun;
    QString m_photoRoot;  // where the new photo.dt and PHOTO are built (the task folder, or a private one)
    int m_target = kTargetReplace;
    bool m_readKoji = false;
    bool m_completed = false;
    bool m_errorFlag = false;
    bool m_cancelled = false;
    bool m_committed = false;  // the run's transaction is committed: what it made stays
    bool m_keepMade = false;   // the task may hold the run's rows (a commit the engine could not give): the same
    // A replace: the journaled swap whose work folder holds the new photo.dt and PHOTO. A new task:
    // its mark of an unfinished import, and its removal when the run fails. An add: the task held
    // while the merge writes into it.
    std::unique_ptr<DvD20::ImportJournal::Swap> m_swap;
    std::unique_ptr<DvD20::ImportJournal::NewTask> m_newTask;
    std::unique_ptr<DvD20::ImportJournal::InPlaceRun> m_inPlace;
    DvD20::AddedCopies::Record m_addRecord;  // an add's record of its copies, for the repair of a killed run
    QList<FolderNode> m_tree;
    RecordCount m_photos;     // photographs of the folders read against rows added
    qint32 m_passedOver = 0;  // photographs not stored, each with a finding, as their picture did not arrive
    QHash<QChar, QSet<QString>> m_takenNames;  // P, D, F: the base names the task's folders hold (upper case)
    QHash<QChar, qint64> m_takenBelow;         // P, D, F: every number below it is taken
    QString m_photoFolder;                     // the data file's photo folder as found; empty when passed over
    QSet<QString> m_missing;     // names ("PIC/a.JPG") passed over as missing when the medium was looked at
    QSet<QString> m_unreadable;  // files (as on the disk) passed over as unreadable
    QSet<QString> m_outside;     // names that lead out of the photo folder, passed over (and said) when looked at
    // The data file's rows an add reads: photographs by folder, drawings and each kind of note by
    // photograph, measurement tables by id and their rows by table; the reason of one that could not
    // be read.
    KeyedRows m_sourcePhotos, m_sourceDrawings, m_sourceHeads, m_sourceTableRows;
    KeyedRows m_sourceNotes[4];
    QString m_drawingsUnread, m_tableRowsUnread, m_notesUnread[4];
    bool m_targetHasTables = false;  // the task's photo database has the measurement tables
    qint32 m_nextTableId = 0;        // the key of the next measurement table added (0: not read yet)
    // The files of each picture an add copies (PictureFiles), as the look at the medium found them.
    struct PictureFilesOf {
        QList<QPair<QString, QString>> files;
        QStringList outside;
    };
    QHash<QString, PictureFilesOf> m_pictureFiles;
    bool m_defaultFontsRead = false;
    PrintFont m_defaultFonts[3];  // the table columns' print fonts of the settings, read once a run
    quint32 m_defaultColours[3] = {0, 0, 0};
    std::unique_ptr<PhotoFileCopy> m_copy;
    RichTextBox m_box;
    dao::Workspace m_workspace;
    dao::Database m_targetDb;  // the photo database written
    dao::Database m_taskDb;    // the task database
    dao::Database m_source;
    TargetFolder m_written{QStringLiteral("photoimport")};  // where the run writes, and what it made there
};

}  // namespace DvXMLD2
