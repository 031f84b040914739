#pragma once
// The import of a delivery's photograph index PHOTO.XML, with the photograph and drawing files beside
// it, into a task: its photographs replaced (ReadType 0), added to (1), or a new task filled (2).
// One run: prepare the target, open its two databases in the library's own state, let the reader
// of the file's edition write the records, copy the files it lists medium by medium, optionally carry
// the construction information into the work record, and commit everything in one transaction.
//
// The replace mode builds the new photo database and picture folder in a private folder inside the
// task folder; only once the run committed do they take the places of the old ones, which go to the
// trash. One the trash refuses stays in the task folder under a name of its own, which Notes says: the
// run has succeeded all the same. A failed or cancelled replace leaves the task's photographs as they
// were.
//
// Every file the run writes is made new (never over a file that is there) and recorded as made; a
// run that ends before its commit removes those and nothing else; one whose commit the engine could not
// give fails all the same, and keeps them unless the task, read afresh, holds none of its rows (an
// add's photographs, a replace's swap token, whose swap is finished when it stands). A file that
// cannot be brought is asked about (PhotoFileCopy); a file in the way of a copy (the user's, or one a
// killed run left) fails the run, named with the system's reason. A photograph must not name a file
// the medium did not bring: after the copies, inside the transaction, the photographs the run wrote
// whose picture did not arrive are dropped, and so are the drawings whose file did not, each with a
// finding. A medium that lies where the run writes is refused before anything is touched.
//
// Every failure record of the run, the reader's included, ends up in ErrorLogs as a text finding.
#include "platform/dao/Dao.h"
#include "xmltools/shared/CErrorLogs.h"
#include "xmltools/shared/CFiles.h"
#include "xmltools/shared/TargetFolder.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace DvXMLD2 {

class ImportOwner;
class PhotoFileCopy;

class CImportPHOTOXML {
public:
    CImportPHOTOXML() = default;

    ImportOwner* Owner() const { return m_owner; }
    void SetOwner(ImportOwner* owner) { m_owner = owner; }
    CFiles& Files() { return m_files; }
    CErrorLogs& ErrorLogs() { return m_errorLogs; }
    QString MediaDir() const { return m_mediaDir; }
    void SetMediaDir(const QString& folder);  // trailing separators dropped
    QString MediaNo() const { return m_mediaNo; }
    void SetMediaNo(const QString& value) { m_mediaNo = value; }
    QString MediaCnt() const { return m_mediaCnt; }
    void SetMediaCnt(const QString& value) { m_mediaCnt = value; }
    QString KojiName() const { return m_kojiName; }
    void SetKojiName(const QString& value) { m_kojiName = value; }
    QString SaveFolder() const { return m_saveFolder; }
    void SetSaveFolder(const QString& folder) { m_saveFolder = folder; }
    // Levels of the new task's folder made for the run before it started (the wizard's folder page):
    // the run's own, removed with what it made when it fails.
    void SetFoldersMadeForRun(const QStringList& folders) { m_madeForRun = folders; }
    bool CutString() const { return m_cutString; }
    // What the run tells the user beside its findings that is no failure (what a dead run left and
    // this run repaired, an old photo database or folder the trash refused, kept in the task folder),
    // one line each.
    QStringList Notes() const { return m_notes; }
    void SetReadKoji(bool value) { m_readKoji = value; }
    void SetReadType(qint32 value) { m_readType = value; }

    // The DTD_version attribute of the file's root element (name compared without regard to case);
    // empty when the file is missing, does not parse up to its root or has none. The records are not
    // read: a file faulty further on fails the reader's own read, with the same finding whichever
    // edition's reader reads it.
    static QString GetDTDVersionString(const QString& xmlFile);

    // The whole run; True when it committed.
    bool ImportXML();

    // Why a run reading the medium at mediaDir refuses to write into task in mode readType (empty
    // when it does not): the medium lies where the run writes.
    static QString OwnSourceRefusal(const QString& mediaDir, const QString& task, qint32 readType);

    // The drive type of a path as the copy sees it (2 a fixed disk); tests put in their own.
    using DriveTypeProbe = std::function<int(const QString& path)>;
    static void SetDriveTypeProbe(DriveTypeProbe probe);

private:
    struct Run;
    // Each entry's FileName lies below targetFolder (the folder of the photo database written); the
    // FileName of each entry copied goes into arrived. An entry without a medium number (0) is looked
    // for in MediaDir, the medium the run was given, before the media firstMedium to lastMedium.
    bool CopyPhotoFiles(CFiles& files, const QString& targetFolder, qint32 firstMedium, qint32 lastMedium,
                        double progressFrom, double progressTo, PhotoFileCopy& copy, QSet<QString>& arrived);
    // Drops the photographs from id firstId on whose picture did not arrive, and their drawings whose
    // file did not, each with a finding naming the file (shown: by its target, the name the medium
    // gives it); false, logged, when the photo database could not be read or written.
    bool DropWhatDidNotArrive(dao::Database photoDb, const QHash<QString, QString>& shown, const QSet<QString>& arrived,
                              qint32 firstId);
    bool CopyKojiInfo(dao::Database taskDb, dao::Database photoDb);
    // False with the error pending.
    bool AddPlaceholderWorkRecord(dao::Database taskDb);
    void Log(const QString& text);
    void Fail(const QString& text);
    bool QuestionCancel();
    void Status(const QString& status1, const QString& status2);
    void Progress(double value);

    ImportOwner* m_owner = nullptr;
    CFiles m_files;
    CErrorLogs m_errorLogs;
    QStringList m_notes;
    QString m_mediaDir, m_mediaNo, m_mediaCnt, m_kojiName, m_saveFolder;
    QStringList m_madeForRun;
    bool m_cutString = false;
    bool m_readKoji = false;
    qint32 m_readType = 0;
    TargetFolder m_target{QStringLiteral("photoimport")};  // where the run writes, and what it made there
};

}  // namespace DvXMLD2
