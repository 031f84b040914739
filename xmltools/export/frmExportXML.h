#pragma once
// "提出データ作成ウィザード": the user writes a task to a delivery medium in eight pages (welcome,
// task, parts, target, division, confirmation, the running export, result). The wizard checks the
// task's data first, estimates the space, validates the target and is the export's owner.
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "xmltools/export/IExportOwner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <array>

class QVBoxLayout;

namespace DvXMLD2 {

class frmExportXML : public QDialog, public IExportOwner {
    Q_OBJECT
public:
    explicit frmExportXML(QWidget* parent = nullptr);
    ~frmExportXML() override;

    QString CurrentEditDvFile() const { return m_currentEditDvFile; }
    void SetCurrentEditDvFile(const QString& v) { m_currentEditDvFile = v; }
    QString CurrentEditIVFile() const { return m_currentEditIVFile; }
    void SetCurrentEditIVFile(const QString& v) { m_currentEditIVFile = v; }
    qint32 Portal() const { return m_portal; }
    void SetPortal(qint32 v) { m_portal = v; }
    // Reads the open task and preselects the task choice; True.
    bool Initialize();
    QString SaveFolder() const { return m_saveFolder; }

    // IExportOwner.
    void UpdateProgress(float percentage) override;
    void UpdateStatus(const QString& status1, const QString& status2) override;
    bool QuestionCancel() override;
    qint32 UserDivide() override { return m_userDivide ? -1 : 0; }
    qint32 DiskSize() override { return m_mediaSize * 1000000; }
    qint32 SectorSize() override { return m_sectorSize; }
    bool Canceled() override { return m_canceled; }
    void SetCanceled(bool v) override { m_canceled = v; }

    // The buttons' actions ("次へ(&N) >", "< 戻る(&B)", "キャンセル"/"完了(&F)").
    void GoNext();
    void GoBack();
    void PressCancel();
    int CurrentPage() const { return pages->currentIndex() + 1; }

    // Reading a task (page 2): True when the database is a task of this product with a known edition.
    bool LoadTaskInfo(const QString& designPath);
    // The pre-export check of the task's data and the estimate of the needed space.
    bool CheckTaskData();
    qint64 EstimateNeedSize();
    // The target check; silent: no message, a missing folder passes.
    bool ValidateSaveFolder(const QString& text, bool silent);
    // The folder a target as typed names (blanks, "." and ".." levels and trailing separators gone):
    // the one the page checks and makes, and the one the run is handed.
    static QString TargetKey(const QString& text);
    // The default target for page 4.
    QString DefaultTarget() const;
    // Adds the history entry of a finished export.
    void WriteExportLog();
    static QString ExportLogPath();
    QString ResultText() const { return txtResult->toPlainText(); }

    // Controls, named as the program names them.
    QStackedWidget* pages = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdCancel = nullptr;
    QRadioButton* optCurrentTask = nullptr;
    QRadioButton* optOtherTask = nullptr;
    QLineEdit* txtTaskFile = nullptr;
    QPushButton* cmdSelectTask = nullptr;
    QLabel* lblWorkName = nullptr;
    QLabel* lblOrderName = nullptr;
    QLabel* lblBegin = nullptr;
    QLabel* lblEnd = nullptr;
    std::array<QCheckBox*, 6> chkPart{};
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdClearAll = nullptr;
    QCheckBox* chkStyleSheet = nullptr;
    QCheckBox* chkStyleSheetEx = nullptr;
    QLabel* lblStyleNote = nullptr;
    QLineEdit* txtSaveFolder = nullptr;
    QPushButton* cmdSelectFolder = nullptr;
    QLabel* lblMediaKind = nullptr;
    QLabel* lblFreeSpace = nullptr;
    QLabel* lblNeedSpace = nullptr;
    QLabel* lblMediaInfo = nullptr;
    QLineEdit* txtMediaInfo = nullptr;
    QCheckBox* chkPhoto04 = nullptr;
    QPushButton* cmdPhoto04Note = nullptr;
    QRadioButton* optNoDivide = nullptr;
    QRadioButton* optDivide = nullptr;
    QLabel* lblDivide = nullptr;
    QComboBox* cboDivide = nullptr;
    QPushButton* cmdDivideSettings = nullptr;
    QPlainTextEdit* txtSummary = nullptr;
    QLabel* lblStatus1 = nullptr;
    QLabel* lblStatus2 = nullptr;
    QProgressBar* prgExport = nullptr;
    QPlainTextEdit* txtResult = nullptr;
    QCheckBox* chkOpenFolder = nullptr;

public:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPages();
    QVBoxLayout* AddPage(const QString& heading);
    void BuildWelcomePage();
    void BuildTaskPage();
    void BuildPartsPage();
    void BuildTargetPage();
    void BuildDividePage();
    void BuildSummaryPage();
    void BuildRunPage();
    void BuildResultPage();
    void BuildButtons();
    void ActivatePage(int page);
    void ShowMediaInfo(const QString& path);
    void OnDivideChoice();
    void OnDivideList(int index);
    void OnSelectTask();
    void OnSelectFolder();
    void RunExport();
    // The chosen task's photo database, opened when first needed; nothing when it does not open.
    dao::Database& PhotoDatabase();
    // Closes the chosen task's databases.
    void ReleaseTask();
    void TakeMediaInfoText();
    bool AskClose();
    static QString ShowDate(const QString& text);

    QString m_currentEditDvFile;
    QString m_currentEditIVFile;
    qint32 m_portal = 0;
    // The chosen task's database and its folder, set together when the task is read.
    QString m_taskDatabase;
    QString m_taskFolder;
    // The chosen task's databases, opened once when the task is read (the photo database when first
    // needed) and shared by the reading, the check of its data and the estimate of its space; closed
    // when another task is read and before the export, which opens the task its own way.
    dao::Database m_taskDb;
    dao::Database m_photoDb;
    QString m_saveFolder;
    // The folders the wizard made when the user agreed: the export counts them as its own.
    // The folders the wizard made at the user's word, and the target they were made for.
    QStringList m_madeFolders;
    QString m_madeFor;
    QString m_mediaInfoText;
    bool m_userDivide = false;
    qint32 m_mediaSize = 640;
    qint32 m_sectorSize = 2048;
    bool m_canceled = false;
    bool m_initialising = false;
    bool m_closing = false;
    bool m_exporting = false;
    QString m_result;
    // Boxes of the wizard's work without a title of their own (the readers', the error box) bear its caption.
    MsgBox::CaptionScope m_boxCaption{[this] { return windowTitle(); }};
};

}  // namespace DvXMLD2
