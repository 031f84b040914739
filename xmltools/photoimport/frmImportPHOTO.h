#pragma once
// The photo import wizard, "写真提出データ読み込みウィザード" (a delivery's PHOTO.XML, source kind 0) or
// "Imvara データ読み込みウィザード" (the photo product's data file, kind 1): welcome, source file,
// target, confirmation, progress and finish. On the progress page it runs the import as its owner.
//
// The outcome: FolderSaveTo names the task written exactly when the run completed (empty after a
// failure or a confirmed cancel); the error flag is set whenever the run failed, was cancelled or
// logged a record, so the success line heads only a log without records.
#include "platform/base/MsgBox.h"
#include "xmltools/shared/ImportOwner.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <array>

namespace DvXMLD2 {

class frmImportPHOTO : public QDialog, public ImportOwner {
    Q_OBJECT
public:
    explicit frmImportPHOTO(QWidget* parent = nullptr);
    ~frmImportPHOTO() override;

    QObject* OwnerClass() const { return m_ownerClass; }
    void SetOwnerClass(QObject* owner) { m_ownerClass = owner; }
    QString FileName() const { return m_fileName; }
    QString PhotoFileName() const { return m_photoFileName; }
    QString MediaDir() const { return m_mediaDir; }
    QString FolderSaveTo() const { return m_folderSaveTo; }
    QString CurrentKojiFile() const { return m_currentKojiFile; }
    void SetCurrentKojiFile(const QString& path);
    qint32 ReadType() const { return m_readType; }
    void SetReadType(qint32 type);
    bool ErrorFlag() const { return m_errorFlag; }
    bool CutFlag() const { return m_cutFlag; }
    bool Finished() const { return m_finished; }

    // ImportOwner.
    void UpdateProgress(double percentage) override;
    void UpdateStatus(const QString& status1, const QString& status2) override;
    bool QuestionCancel() override;
    bool Canceled() const override { return m_canceled; }
    void SetCanceled(bool value) override { m_canceled = value; }
    QString CreateLog() const override { return m_createLog; }
    void SetCreateLog(const QString& text) override { m_createLog = text; }
    void PressCancel() override { cmdCancel->click(); }
    QWidget* OwnerForm() const override { return const_cast<frmImportPHOTO*>(this); }

    // The buttons and the page steps (1 to 6). SelectPage runs the page-change steps without Next's
    // checks; it answers False when the step before the page refused it.
    void GoNext();
    void GoBack();
    bool SelectPage(int page);
    int CurrentPage() const { return pages->currentIndex() + 1; }

    // The checks of the source file and the new-task folder, and the media information.
    bool CheckPhotoXmlFile(const QString& path);
    bool CheckPhotoDataFile(const QString& path);
    bool CheckSourceFile(const QString& path) {
        return m_readType == 0 ? CheckPhotoXmlFile(path) : CheckPhotoDataFile(path);
    }
    bool CheckSaveToFolder(const QString& text);
    // The source chosen lies apart from where the run would write (the task, or the new task's folder
    // typed); else a message box and false.
    bool CheckSourceApart();
    void ShowSaveToMediaInfo(const QString& path);
    // The new-task folder proposed on leaving page 2.
    QString ProposedFolder() const;
    static QString DriveKindText(const QString& path);
    // The bytes the import needs on the target.
    qint64 RequiredBytes() const;
    QString KindText() const;

    // Controls, named as the form names them.
    QStackedWidget* pages = nullptr;
    std::array<QLabel*, 2> lblInfo{};
    std::array<QLabel*, 6> lblKoji{};
    QLineEdit* txtIndexCXML = nullptr;
    QPushButton* cmdSelect = nullptr;
    QGroupBox* fraKoji = nullptr;
    std::array<QLabel*, 4> lblKojiInfo{};
    std::array<QLabel*, 4> lblKojiInfoValue{};
    std::array<QRadioButton*, 3> optKoji{};
    QLineEdit* txtSaveTo = nullptr;
    QPushButton* cmdSaveTo = nullptr;
    QLabel* lblMediaTypeValue = nullptr;
    QLabel* lblMediaFreeValue = nullptr;
    QCheckBox* chkImportKoji = nullptr;
    std::array<QLabel*, 2> lblConfirm{};
    QPlainTextEdit* txtConfirm = nullptr;
    std::array<QLabel*, 3> lblAction{};
    QLabel* lblStatus1 = nullptr;
    QLabel* lblStatus2 = nullptr;
    QProgressBar* pbrStatus = nullptr;
    QLabel* lblFinish0 = nullptr;
    QPlainTextEdit* txtFinish = nullptr;
    QCheckBox* chkOpenThisFile = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdCancel = nullptr;

public:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPages();
    void ApplyCaptions();
    bool BeforePage(int page);
    void AfterPage(int page);
    void BuildConfirmText();
    void ImportPhotoXml();
    void CreateTaskFromPhotoData();
    void BuildFinishText();
    void OnSelectFile();
    void OnSelectFolder();
    void OnTargetOption();
    void OnCancel();
    bool AskClose();

    QObject* m_ownerClass = nullptr;
    QString m_currentKojiFile;
    QStringList m_madeFolders;  // made on the folder page at the user's word: the run's own
    qint32 m_readType = -1;
    bool m_canceled = false;
    bool m_finished = false;
    bool m_errorFlag = false;
    bool m_cutFlag = false;
    bool m_closing = false;
    QString m_createLog;
    QString m_mediaDir;
    QString m_folderSaveTo;
    QString m_fileName;
    QString m_photoFileName;
    QString m_lastBrowseFolder;
    // Boxes of the wizard's work without a title of their own (the readers', the error box) bear its caption.
    MsgBox::CaptionScope m_boxCaption{[this] { return windowTitle(); }};
};

}  // namespace DvXMLD2
