#pragma once
// The checker's one window: the wizard that reads a finished medium's index file, lets the user
// choose the file kinds to check and, per kind, the guideline's rules or the checker's own profile,
// runs the data check with progress and cancel, and gives a verdict.
#include "datacheck/engine/ImageControl.h"
#include "datacheck/engine/ICheckOwner.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class WizardPages;

namespace DvDCD2 {
class DataCheck;
}

namespace quelck3 {

class frmCheckXMLKir : public QWidget, public DvDCD2::ICheckOwner {
    Q_OBJECT

public:
    static constexpr int kKindCount = 15;
    // The window caption, also the title of its messages.
    static const QString kCaption;

    // commandLine: the program's arguments joined with single spaces (empty: start on page 1).
    explicit frmCheckXMLKir(const QString& commandLine = QString(), QWidget* parent = nullptr);
    ~frmCheckXMLKir() override;

    bool ReadIndexFile(const QString& path);
    QString ReadDTDVersion(const QString& path);
    QString FindMediaDrive();
    void UpdateNextButton();

    QString MediaDir() const { return m_mediaDir; }
    void SetMediaDir(const QString& value) { m_mediaDir = value; }
    qint32 MediaTotal() const { return m_mediaTotal; }
    void SetMediaTotal(qint32 value) { m_mediaTotal = value; }
    bool HDDCMData() const { return m_hddCMData; }
    void SetHDDCMData(bool value) { m_hddCMData = value; }
    QString DTDVersion() const { return m_dtdVersion; }
    QString DTDVersionPH() const { return m_dtdVersionPH; }
    bool IsTelecom() const { return m_telecom; }
    bool IsCommandLine() const { return m_commandLine; }

    // The standard types derived for the check.
    void SetStandardTypes();
    qint32 StandardTypeIndexD() const { return m_typeIndexD; }
    qint32 StandardTypeDrawing() const { return m_typeDrawing; }
    qint32 StandardTypePhoto() const { return m_typePhoto; }
    qint32 StandardTypeSurvey() const { return m_typeSurvey; }
    qint32 StandardTypeBoring() const { return m_typeBoring; }

    void RunCheck();
    QString ScanGrndTstFile();
    QString GetStdVersionString(const QString& path);
    // The sheet kinds a run swaps for the data sheets (from the medium's ground-test file).
    QList<qint32> SwappedSheetKinds();

    // What the last run did: whether the library's check was started, and whether it went to its end.
    bool CheckStarted() const { return m_checkStarted; }
    bool CheckCompleted() const;
    DvDCD2::DataCheck* CheckObject() const { return m_dataCheck.get(); }

    // The window as the owner of the check.
    void UpdateProgress(float percentage) override;
    void UpdateStatus(const QString& status1, const QString& status2) override;
    bool QuestionCancel() override;
    bool Canceled() const override { return m_cancel; }
    void SetCanceled(bool value) override { m_cancel = value; }
    bool pblnUserCancel() const override { return m_cancel; }
    void SetpblnUserCancel(bool value) override { m_cancel = value; }
    void Refresh() override;
    DvDCD2::ImageControl* ldLoad() override { return &m_ldLoad; }
    QWidget* OwnerForm() override { return this; }

    // Opens the settings dialog of a kind, as its settings button does.
    void OpenSettingsDialog(int kind);

    // The controls, by their names.
    WizardPages* tabWizard = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLineEdit* txtIndexDXML = nullptr;
    QPushButton* cmdKoji = nullptr;
    QLabel* lblTecrisNumberValue = nullptr;
    QLabel* lblGyomuNameValue = nullptr;
    QLabel* lblOrderNameValue = nullptr;
    QLabel* lblCompNameValue = nullptr;
    QCheckBox* chkXMLFile[kKindCount] = {};
    QCheckBox* chkFileSetting[kKindCount] = {};
    QPushButton* cmdSetting[kKindCount] = {};
    QPushButton* cmdSelectAll[2] = {};
    QCheckBox* chkAllFileCheck = nullptr;
    QPlainTextEdit* txtConfirm = nullptr;
    QLabel* lblStatus1 = nullptr;
    QLabel* lblStatus2 = nullptr;
    QProgressBar* pbrStatus = nullptr;
    QLabel* lblCheck = nullptr;
    QPushButton* cmdReport = nullptr;

signals:
    // Raised just before the library's check starts, with the wizard's settings laid in place.
    void CheckStarting();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPages();
    void OnBeforeChange(int oldPage, int newPage, bool& cancel);
    void OnPageEntered(int page);
    void OnCancelClicked();
    void OnKojiClicked();
    void OnReportClicked();
    void OnSelectAllTargets();
    void OnSelectAllMethods();
    void ApplyTargetRules();
    void ApplyMethodRule(int kind);
    void EnterMethodPages();
    void BuildConfirmText();
    void ShowConfirmMenu(const QPoint& at);
    void ClearValueLabels();
    void ComputeMediaFolder();
    bool MethodFollowsGuideline(int kind) const;
    bool KindSwapped(int kind) const;
    void SwapKind(int kind, const QList<qint32>& sheetKinds);
    void WriteVerdict();

    DvDCD2::ImageControl m_ldLoad;
    std::unique_ptr<DvDCD2::DataCheck> m_dataCheck;
    QString m_mediaDir;
    qint32 m_mediaTotal = 0;
    bool m_hddCMData = false;
    QString m_dtdVersion;
    QString m_dtdVersionPH;
    QString m_dtdVersionDR;
    QString m_dtdVersionSV;
    bool m_telecom = false;
    bool m_commandLine = false;
    bool m_cancel = false;
    bool m_running = false;
    bool m_closing = false;
    bool m_checkStarted = false;
    qint32 m_typeIndexD = 4;
    qint32 m_typeDrawing = 5;
    qint32 m_typePhoto = 9;
    qint32 m_typeSurvey = 3;
    qint32 m_typeBoring = 2;
};

}  // namespace quelck3
