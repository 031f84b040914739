#pragma once
// The export of one task to a delivery medium: drives every writer, learns the space each part needs,
// places every file on a medium, writes one index file per medium and copies the XML, DTD and style
// files and the delivered documents into the target.
#include "xmltools/shared/CErrorLogs.h"
#include "xmltools/shared/CFiles.h"
#include "xmltools/shared/FileCopy.h"
#include "xmltools/export/DocumentWriter.h"
#include "xmltools/export/IExportOwner.h"
#include "xmltools/export/DeliveryXml.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace DvXml {
class SyncBatch;
}

namespace DvXMLD2 {

class TargetFolder;

class CExportXML : public QObject {
    Q_OBJECT
public:
    CExportXML();
    ~CExportXML() override;

    IExportOwner* Owner() const { return m_owner; }
    void SetOwner(IExportOwner* owner) { m_owner = owner; }
    QString KojiFolder() const { return m_kojiFolder; }
    void SetKojiFolder(const QString& v) { m_kojiFolder = v; }
    QString SaveFolder() const { return m_saveFolder; }
    void SetSaveFolder(const QString& v) { m_saveFolder = v; }
    bool DataCheck() const { return m_dataCheck; }
    void SetDataCheck(bool v) { m_dataCheck = v; }
    bool XMLFileOnly() const { return m_xmlFileOnly; }
    void SetXMLFileOnly(bool v) { m_xmlFileOnly = v; }
    bool ExportReport() const { return m_exportReport; }
    void SetExportReport(bool v) { m_exportReport = v; }
    bool ExportDrawing() const { return m_exportDrawing; }
    void SetExportDrawing(bool v) { m_exportDrawing = v; }
    bool ExportPhoto() const { return m_exportPhoto; }
    void SetExportPhoto(bool v) { m_exportPhoto = v; }
    bool ExportSurvey() const { return m_exportSurvey; }
    void SetExportSurvey(bool v) { m_exportSurvey = v; }
    bool ExportBoring() const { return m_exportBoring; }
    void SetExportBoring(bool v) { m_exportBoring = v; }
    bool ExportStyleSheet() const { return m_exportStyleSheet; }
    void SetExportStyleSheet(bool v) { m_exportStyleSheet = v; }
    bool ExportStyleSheetEx() const { return m_exportStyleSheetEx; }
    void SetExportStyleSheetEx(bool v) { m_exportStyleSheetEx = v; }
    QString MediaInfo() const { return m_mediaInfo; }
    void SetMediaInfo(const QString& v) { m_mediaInfo = v; }
    bool ExportPhoto04DTD() const { return m_exportPhoto04DTD; }
    void SetExportPhoto04DTD(bool v) { m_exportPhoto04DTD = v; }
    CErrorLogs& ErrorLogs() { return m_errorLogs; }
    // Folders the caller made for this run (the wizard, when the user agreed to make the target): the
    // save folder and those above it among them count as the run's own, removed again when it fails
    // and empty.
    void SetMadeFolders(const QStringList& folders) { m_madeFolders = folders; }
    // The folders of path that are not there, deepest first (path first when it is missing).
    static QStringList MissingFolders(const QString& path);

    // Runs one export. True only when the copy phase finished for every medium.
    bool ExportXML();

    // What the last run placed: every file and folder of every medium, and the number of media.
    const CFiles& DeliveryFiles() const { return m_deliveryFiles; }
    qint32 MediaCount() const { return m_mediaCount; }

    // The style-sheet extension set: its size on one medium, and its copy to a medium's root through
    // the run's target (each file new and synced); false when a file could not be copied, each such
    // file then said in failures as the message of a failed copy, with the system's reason.
    static qint64 GetStyleSheetExtSize(qint32 indexD);
    static bool CopyStyleSheetExt(qint32 indexD, TargetFolder& target, const QString& rootFolder,
                                  QStringList* failures = nullptr);

    // The drive facts the run decides by, and its wait for the disk; tests replace them. Sync, which
    // only a test sets, stands in for the run's own sync through its target: it makes what was written
    // to the file or folder at a path durable (false when that failed). The run syncs each file it
    // copies to a medium and every folder of the medium before it writes the medium's index file, and
    // the index file (under the name it is written by, before it takes its own) and its folder before
    // it reports success. It is called on the copies' helper threads as well.
    struct DriveProbes {
        std::function<int(const QString&)> DriveType{};
        std::function<qint64(const QString&)> FreeBytes{};
        std::function<bool(const QString&)> IsReady{};
        std::function<int(const QString&)> SectorSize{};
        std::function<bool(const QString&)> Sync{};
    };
    static void SetDriveProbes(const DriveProbes& probes);
    static void ResetDriveProbes();

    // The define folder of the program folder (DTDs in KKD, style sheets in XSLD).
    static QString DefineFolder();

private:
    struct Run;
    friend struct Run;
    // Writes the list of delivered files into folder (the task's, unless the task cannot be written)
    // through the batch: it takes the place of the old list at the batch's commit. False when it
    // could not be written.
    bool WriteFileListLog(const QString& folder, DvXml::SyncBatch& batch);
    static QString FileListLogPath(const QString& folder);

    IExportOwner* m_owner = nullptr;
    QString m_kojiFolder;
    QString m_saveFolder;
    bool m_dataCheck = false;
    bool m_xmlFileOnly = false;
    QStringList m_madeFolders;
    bool m_exportReport = true;
    bool m_exportDrawing = true;
    bool m_exportPhoto = true;
    bool m_exportSurvey = true;
    bool m_exportBoring = true;
    bool m_exportStyleSheet = false;
    bool m_exportStyleSheetEx = false;
    QString m_mediaInfo;
    bool m_exportPhoto04DTD = false;
    CErrorLogs m_errorLogs;
    CFiles m_deliveryFiles;
    qint32 m_mediaCount = 0;
    bool m_running = false;  // a run of this object is under way
};

namespace mdlXMLExport {

// True only when the user asks for division, the path is not empty and its drive is removable (1),
// fixed (2) or network (3).
bool IsDivideMedia(bool userDivide, const QString& path);

// A plain tree of nodes (the photograph writers' folder tree) and its depth-first walk.
struct TreeNode {
    QString Key;
    QString Text;
    QString Tag;
    TreeNode* Parent = nullptr;
    std::vector<std::unique_ptr<TreeNode>> Children;
    TreeNode* AddChild(const QString& key, const QString& text = QString());
};
TreeNode* NextNode(TreeNode* node);
TreeNode* NextNodeUp(TreeNode* node);

// The sync of the export's files is the library's (FileCopy), under the name the export's callers
// know it by.
using FileCopy::SyncPath;

}  // namespace mdlXMLExport

}  // namespace DvXMLD2
