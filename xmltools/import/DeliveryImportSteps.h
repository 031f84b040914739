#pragma once
// What the delivery import wizard does besides showing it: the checks of its pages, the proposed
// target, the target's drive texts and the run with its result text. Widget-free, so that the test
// driver runs the same steps; frmImportXML holds the controls and calls these.
#include "platform/xml/DvXml.h"
#include "xmltools/shared/CErrorLogs.h"

#include <QString>
#include <QStringList>

#include <array>

class QWidget;

namespace DvXMLD2 {

class ImportOwner;

class DeliveryImportSteps {
public:
    // Boxes carry this caption and owner.
    QString Caption = QStringLiteral("提出データ読み込みウィザード");
    QWidget* BoxOwner = nullptr;

    // The business data of the last index file checked: number, code, name, orderer, contractor.
    enum Label {
        GyomuNo,
        GyomuCode,
        GyomuName,
        OrderName,
        CompName
    };
    std::array<QString, 5> Labels;

    // Page 2: the index file. False (after its warning) for a missing, misnamed or unreadable file.
    bool CheckIndexFile(const QString& path);
    // Page 3: the target folder; may ask to create it. Refuses the characters an export target
    // refuses, a relative path, a folder that holds the medium folder (the run would copy the medium
    // into itself) and a folder that holds anything but a dead run's remains.
    bool CheckSaveFolder(const QString& path, const QString& medium = QString());
    // The folders the check made at the user's word: the run's own, which a run that fails removes.
    QStringList MadeFolders;
    // The proposed target: the recent folder (or the default data folder) + the business name,
    // with 1, 2, ... appended while that exists.
    QString ProposeTarget() const { return ProposeTarget(Labels[GyomuName]); }
    // The same for a name read from a medium ("業務" when empty).
    static QString ProposeTarget(const QString& name);
    // The target's drive kind and free space as the media frame shows them; both empty when the
    // path has no drive root.
    void MediaInfo(const QString& path, QString& kind, QString& freeSpace) const;
    // Loads a chosen file; a parse failure is shown as the wizards show it (reason and line).
    static bool LoadShown(DvXml::Document& doc, const QString& path, const QString& caption, QWidget* owner);
    // The kind of a drive as the media frames show it.
    static QString DriveKindText(const QString& root);
    // Page 4's summary.
    QString Summary(const QString& indexPath, const QString& saveTo) const;

    // Page 5: runs the import. Afterwards CreateLog holds the result text, ImportFailed and
    // ValuesCut the outcome, Findings the run's findings. False when the run returned False or
    // could not start; a cancel confirmed before the run leaves Started false.
    bool RunImport(ImportOwner* owner, const QString& indexPath, const QString& saveTo);
    bool Started = false;
    bool ImportFailed = false;
    bool ValuesCut = false;
    QString CreateLog;
    QString MediaDir;
    QString FolderSaveTo;
    QString FileName;
    QString PhotoFileName;
    CErrorLogs Findings;
};

}  // namespace DvXMLD2
