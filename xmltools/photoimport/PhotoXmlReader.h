#pragma once
// The readers of the photograph index PHOTO.XML, one per guideline edition (CImportXMLPHOTO_01,
// _02, _03), share this class: one member set and one walk, told apart by the element names they know
// (the string table's ids), how they shorten texts and a few fields.
//
// A reader opens its photo database (DatabaseFile) in the workspace of the current task-database
// state, so that a caller that holds the same file open there inside a transaction sees the reader's
// transactions nest in its own. One photograph is written in one transaction; its file entries join
// Files only once it committed, so the copy never sees a photograph that was rolled back. An entry's
// FileName is its target below the photo database's folder ("/PHOTO/PIC/P0000001.JPG"): that folder
// is the same for every entry, and a million entries need not each hold it. A
// photograph rolled back, or filed under folder 0 because its folder chain failed, gets a record in
// ErrorLogs as a text finding; so does a PHOTO.XML that does not parse or lacks its "photodata" root, which
// makes ImportXML answer False.
//
// A reader knows the edition it reads: before it writes anything it reads the whole file once, and
// a root whose DTD_version is not its edition's, an element below the root that no edition names
// (records in it would be lost), or a photograph without a serial number, with one that is no
// number, or without a file name makes ImportXML answer False with one finding naming it, nothing
// written. (Passed over, such records would be lost without a word, or stored as serial number 0.)
// A photograph whose serial number or file name stands only in elements its edition does not name
// is one of another edition's layout: its finding names the first such element. Any other element
// the edition does not name (in a record, the basic, software or construction information, or one
// another edition names below the root) is passed over, each named once by its path in a finding
// that does not fail the run. A file
// name that is no relative name (a root, a drive, "..") costs that file alone: it is not listed for
// the copy, and a finding names it.
#include "datacheck/engine/CPicInfo2.h"
#include "platform/dao/Dao.h"
#include "platform/xml/DvXml.h"
#include "xmltools/shared/ImportReader.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <unordered_map>

namespace DvXMLD2 {

class PhotoXmlReader : public ImportReader {
    Q_OBJECT
public:
    enum Edition {
        Edition01,
        Edition02,
        Edition03
    };

    ImportOwner* Owner() const override { return m_owner; }
    void SetOwner(ImportOwner* owner) override { m_owner = owner; }
    QString DatabaseFile() const override { return m_databaseFile; }
    void SetDatabaseFile(const QString& path) override { m_databaseFile = path; }
    QString PhotoFile() const override { return m_photoFile; }
    void SetPhotoFile(const QString& path) override { m_photoFile = path; }

    bool ImportXML() override;
    bool CutString() const override { return m_cutString; }
    CFiles& Files() override { return *m_files; }
    void SetFiles(CFiles* files) override { m_files = files ? files : &m_ownFiles; }
    CErrorLogs& ErrorLogs() override { return m_errorLogs; }
    bool AbortFlag() const override { return m_cancel; }
    void Abort() override { m_cancel = true; }

    float ProgressMin() const override { return m_progressMin; }
    void SetProgressMin(float value) override { m_progressMin = value; }
    float ProgressMax() const override { return m_progressMax; }
    void SetProgressMax(float value) override { m_progressMax = value; }
    qint32 StartMediaNo() const override;
    qint32 EndMediaNo() const override;
    QHash<QString, QString> RefusedFiles() const override { return m_refusedFiles; }

    bool NoMsgBox() const { return m_noMsgBox; }
    void SetNoMsgBox(bool value) { m_noMsgBox = value; }
    bool ImportBusy() const { return m_importBusy; }
    void SetImportBusy(bool value) { m_importBusy = value; }
    qint32 NeedMediaCount() const { return 0; }
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool value) { m_cancel = value; }
    QString StandardTypeName() const { return m_standardTypeName; }
    // Target mode of the photo import: 0 replace, 1 add (ids continue after the database's), 2 new.
    void SetReadType(qint32 value) { m_readType = value; }
    Edition ReaderEdition() const { return m_edition; }

    // The text cuts of the readers: CutToBytes keeps at most 255 CP932 bytes (whole characters,
    // blanks trimmed) and tells whether it cut; CutText keeps MaxChars characters and raises flag.
    static bool CutToBytes(QString& text);
    QString CutText(const QString& text, bool& flag, int maxChars);
    // A date "yyyy-mm-dd" or "yyyy/mm/dd" (month and day of one or two digits) naming a real day, as
    // "yyyymmdd"; empty for anything else.
    static QString ConvertDate(const QString& text);
    // The finding of a run that imported fewer photographs than the file holds (beside those refused
    // one by one with a finding of their own).
    static QString PhotoCountFinding(qint32 held, qint32 imported);
    // The finding of a file the run could not read, with the reason.
    static QString FileFault(const QString& reason);

    // The reader the photo import makes for a root's DTD_version (its class identifier): 02 and the
    // 03 reader for 03 and 04 by their own, the 01 reader for any other (which reads only 01 and a
    // root without one).
    static QString ReaderClassFor(const QString& version);
    // The root's DTD_version (the first attribute of that name without regard to case); empty for none.
    static QString VersionOf(const DvXml::Node& root);
    // What makes a file no file of this reader's edition, looked at a record at a time as the file is
    // read: the root (RootFault, which starts the look anew), then each element below it in the
    // file's order (RecordFault). The finding as ErrorLogs holds it; empty when there is none.
    QString RootFault(const DvXml::Node& root);
    QString RecordFault(const DvXml::Node& record);
    // Set, a file without any photograph is refused (EndFault): the photo import would replace or
    // add nothing. The import of a whole delivery takes such a file.
    void SetRequirePhotos(bool value) { m_requirePhotos = value; }
    // What the file lacks once the look has met its last record; empty when nothing is amiss.
    QString EndFault() const;

protected:
    explicit PhotoXmlReader(Edition edition);

private:
    // Where a photograph's element goes (see the mapping tables in the source).
    enum class Slot {
        Ignore,
        Group,
        SerialNo,
        PicFileName,
        PicFileNameJP,
        MediaNo,
        PicFileMIME,
        PicFileNote,
        Folder1,
        Folder2,
        Folder3,
        Folder4,
        Folder5,
        PicFileTitle,
        FolderNote,
        ShootNote,
        ManagedNote,
        PicInfoNote,
        Place,
        ShootDate,
        ManagedVal,
        StateNote,
        ContractorNote,
        OldFlag,
        OldFilmNo,
        OldKomaNo,
        OldOrderNote,
        KeyFlags,
        DrawingByName,     // edition 01: 参考図N, a new drawing named by the text
        DrawingNoteFirst,  // edition 01: the first drawing's note, replaced
        DrawingMime1,
        DrawingMime2,
        DrawingMime3,
        DrawingGroup,  // 付加情報: a new drawing, its children follow
        DraFileName,
        DraFileNameJP,
        DraFileTitle,
        DraFileMIME,
        DraNote,
    };
    enum class Cut {
        Bytes,
        Chars,
        None
    };
    struct Entry {
        Slot slot = Slot::Ignore;
        Cut cut = Cut::Bytes;
        QString field;                   // construction information: the tManageInfo field
        bool date = false;               // construction information: a date
        QHash<QString, Entry> children;  // a group's elements
    };
    struct Drawing {
        QString fileName, fileNameJP, title, mime, note;
    };
    struct Picture {
        DvDCD2::CPicInfo2 info;
        qint32 id = 0;
        QString serialText;
        QString fileName;
        QList<Drawing> drawings;
        qint32 folderId = 0;
    };

    void BuildTables();
    QString Name(long id) const;
    // Imports the records of the photo file, which holds that many below its root, as they are read;
    // false when its root is not the photo file's or a read fails (m_readError).
    bool ReadDocument(qint64 records);
    bool EditionFits(const DvXml::Node& root) const;
    // Notes each element below node that the table of its level does not name (path: node's own,
    // from the root, joined only for a note); keeps the path below the record of the first in *first,
    // the first serial number's text and whether a file name with text was met.
    void PassUnknownElements(const DvXml::Node& node, const QHash<QString, Entry>& table, QStringList& path,
                             QString* first, QString* serial, bool* fileName);
    void Note(const QString& path);
    // Lists a photograph's or drawing's file (kind folder "PIC" or "DRA") for the copy to target.
    void ListFile(const QString& kindFolder, const QString& name, const QString& target, qint32 mediaNo,
                  QList<CFile>& files);
    // One element below the root, the index-th of count; false when the user stops the import.
    bool ReadPhotoChild(const DvXml::Node& child, qint64 index, qint64 count);
    void WriteSoftTags();
    // The rows of the photograph table; -1 when it cannot be counted.
    qint32 PhotoRows();
    void ReadBasicInfo(const DvXml::Node& node, bool reportProgress);
    void ReadKojiInfo(const DvXml::Node& node);
    void WriteKojiGroup(const DvXml::Node& node, const QHash<QString, Entry>& table, dao::Recordset& rs);
    void ReadPhotoInfo(const DvXml::Node& node);
    void FillPicture(const DvXml::Node& node, const QHash<QString, Entry>& table, Picture& picture);
    void TakeValue(const Entry& entry, const QString& raw, Picture& picture);
    bool WritePicture(Picture& picture, QList<CFile>& files);
    // Sets a field of the pending photograph row, its column looked up once a run.
    bool SetPictureField(const char* name, const QVariant& value);
    void AddError(const QString& text);
    bool YieldAndAsk();
    QString NextDrawingName(const QString& extension);
    // A photograph's name in PHOTO/PIC: by its id, or the next free number past a name the folder holds.
    QString FreePictureName(qint32 id, const QString& extension);
    // The photographs of the folder in the table; counted once, then kept as rows are committed.
    qint32 FolderPhotos(qint32 folderId);
    qint32 CountSubFolders(qint32 parentId);
    qint32 ResolveFolderID(const QString names[5], bool* failed, QString* reason);
    qint32 FindOrAddFolder(int level, const QString& name, qint32 parentId);
    void UpdateProgress(double value);

    Edition m_edition;
    ImportOwner* m_owner = nullptr;
    QString m_databaseFile;
    QString m_photoFile;
    bool m_noMsgBox = false;
    bool m_importBusy = false;
    bool m_cancel = false;
    bool m_stopped = false;  // the user confirmed a cancel: the walk ended early
    bool m_cutString = false;
    float m_progressMin = 50;
    float m_progressMax = 90;
    qint32 m_startMediaNo;
    qint32 m_endMediaNo;
    qint32 m_readType = 0;
    qint32 m_drawingCounter = 0;
    qint32 m_refused = 0;                  // photographs refused one by one, each with a finding
    QSet<QString> m_drawingBases;          // D names given in this run (upper case, without extension)
    QSet<QString> m_pictureBases;          // P names the target holds or this run gave (the same)
    QHash<qint32, qint32> m_folderPhotos;  // folder id -> its photographs in the table
    // The folders found or added, (parent id, name) -> id, while no transaction that made one was
    // rolled back.
    QHash<QPair<qint32, QString>, qint32> m_folderIds;
    std::unordered_map<const char*, int> m_picInfoColumns;  // field name -> column of m_picInfo
    QString m_standardTypeName;
    QStringList m_softTags;
    CFiles m_ownFiles;
    CFiles* m_files = &m_ownFiles;
    QHash<QString, QString> m_refusedFiles;
    CErrorLogs m_errorLogs;

    dao::Database m_db;
    dao::Recordset m_picInfo;
    dao::Recordset m_dra;
    dao::Recordset m_notes[4];  // folder, shoot, manage and picture notes
    dao::Recordset m_draNote;

    QHash<QString, Entry> m_photo;     // the photograph element's children
    QHash<QString, Entry> m_koji;      // the construction element's children
    QHash<QString, Entry> m_basic;     // the basic information's children (nothing stored)
    QHash<QString, Entry> m_software;  // edition 02: the software information's (nothing stored)
    QStringList m_passedOver;          // the elements passed over by the look, by path
    QSet<QString> m_noted;
    QSet<QString> m_anyEditionRoots;  // the elements below the root that some edition names
    bool m_requirePhotos = false;
    DvXml::ParseError m_readError;          // the failure of the import's read of the photo file
    QString m_serialName, m_fileNameName;   // the photograph's required members
    QString m_fileEdition;                  // the edition the file's root names ("01" for none)
    QHash<QString, qint64> m_elementsSeen;  // elements below the root met so far, by name
    QString m_rootName, m_basicName, m_softwareName, m_kojiName, m_photoName, m_softTagName, m_standardName;
};

}  // namespace DvXMLD2
