#pragma once
// What the geology import wizard does besides showing it: the check of the chosen BORING.XML with
// the four values it shows, the proposed target, the target check of a new task, the media texts of
// the target, the summary and the run with its result text. Widget-free, so that the test driver
// runs the same steps; frmImportBORING holds the controls and calls these.
#include "xmltools/shared/CErrorLogs.h"

#include <QString>

#include <array>

class QWidget;

namespace DvXMLD2 {

class ImportOwner;

class BoringImportSteps {
public:
    QString Caption = QStringLiteral("地質データ読み込みウィザード");
    QWidget* BoxOwner = nullptr;

    // The values of the last BORING.XML checked: boring name, boring comment, software, comment.
    enum Label {
        BoringName,
        BoringComment,
        SoftwareName,
        Comment
    };
    std::array<QString, 4> Labels;

    // Page 2. False (after its warning) for a missing or misnamed file or one that cannot be read. The
    // file is BORING.XML, or for a geology part without it one of its lists (OTHRS/OTHRFLS.XML).
    // The values shown are those the file holds (a list's software name and comment).
    bool CheckBoringXML(const QString& path);
    // The proposed target: the recent folder (or the default data folder) + the boring comment.
    QString ProposeTarget() const;
    // Page 3 of a new task: the target must be absent or empty (no file, no sub-folder at all), and
    // must not hold the medium's geology folder boringFolder.
    bool CheckSaveFolder(const QString& path, const QString& boringFolder = QString());
    // The folders the check made at the user's word: the run's own, which a run that fails removes.
    QStringList MadeFolders;
    // Page 3 of a replace: the geology folder read (boringFolder) must not lie in, or lead into, a
    // folder the replace of the task of currentKojiFile writes; false after the warning.
    bool CheckReplaceSource(const QString& boringFolder, const QString& currentKojiFile);
    // The target's drive kind and the space the geology folders of the medium need; warns when the
    // drive has less free space. Both empty for a path without a drive root.
    void ShowMediaInfo(const QString& folder, const QString& boringXml, QString& kind, QString& required) const;
    // The bytes a run into a new task writes from the geology folder mediaDir: the task's database
    // as the run makes it, and the files the readers list for the run to copy (those the medium has),
    // each rounded up to whole blocks and one more.
    static quint64 RequiredBytes(const QString& mediaDir);
    // Page 4's summary.
    QString Summary(const QString& boringXml, const QString& saveTo) const;

    // Page 5: runs the import into the task of currentKojiFile (replace) or into saveTo (new task).
    // Afterwards CreateLog holds the result text, Findings the run's findings.
    bool RunImport(ImportOwner* owner, const QString& boringXml, bool replace, const QString& currentKojiFile,
                   const QString& saveTo);
    bool Started = false;
    bool ImportFailed = false;
    bool ValuesCut = false;
    QString CreateLog;
    QString MediaDir;
    QString FolderSaveTo;
    CErrorLogs Findings;
};

}  // namespace DvXMLD2
