// The windows of the entry class: the check settings and the report of the findings. A file of its
// own, in a library of its own (DvDCD2), so that a run (DataCheck.cpp) links without any window.
#include "datacheck/face/DataCheck.h"

#include "datacheck/report/frmDataCheckReportTree.h"
#include "datacheck/settings/frmCheckXML.h"
#include "platform/base/MsgBox.h"

#include <QWidget>

namespace DvDCD2 {

namespace {

DataCheck::ReportWindowMaker& ReportMaker() {
    static DataCheck::ReportWindowMaker maker;
    return maker;
}

DataCheck::SettingHubMaker& HubMaker() {
    static DataCheck::SettingHubMaker maker;
    return maker;
}

IDataCheckReportWindow* MakeReportWindow() {
    if (ReportMaker())
        return ReportMaker()();
    return new frmDataCheckReportTree;
}

// The settings hub: a maker set by the host, else the library's own frmCheckXML.
ICheckSettingHub* MakeSettingHub() {
    if (HubMaker())
        return HubMaker()();
    return new frmCheckXML;
}

}  // namespace

void DataCheck::SetReportWindowMaker(ReportWindowMaker maker) { ReportMaker() = std::move(maker); }

void DataCheck::SetSettingHubMaker(SettingHubMaker maker) { HubMaker() = std::move(maker); }

qint32 DataCheck::ShowCheckSetting(QObject* modelessOwner) {
    std::unique_ptr<ICheckSettingHub> hub(MakeSettingHub());
    if (!hub)
        return 0;
    QWidget* window = hub->Window();
    if (window)
        connect(window, SIGNAL(SelectStandard(qint32&, qint32&, qint32&, qint32&, qint32&)), this,
                SLOT(OnSelectStandard(qint32&, qint32&, qint32&, qint32&, qint32&)));
    hub->SetStandardTypePhoto(m_standardTypePhoto);
    hub->SetStandardTypeIndexD(m_standardTypeIndexD);
    hub->SetStandardTypeDrawing(m_standardTypeDrawing);
    hub->SetStandardTypeSurvey(m_standardTypeSurvey);
    hub->SetStandardTypeBoring(m_standardTypeBoring);
    hub->SetOwner(modelessOwner);
    hub->ShowModal();
    return 0;
}

qint32 DataCheck::ShowCheckList(QObject* modelessOwner, const QString&, const QString&, qint32, qint32) {
    if (!m_result) {
        const int answer =
            MsgBox::Show(QStringLiteral("まだデータチェックが行われていません。データチェックを開始しますか?"),
                         MsgBox::vbYesNo | MsgBox::vbInformation, QStringLiteral("データチェック"));
        if (answer == MsgBox::vbYes)
            emit StartDataCheck();
        return 0;
    }
    if (!modelessOwner) {
        MsgBox::Show(QStringLiteral("オーナーフォームが指定されていません。"), MsgBox::vbExclamation, QString());
        return 0;
    }
    auto* ownerForm = qobject_cast<QWidget*>(modelessOwner);
    if (!ownerForm) {
        MsgBox::Show(QStringLiteral("オーナーフォームの型が違います。"), MsgBox::vbExclamation, QString());
        return 0;
    }
    if (m_reportWindow) {
        QWidget* window = m_reportWindow->Window();
        if (window) {
            if (window->parentWidget() != ownerForm)
                window->setParent(ownerForm, window->windowFlags() | Qt::Window);
            if (window->isMinimized())
                window->showNormal();
            else
                window->show();
        }
        return -1;
    }
    m_reportWindow = MakeReportWindow();
    if (!m_reportWindow)
        return 0;
    QWidget* window = m_reportWindow->Window();
    if (window) {
        connect(window, SIGNAL(ListHide()), this, SLOT(OnListHide()));
        connect(window, SIGNAL(Jump(QString, QString, QString, QString, QString)), this,
                SLOT(OnJump(QString, QString, QString, QString, QString)));
        // A window the user's close has unloaded (wizard setting) is never held on to: the next
        // ShowCheckList builds a new one.
        connect(window, &QObject::destroyed, this, [this] { m_reportWindow = nullptr; });
    }
    m_reportWindow->SetCheckWizard(m_wizard);
    if (const StandardVersion* version = m_result->GetStandardVersion())
        m_reportWindow->SetAppliedStandards(version->Standards());
    m_reportWindow->LoadWindow();
    CheckInfoCollections infos;
    infos.ReportInfoDts = m_result->ReportInfoDts();
    infos.DRInfoDts = m_result->DRInfoDts();
    infos.PicInfoDts = m_result->PicInfoDts();
    infos.SVPlaceInfoDts = m_result->SVPlaceInfoDts();
    infos.SVSurveyInfoDts = m_result->SVSurveyInfoDts();
    infos.SSKitenInfoDts = m_result->SSKitenInfoDts();
    infos.SSSuijunInfoDts = m_result->SSSuijunInfoDts();
    infos.SSChikeiInfoDts = m_result->SSChikeiInfoDts();
    infos.SSRosenInfoDts = m_result->SSRosenInfoDts();
    infos.SSKasenInfoDts = m_result->SSKasenInfoDts();
    infos.SSYouchiInfoDts = m_result->SSYouchiInfoDts();
    infos.BoringInfoDts = m_result->BoringInfoDts();
    infos.CorePicInfoDts = m_result->CorePicInfoDts();
    infos.GrndTstInfoDts = m_result->GrndTstInfoDts();
    infos.StListInfoDts = m_result->StListInfoDts();
    infos.OthrFlsInfoDts = m_result->OthrFlsInfoDts();
    m_reportWindow->SetInfoCollections(infos);
    m_reportWindow->SetIsCheckDataSheet(m_isCheck[12]);
    m_reportWindow->SetErrorLogs(m_result->ErrorLogs());
    if (m_reportWindow->HasFindings()) {
        if (window)
            window->update();
        m_reportWindow->CreateLog();
    }
    if (window) {
        window->setParent(ownerForm, window->windowFlags() | Qt::Window);
        window->show();
    }
    return -1;
}

void DataCheck::HideCheckList() {
    if (m_reportWindow && m_reportWindow->Window())
        m_reportWindow->Window()->hide();
}

}  // namespace DvDCD2
