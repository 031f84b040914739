#pragma once
// What the entry class asks of the report window of the findings and of the settings hub. The
// windows themselves are QWidgets that also derive from these interfaces; the report window
// raises the signals ListHide() and Jump(QString, QString, QString, QString, QString), the hub
// SelectStandard(qint32&, qint32&, qint32&, qint32&, qint32&).
#include "datacheck/engine/CBoringInfo.h"
#include "datacheck/engine/CCorePicInfo.h"
#include "datacheck/engine/CDrawingInfo2.h"
#include "datacheck/engine/CErrorLogs.h"
#include "datacheck/engine/CGrndTstInfo.h"
#include "datacheck/engine/COthrFlsInfo.h"
#include "datacheck/engine/CPicInfo2.h"
#include "datacheck/engine/CReportInfo.h"
#include "datacheck/engine/CStListInfo.h"
#include "datacheck/engine/CSurvInfo.h"
#include "datacheck/engine/CSurveyInfo.h"
#include "datacheck/engine/StandardVersion.h"

#include <memory>

class QObject;
class QWidget;

namespace DvDCD2 {

// The sixteen info collections of a run, in the order the window takes them.
struct CheckInfoCollections {
    std::shared_ptr<CReportInfos> ReportInfoDts;
    std::shared_ptr<CDrawingInfos> DRInfoDts;
    std::shared_ptr<CPicInfo2s> PicInfoDts;
    std::shared_ptr<CSurveyInfos> SVPlaceInfoDts;
    std::shared_ptr<CSurveyInfos> SVSurveyInfoDts;
    std::shared_ptr<CSurvInfos> SSKitenInfoDts;
    std::shared_ptr<CSurvInfos> SSSuijunInfoDts;
    std::shared_ptr<CSurvInfos> SSChikeiInfoDts;
    std::shared_ptr<CSurvInfos> SSRosenInfoDts;
    std::shared_ptr<CSurvInfos> SSKasenInfoDts;
    std::shared_ptr<CSurvInfos> SSYouchiInfoDts;
    std::shared_ptr<CBoringInfos> BoringInfoDts;
    std::shared_ptr<CCorePicInfos> CorePicInfoDts;
    std::shared_ptr<CGrndTstInfos> GrndTstInfoDts;
    std::shared_ptr<CStListInfos> StListInfoDts;
    std::shared_ptr<COthrFlsInfos> OthrFlsInfoDts;
};

class IDataCheckReportWindow {
public:
    virtual ~IDataCheckReportWindow() = default;
    virtual QWidget* Window() = 0;
    virtual void SetCheckWizard(bool wizard) = 0;
    virtual void SetAppliedStandards(const AppliedStandards& standards) = 0;
    virtual void LoadWindow() = 0;
    virtual void SetInfoCollections(const CheckInfoCollections& infos) = 0;
    virtual void SetIsCheckDataSheet(bool value) = 0;
    // Builds the tree of findings.
    virtual void SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) = 0;
    // True when the window holds findings.
    virtual bool HasFindings() const = 0;
    // Lists the findings of the selected node.
    virtual void CreateLog() = 0;
    virtual void UnloadWindow() = 0;
};

class ICheckSettingHub {
public:
    virtual ~ICheckSettingHub() = default;
    virtual QWidget* Window() = 0;
    virtual void SetStandardTypePhoto(qint32 code) = 0;
    virtual void SetStandardTypeIndexD(qint32 code) = 0;
    virtual void SetStandardTypeDrawing(qint32 code) = 0;
    virtual void SetStandardTypeSurvey(qint32 code) = 0;
    virtual void SetStandardTypeBoring(qint32 code) = 0;
    virtual void SetOwner(QObject* owner) = 0;
    virtual void ShowModal() = 0;
};

}  // namespace DvDCD2
