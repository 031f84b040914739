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
#include "platform/dao/Dao.h"
#include "platform/xml/DvXml.h"
#include "taskdb/TaskSettings.h"
#include "xmltools/import/MediaImportRun.h"

#include <QString>

#include <functional>

namespace DvXMLD2 {

class ImportOwner;
class ImportReader;

class CImportXML : public MediaImportRun {
public:
    CImportXML();
    ~CImportXML() override;

    // Created with the run; stays empty.
    const CFiles& Files() const { return m_files; }
    QString INDEXDFileName() const { return m_indexFileName; }
    void SetINDEXDFileName(const QString& name) { m_indexFileName = name; }
    QString MediaNo() const { return m_mediaNo; }
    void SetMediaNo(const QString& text) { m_mediaNo = text; }
    QString MediaCnt() const { return m_mediaCnt; }
    void SetMediaCnt(const QString& text) { m_mediaCnt = text; }
    QString GyomuName() const { return m_gyomuName; }
    void SetGyomuName(const QString& text) { m_gyomuName = text; }

    // The DTD_version attribute of a file's root (name compared without regard to case); empty for a
    // missing or unreadable file.
    static QString GetDTDVersionString(const QString& xmlFile);
    // The text of 基礎情報/適用要領基準; empty when missing.
    static QString GetStdVersionString(const QString& xmlFile);

    // The run. True only when every step up to the end has run.
    bool ImportXML();
    // The editions recorded so far (written into the task at the end of a successful run).
    const DvD20::AppliedStandards& Standards() const { return m_standards; }
    // The survey code a survey file of DTD version 02 gives by its applied guideline text: 2 for the
    // texts of that edition under every index edition, 3 for any other.
    static qint32 SurveyEditionOf(const QString& guideline);
    // The photo code of a photo file of DTD version 03 or 04 by its version and guideline text: 9 for
    // version 04 and for the 2006 edition's texts, 5 otherwise.
    static qint32 PhotoEditionOf(const QString& version, const QString& guideline);

    // The services for a delivery spread over several media. LocatePartFile: 1 found (MediaDir names
    // the folder holding rel), 2 ignored, 0 cancelled; a file not on the known media is asked for
    // only when mayAsk is set. The photographs: False when the user aborted.
    qint32 LocatePartFile(const QString& rel, bool mayAsk = true);
    // Each entry's FileName lies below targetFolder, the folder of the photo database written. A
    // picture or drawing without a medium number (0) is looked for on the medium in hand (MediaDir's
    // PHOTO folder), before any other disc. One missing, whose copy fails or on a disc passed over is
    // left out, the user passing it over.
    bool CopyPhotoFiles(const CFiles& files, const QString& targetFolder, qint32 first, qint32 last, double from,
                        double to);

protected:
    // A folder given in the disc prompt is the next medium when it holds the index file of this
    // delivery (or the user says to go on with another one).
    bool AcceptMedium(const QString& folder) override;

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
    // After a part's copies, the rows that name what they left out (TakeOutLeftOut), in one
    // transaction of the task's databases; false, shown, when a database refused.
    bool TakeOutPartsLeftOut();
    // The applied editions into the task's settings record; false, the refusal pending, when they
    // could not be written.
    bool WriteAppliedStandards(dao::Database& db);
    // Runs a part's reader inside one transaction of the workspace it writes through, committed when
    // it succeeds; false when it failed or its commit did.
    bool ReadInOneTransaction(dao::Workspace ws, const std::function<bool()>& read);
    // The reader class of a part file's edition; records the edition's code.
    QString ReaderClass(Part part, const QString& path);
    // A part's guideline text read: the 2003 telecommunications index edition is told by it.
    void NoteGuideline(const QString& guideline);
    bool PartReadable(Part part, const QString& kind, const QString& path);
    // What the run learns of the photograph file before its reader reads it, as a load of the whole
    // file would show it, from one pass a record at a time (the file may hold a million photographs,
    // too many for a load): whether it reads whole and why not, its version and its guideline text
    // (both empty when it does not read). Read once for each file.
    struct PhotoFileLook {
        QString path;
        bool loads = false;
        DvXml::ParseError error;
        QString version;
        QString guideline;
    };
    const PhotoFileLook& LookAtPhotoFile(const QString& path);
    void AddDiskFolders(qint32 count);
    bool MediumMatches(const QString& folder);
    // Whether the disc prompt may ask for a part's file: once the index has been read, only for the
    // parts whose folder it names (a part it does not name is not delivered).
    bool PartListed(Part part) const;

    CFiles m_files;
    QString m_indexFileName;
    QString m_mediaNo;
    QString m_mediaCnt;
    QString m_gyomuName;
    DvD20::AppliedStandards m_standards;
    qint32 m_boringStandard = 0;
    bool m_indexRead = false;
    QList<Part> m_listedParts;
    PhotoFileLook m_photoLook;
};

}  // namespace DvXMLD2
