#include "datacheck/face/DataCheck.h"

#include "datacheck/face/CheckerLibrary.h"
#include "common/ComponentFactory.h"
#include "datacheck/engine/CheckSettingsStep.h"
#include "datacheck/engine/ImageControl.h"
#include "datacheck/engine/mdlMain.h"
#include "platform/settings/SettingsStore.h"

#include <QWidget>

#include <new>

namespace DvDCD2 {

// The entry object as the owner of a run: each call becomes one of its events.
class DataCheck::Owner : public ICheckOwner {
public:
    explicit Owner(DataCheck* host) : m_host(host) {}
    void UpdateProgress(float percentage) override { emit m_host->UpdateProgress(percentage); }
    void UpdateStatus(const QString& status1, const QString& status2) override {
        emit m_host->UpdateStatus(status1, status2);
    }
    bool QuestionCancel() override {
        bool cancel = false;
        emit m_host->QuestionCancel(cancel);
        return cancel;
    }
    bool Canceled() const override { return m_host->m_canceled; }
    void SetCanceled(bool value) override { m_host->m_canceled = value; }
    bool pblnUserCancel() const override { return m_host->m_canceled; }
    void SetpblnUserCancel(bool value) override { m_host->m_canceled = value; }
    void Refresh() override {}
    ImageControl* ldLoad() override { return m_host->LoadLead(); }

private:
    DataCheck* m_host;
};

DataCheck::DataCheck(QObject* parent) : QObject(parent), m_owner(std::make_unique<Owner>(this)) {}

DataCheck::~DataCheck() { Initialize(); }

ICheckOwner* DataCheck::AsOwner() { return m_owner.get(); }

void DataCheck::RegisterClass() {
    RegisterCheckers();
    ComponentFactory::RegisterLibrary(QStringLiteral("DvDCD2.DLL"),
                                      {{QStringLiteral("DvDCD2.DataCheck"), [] { return new DataCheck; }}});
}

ImageControl* DataCheck::LoadLead() {
    if (!m_lead)
        m_lead = std::make_unique<ImageControl>();
    return m_lead.get();
}

void DataCheck::OnSelectStandard(qint32& indexD, qint32& drawing, qint32& photo, qint32& survey, qint32& boring) {
    emit SelectStandard(indexD, drawing, photo, survey, boring);
}

void DataCheck::ResetDataCheck() {
    m_result.reset();
    m_lastRunCompleted = false;
}

void DataCheck::OnListHide() { emit ListHide(); }

void DataCheck::OnJump(const QString& p1, const QString& p2, const QString& p3, const QString& p4, const QString& p5) {
    emit Jump(p1, p2, p3, p4, p5);
}

void DataCheck::DropReportWindow() {
    if (!m_reportWindow)
        return;
    if (QWidget* window = m_reportWindow->Window()) {
        window->disconnect(this);
        // By name: the run knows no window class (the windows are DataCheckWindows.cpp's).
        QMetaObject::invokeMethod(window, "hide");
    }
    m_reportWindow->UnloadWindow();
    delete m_reportWindow;
    m_reportWindow = nullptr;
}

void DataCheck::Initialize() {
    DropReportWindow();
    m_lead.reset();
    m_result.reset();
    m_lastRunCompleted = false;
}

qint32 DataCheck::ErrorLogsCount() const {
    if (!m_result || !m_result->ErrorLogs())
        return 0;
    return m_result->ErrorLogs()->Count();
}

void DataCheck::StartonChkWizard(ICheckOwner* owner, const QString& mediaDir, const QString& palam1,
                                 const QString& palam2, qint32 flags1, qint32 flags2) {
    m_wizard = true;
    m_wizardOwner = owner;
    Start(mediaDir, palam1, palam2, flags1, flags2);
}

void DataCheck::Start(const QString& mediaDir, const QString&, const QString&, qint32, qint32) {
    // The settings bracket and the run read the stored settings as they stand now, each file once.
    DvSettings::ReadScope settingsRead;
    DropReportWindow();
    m_result.reset();
    m_lastRunCompleted = false;
    std::unique_ptr<CCheckXML> run(new (std::nothrow) CCheckXML);
    if (!run) {
        emit OutputLog(QStringLiteral("データチェック オブジェクトの作成に失敗しました。"));
        return;
    }
    // The medium's editions are learnt first: the drawing file's parse then runs beside the settings
    // step.
    run->SetMediaDir(mediaDir);
    run->LearnEditions();
    emit UpdateStatus(QStringLiteral("提出データチェックの設定を行っています..."), QString());
    emit UpdateProgress(20);

    run->SetIsCheckIndexD(m_isCheck[0]);
    run->SetIsCheckReport(m_isCheck[1]);
    run->SetIsCheckDrawing(m_isCheck[2]);
    run->SetIsCheckPhoto(m_isCheck[3]);
    run->SetIsCheckSurvey(m_isCheck[4]);
    run->SetIsCheckSurv(m_isCheck[5]);
    run->SetIsCheckBoring(m_isCheck[6]);
    run->SetIsCheckBed(m_isCheck[7]);
    run->SetIsCheckCorePic(m_isCheck[8]);
    run->SetIsCheckGrndTst(m_isCheck[9]);
    run->SetIsCheckStList(m_isCheck[10]);
    run->SetIsCheckOthrFls(m_isCheck[11]);
    run->SetIsCheckDataSheet(m_isCheck[12]);
    run->SetIsCheckIND(m_isCheck[13]);
    run->SetIsCheckGRP(m_isCheck[14]);

    // The settings step: the kinds that follow the guideline get its values, laid over the stored
    // settings in memory only; whatever happens, they are taken away again when the step goes, and
    // the stored settings are never written.
    CheckSettingsStep settings({m_standardTypeIndexD, m_standardTypeDrawing, m_standardTypeSurvey});
    settings.Open([this](int kind) { emit UpdateProgress(25.0f + 5.0f * kind); },
                  CheckSettingsStep::Geology::WhenChecked);
    run->SetBeforeGeology([&settings] { settings.LayGeology(); });
    emit UpdateProgress(100);

    run->SetOwner(m_wizard && m_wizardOwner ? m_wizardOwner : m_owner.get());
    run->SetXMLFileOnly(true);
    mdlMain::SetReportWorkName(QString());
    run->SetCheckWizard(m_wizard);
    m_lastRunCompleted = run->CheckXML();
    run->SetBeforeGeology(nullptr);  // the step ends here
    m_result = std::move(run);
}

}  // namespace DvDCD2
