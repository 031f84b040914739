#pragma once
// The members through which an import run drives the readers of the delivery files (index,
// report, drawing, photograph, survey and survey-result files). Every member does nothing and
// returns its default unless a reader gives it a meaning, so a reader that lacks a member ignores
// the call, and a reader without CutString counts as having cut nothing.
//
// A reader is made by class identifier ("DvXMLD2." + class), given its database and its file,
// called once through ImportXML, then read (CutString, Files, ErrorLogs) and released. It never
// copies a file: it lists what it wants copied in Files, each entry with the full target path in
// the task folder (FileName), the path relative to its medium folder beginning with "/"
// (SrcFileName; for photographs relative to the medium's PHOTO folder) and the medium number.
#include "xmltools/shared/CErrorLogs.h"
#include "xmltools/shared/CFiles.h"

#include <QHash>
#include <QObject>
#include <QString>

namespace DvXMLD2 {

class ImportOwner;

class ImportReader : public QObject {
    Q_OBJECT
public:
    ImportReader() = default;
    ~ImportReader() override = default;

    // The wizard that runs the import; none for a reader the run leaves without one.
    virtual ImportOwner* Owner() const { return nullptr; }
    virtual void SetOwner(ImportOwner*) {}
    // Full path of the task database the reader writes (design.dt; photo.dt for photographs).
    virtual QString DatabaseFile() const { return QString(); }
    virtual void SetDatabaseFile(const QString&) {}

    // The file to read, full path on the medium; each reader has the one its kind names.
    virtual QString RootFile() const { return QString(); }  // index
    virtual void SetRootFile(const QString&) {}
    virtual QString ReportFile() const { return QString(); }
    virtual void SetReportFile(const QString&) {}
    virtual QString DrawFile() const { return QString(); }
    virtual void SetDrawFile(const QString&) {}
    virtual QString PhotoFile() const { return QString(); }
    virtual void SetPhotoFile(const QString&) {}
    virtual QString SurveyFile() const { return QString(); }
    virtual void SetSurveyFile(const QString&) {}
    virtual QString SurvFile() const { return QString(); }  // one survey-result file
    virtual void SetSurvFile(const QString&) {}

    // The guideline code of the survey readers (Survey of the applied standards).
    virtual qint32 StandardType() const { return 0; }
    virtual void SetStandardType(qint32) {}
    // The survey class 0 to 5 of a survey-result reader.
    virtual qint32 SurvResultType() const { return 0; }
    virtual void SetSurvResultType(qint32) {}

    // Reads the file into the database. True: go on (also when the file could not be read, which
    // the reader reports as a finding); False: the run ends at once.
    virtual bool ImportXML() { return false; }
    // True once the reader shortened a value to fit its field.
    virtual bool CutString() const { return false; }
    // The files to copy; never null. A reader may be lent another reader's collection (the survey
    // reader lends its own to the survey-result readers): after SetFiles(files) it appends there.
    virtual CFiles& Files() { return m_noFiles; }
    virtual void SetFiles(CFiles*) {}
    // The reader's findings; never null.
    virtual CErrorLogs& ErrorLogs() { return m_noLogs; }
    virtual bool AbortFlag() const { return false; }
    virtual void Abort() {}

    // Index readers: the medium's own data (medium number, number of media, business name).
    virtual bool GetMediaInfo() { return false; }
    virtual qint32 MediaNo() const { return 0; }
    virtual qint32 MediaCnt() const { return 0; }
    virtual QString GyomuName() const { return QString(); }

    // Photograph readers: the progress range they report in, and the lowest and highest medium
    // number of the photographs read (both 0 when none).
    virtual float ProgressMin() const { return 0; }
    virtual void SetProgressMin(float) {}
    virtual float ProgressMax() const { return 0; }
    virtual void SetProgressMax(float) {}
    virtual qint32 StartMediaNo() const { return 0; }
    virtual qint32 EndMediaNo() const { return 0; }
    // The files a reader refused to list for the copy, as their names lead outside the medium by their
    // text: the target a listed copy would have had ("/PHOTO/PIC/P0000001.JPG"), each with the name
    // its finding gave it. A row the reader stored may name such a target, which the run never makes.
    virtual QHash<QString, QString> RefusedFiles() const { return {}; }

private:
    CFiles m_noFiles;
    CErrorLogs m_noLogs;
};

}  // namespace DvXMLD2
