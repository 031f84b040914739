#pragma once
// The public entry of the data-check library: set the applied editions and the kinds to check,
// Start (or StartonChkWizard) on the folder of a delivery medium, listen to the events for
// progress, status and the cancel question, then read the findings or show the report window.
// A run needs QtCore alone (DataCheck.cpp, library dvcheck_run); the windows (ShowCheckSetting,
// ShowCheckList, HideCheckList and the makers) are DataCheckWindows.cpp's, in the library DvDCD2.
#include "datacheck/engine/CCheckXML.h"
#include "datacheck/engine/ICheckOwner.h"
#include "datacheck/engine/IDataCheckReportWindow.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace DvDCD2 {

class DataCheck : public QObject {
    Q_OBJECT
public:
    explicit DataCheck(QObject* parent = nullptr);
    ~DataCheck() override;

    qint32 ShowCheckSetting(QObject* modelessOwner);
    bool DataChecked() const { return m_result != nullptr; }
    void ResetDataCheck();
    // -1 (True) when the report window is shown, else 0.
    qint32 ShowCheckList(QObject* modelessOwner, const QString& palam1 = QString(), const QString& palam2 = QString(),
                         qint32 flags1 = 0, qint32 flags2 = 0);
    void HideCheckList();
    void Initialize();
    qint32 ErrorLogsCount() const;
    void Start(const QString& mediaDir, const QString& palam1 = QString(), const QString& palam2 = QString(),
               qint32 flags1 = 0, qint32 flags2 = 0);
    void StartonChkWizard(ICheckOwner* owner, const QString& mediaDir, const QString& palam1 = QString(),
                          const QString& palam2 = QString(), qint32 flags1 = 0, qint32 flags2 = 0);
    bool Canceled() const { return m_canceled; }
    void SetCanceled(bool value) { m_canceled = value; }

    qint32 StandardTypeIndexC() const { return m_standardTypeIndexC; }
    void SetStandardTypeIndexC(qint32 v) { m_standardTypeIndexC = v; }
    qint32 StandardTypeIndexD() const { return m_standardTypeIndexD; }
    void SetStandardTypeIndexD(qint32 v) { m_standardTypeIndexD = v; }
    qint32 StandardTypePhoto() const { return m_standardTypePhoto; }
    void SetStandardTypePhoto(qint32 v) { m_standardTypePhoto = v; }
    qint32 StandardTypeDrawing() const { return m_standardTypeDrawing; }
    void SetStandardTypeDrawing(qint32 v) { m_standardTypeDrawing = v; }
    qint32 StandardTypeDrawingS() const { return m_standardTypeDrawingS; }
    void SetStandardTypeDrawingS(qint32 v) { m_standardTypeDrawingS = v; }
    qint32 StandardTypeDrawingF() const { return m_standardTypeDrawingF; }
    void SetStandardTypeDrawingF(qint32 v) { m_standardTypeDrawingF = v; }
    qint32 StandardTypeSurvey() const { return m_standardTypeSurvey; }
    void SetStandardTypeSurvey(qint32 v) { m_standardTypeSurvey = v; }
    qint32 StandardTypeBoring() const { return m_standardTypeBoring; }
    void SetStandardTypeBoring(qint32 v) { m_standardTypeBoring = v; }

    void SetIsCheckIndexD(bool v) { m_isCheck[0] = v; }
    void SetIsCheckReport(bool v) { m_isCheck[1] = v; }
    void SetIsCheckDrawing(bool v) { m_isCheck[2] = v; }
    void SetIsCheckPhoto(bool v) { m_isCheck[3] = v; }
    void SetIsCheckSurvey(bool v) { m_isCheck[4] = v; }
    void SetIsCheckSurv(bool v) { m_isCheck[5] = v; }
    void SetIsCheckBoring(bool v) { m_isCheck[6] = v; }
    void SetIsCheckBed(bool v) { m_isCheck[7] = v; }
    void SetIsCheckCorePic(bool v) { m_isCheck[8] = v; }
    void SetIsCheckGrndTst(bool v) { m_isCheck[9] = v; }
    void SetIsCheckStList(bool v) { m_isCheck[10] = v; }
    void SetIsCheckOthrFls(bool v) { m_isCheck[11] = v; }
    void SetIsCheckDataSheet(bool v) { m_isCheck[12] = v; }
    void SetIsCheckIND(bool v) { m_isCheck[13] = v; }
    void SetIsCheckGRP(bool v) { m_isCheck[14] = v; }

    // The result of the last run (none before a run or after a reset).
    const CCheckXML* Result() const { return m_result.get(); }
    // True when the last run went to its end (no checker stopped it, no cancel).
    bool LastRunCompleted() const { return m_lastRunCompleted; }
    bool IsWizard() const { return m_wizard; }
    // This object as the owner of a run (its calls become the events below).
    ICheckOwner* AsOwner();

    // Registers the class identifier "DvDCD2.DataCheck" (library "DvDCD2.DLL") with the component
    // factory; programs call it once at start-up.
    static void RegisterClass();

    // Makers of the report window and the settings hub; the library's own windows by default.
    using ReportWindowMaker = std::function<IDataCheckReportWindow*()>;
    using SettingHubMaker = std::function<ICheckSettingHub*()>;
    static void SetReportWindowMaker(ReportWindowMaker maker);
    static void SetSettingHubMaker(SettingHubMaker maker);

signals:
    void UpdateProgress(float Progress);
    void UpdateStatus(const QString& Status1, const QString& Status2);
    void QuestionCancel(bool& Cancel);
    void OutputLog(const QString& StringValue);
    void Jump(const QString& Palam1, const QString& Palam2, const QString& Palam3, const QString& Palam4,
              const QString& Palam5);
    void ListHide();
    void StartDataCheck();
    void SelectStandard(qint32& IndexD, qint32& Drawing, qint32& Photo, qint32& Survey, qint32& Boring);

private slots:
    void OnListHide();
    void OnJump(const QString& p1, const QString& p2, const QString& p3, const QString& p4, const QString& p5);
    void OnSelectStandard(qint32& indexD, qint32& drawing, qint32& photo, qint32& survey, qint32& boring);

private:
    class Owner;
    friend class Owner;
    void DropReportWindow();
    ImageControl* LoadLead();

    std::unique_ptr<CCheckXML> m_result;
    bool m_lastRunCompleted = false;
    bool m_canceled = false;
    bool m_wizard = false;
    ICheckOwner* m_wizardOwner = nullptr;
    qint32 m_standardTypeIndexC = 0;
    qint32 m_standardTypeIndexD = 4;
    qint32 m_standardTypePhoto = 9;
    qint32 m_standardTypeDrawing = 5;
    qint32 m_standardTypeDrawingS = 0;
    qint32 m_standardTypeDrawingF = 0;
    qint32 m_standardTypeSurvey = 3;
    qint32 m_standardTypeBoring = 2;
    bool m_isCheck[15] = {true, true, true, false, true, true, true, true, true, true, true, true, true, true, true};
    IDataCheckReportWindow* m_reportWindow = nullptr;
    std::unique_ptr<Owner> m_owner;
    std::unique_ptr<ImageControl> m_lead;
};

}  // namespace DvDCD2
