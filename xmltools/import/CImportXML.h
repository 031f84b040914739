#pragma once
// One delivery import: from a medium's index file it builds a new task folder with its sub-folders
// and both databases, reads the part files (index, report, drawing, photograph, survey, geology)
// with the reader of each file's edition, copies what the readers list from one or several media
// into the task folder and records the applied guideline editions.
//
// The medium is hostile input. Every name it gives is joined inside its folder (PathRule): a source
// outside the medium, a target outside the task folder, or a target the run did not write from that
// source is not copied and gives a finding. A run that ends with False (a reader's failure, a
// confirmed cancel, an abort in a copy box) removes, newest first, every file it wrote and every
// folder it made that is then empty: what the target held before is never touched.
#include "taskdb/TaskSettings.h"
#include "xmltools/export/CErrorLogs.h"
#include "xmltools/export/CFiles.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace DvXMLD2 {

class ImportOwner;
class ImportReader;

class CImportXML {
public:
    CImportXML();
    ~CImportXML();
    CImportXML(const CImportXML&) = delete;
    CImportXML& operator=(const CImportXML&) = delete;

    ImportOwner* Owner() const { return m_owner; }
    void SetOwner(ImportOwner* owner) { m_owner = owner; }
    // Created with the run; stays empty.
    const CFiles& Files() const { return m_files; }
    CErrorLogs& ErrorLogs() { return m_errorLogs; }
    QString INDEXDFileName() const { return m_indexFileName; }
    void SetINDEXDFileName(const QString& name) { m_indexFileName = name; }
    // The folder of the current medium; setting it removes trailing separators and adds the folder
    // to the media folder list.
    QString MediaDir() const { return m_mediaDir; }
    void SetMediaDir(const QString& folder);
    QString MediaNo() const { return m_mediaNo; }
    void SetMediaNo(const QString& text) { m_mediaNo = text; }
    QString MediaCnt() const { return m_mediaCnt; }
    void SetMediaCnt(const QString& text) { m_mediaCnt = text; }
    QString GyomuName() const { return m_gyomuName; }
    void SetGyomuName(const QString& text) { m_gyomuName = text; }
    QString SaveFolder() const { return m_saveFolder; }
    void SetSaveFolder(const QString& folder);
    bool CutString() const { return m_cutString; }

    // The DTD_version attribute of a file's root (name compared without regard to case); empty for a
    // missing or unreadable file.
    static QString GetDTDVersionString(const QString& xmlFile);
    // The text of 基礎情報/適用要領基準; empty when missing.
    static QString GetStdVersionString(const QString& xmlFile);

    // The run. True only when every step up to the end has run.
    bool ImportXML();
    // The editions recorded so far (written into the task at the end of a successful run).
    const DvD20::AppliedStandards& Standards() const { return m_standards; }

    // The media folder list: distinct folders in the order they became known.
    QString MediaDirItem(qint32 index) const;
    qint32 MediaDirCount() const { return static_cast<qint32>(m_mediaDirs.size()); }
    void AddMediaDir(const QString& folder);

    // The services for a delivery spread over several media. LocatePartFile: 1 found (MediaDir names
    // the folder holding rel), 2 ignored, 0 cancelled. The copies: False when the user aborted.
    qint32 LocatePartFile(const QString& rel);
    bool CopyMediaFiles(const CFiles& files, double from, double to);
    bool CopyPhotoFiles(const CFiles& files, qint32 first, qint32 last, double from, double to);

    // Which drive type a folder lies on (2 = fixed disk); replaceable for tests.
    using DriveTypeProbe = std::function<int(const QString& path)>;
    static void SetDriveTypeProbe(DriveTypeProbe probe);

private:
    enum class Part {
        Index,
        Report,
        Drawing,
        Photo,
        Survey,
        Boring
    };
    bool Run();
    bool ReadPart(Part part, const QString& kind, const QString& folder, const QString& file, double check,
                  bool& ended);
    bool ReadBoring(bool& ended);
    // The reader class of a part file's edition; records the edition's code.
    QString ReaderClass(Part part, const QString& path);
    bool PartReadable(Part part, const QString& kind, const QString& path);
    void TakeFindings(CErrorLogs& logs);
    void TakeCutString(bool cut);
    bool Check(double progress);
    void Status(const QString& s1, const QString& s2);
    void Finding(const QString& text);
    void AddDiskFolders(qint32 count);
    bool MediumMatches(const QString& folder);
    bool MakeFolders(const QString& folder);
    // One entry of a copy pass, judged when the pass reaches it: to copy (source empty when it is
    // missing), already copied from that source, or refused with a finding.
    enum class Judge {
        Copy,
        Done,
        Refused
    };
    Judge JudgeEntry(const QString& mediumFolder, const CFile& file, bool searchAll, QString& source, QString& target);
    bool CopyOne(const QString& source, const QString& target, bool& attributesFailed);
    // The abort question of a copy box; Yes marks the owner cancelled and writes its log line.
    bool AskAbort(const QString& title);
    void Undo();
    // Copies through a temporary file beside target, renamed into place; keeps the modification time.
    static bool StreamCopyFile(const QString& source, const QString& target);
    // Where the run may write: the task folder.
    QString TargetRoot() const { return m_saveFolder; }
    bool IsFixed(const QString& path) const;

    ImportOwner* m_owner = nullptr;
    CFiles m_files;
    CErrorLogs m_errorLogs;
    QString m_indexFileName;
    QString m_mediaDir;
    QString m_mediaNo;
    QString m_mediaCnt;
    QString m_gyomuName;
    QString m_saveFolder;
    bool m_cutString = false;
    bool m_ignoreAllFiles = false;
    QStringList m_mediaDirs;
    DvD20::AppliedStandards m_standards;
    qint32 m_boringStandard = 0;
    // What the run wrote, in order (files and folders), for the undo of a failed run; and each
    // target it copied with its source (folded), and the files it wrote otherwise.
    QStringList m_created;
    QHash<QString, QString> m_copiedFrom;
    QSet<QString> m_writtenOtherwise;
};

}  // namespace DvXMLD2
