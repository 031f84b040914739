#pragma once
// The members the orchestrator sets and calls on the checker classes. A checker class derives
// from the interface of its family and overrides what it has; what it leaves out answers with a
// neutral value. The classes are made by name (CheckerFactory.h).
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
#include "platform/xml/DvXmlLegacy.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace DvDCD2 {

class ICheckOwner;

// The index, report, drawing, survey and survey-result checkers.
class ICheckXMLDom {
public:
    virtual ~ICheckXMLDom() = default;
    virtual void SetOwner(ICheckOwner* owner) { (void)owner; }
    virtual void SetFileName(const QString& path) = 0;
    virtual void SetIgnoreAll(bool value) { (void)value; }
    virtual bool IgnoreAll() const { return false; }
    virtual void SetDateMin(qint32 yyyymmdd) { (void)yyyymmdd; }
    virtual void SetDateMax(qint32 yyyymmdd) { (void)yyyymmdd; }
    virtual qint32 DateMin() const { return 0; }
    virtual qint32 DateMax() const { return 0; }
    virtual void SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) = 0;
    virtual void SetSurvCategory(qint32 category) { (void)category; }
    virtual void SetStandardType(qint32 code) = 0;
    virtual void SetCheckWizard(bool wizard) { (void)wizard; }
    virtual bool Check() = 0;
    virtual std::shared_ptr<CReportInfos> ReportInfoDt() const { return nullptr; }
    virtual std::shared_ptr<CDrawingInfos> DrawingInfoDt() const { return nullptr; }
    virtual std::shared_ptr<CSurveyInfos> PlaceInfoDt() const { return nullptr; }
    virtual std::shared_ptr<CSurveyInfos> SurveyInfoDt() const { return nullptr; }
    virtual std::shared_ptr<CSurvInfos> SurvInfoDt() const { return nullptr; }
};

// The geology checkers: geology management, core photographs, ground tests, result lists and
// other geology files.
class ICheckXMLGeology {
public:
    virtual ~ICheckXMLGeology() = default;
    virtual void SetOwner(ICheckOwner* owner) { (void)owner; }
    virtual void SetXMLFileOnly(bool value) { (void)value; }
    virtual void SetXMLFile(const QString& path) = 0;
    virtual void SetIgnoreAll(bool value) { (void)value; }
    virtual bool IgnoreAll() const { return false; }
    virtual void SetKojiBeginDate(qint32 yyyymmdd) { (void)yyyymmdd; }
    virtual void SetKojiEndDate(qint32 yyyymmdd) { (void)yyyymmdd; }
    virtual void SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) = 0;
    virtual void SetStandardType(qint32 code) { (void)code; }
    virtual void SetCheckWizard(bool wizard) { (void)wizard; }
    virtual void SetIsCheckDataSheet(bool value) { (void)value; }
    virtual void SetIsCheckIND(bool value) { (void)value; }
    virtual void SetIsCheckGRP(bool value) { (void)value; }
    virtual bool CheckXML() = 0;
    virtual std::shared_ptr<CBoringInfos> BoringInfoDts() const { return nullptr; }
    virtual std::shared_ptr<CCorePicInfos> CorePicInfoDts() const { return nullptr; }
    virtual std::shared_ptr<CGrndTstInfos> GrndTstInfoDts() const { return nullptr; }
    virtual std::shared_ptr<CStListInfos> StListInfoDts() const { return nullptr; }
    virtual std::shared_ptr<COthrFlsInfos> OthrFlsInfoDts() const { return nullptr; }
};

// The photograph checkers.
class ICheckXMLPhoto {
public:
    virtual ~ICheckXMLPhoto() = default;
    virtual void SetOwner(ICheckOwner* owner) { (void)owner; }
    virtual void SetXMLFileOnly(bool value) { (void)value; }
    virtual void SetPhotoFile(const QString& path) = 0;
    virtual void SetIgnoreAll(bool value) { (void)value; }
    virtual bool IgnoreAll() const { return false; }
    virtual void SetKojiBeginDate(qint32 yyyymmdd) { (void)yyyymmdd; }
    virtual void SetKojiEndDate(qint32 yyyymmdd) { (void)yyyymmdd; }
    virtual void SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) = 0;
    virtual void SetCheckWizard(bool wizard) { (void)wizard; }
    virtual void SetStandardType(qint32 code) { (void)code; }
    virtual bool CheckXML() = 0;
    virtual std::shared_ptr<CPicInfo2s> PicInfoDt() const { return nullptr; }
    // For a check made while the run still learns whether the photo file loads, which decides the
    // edition: asked once the file is read through or found unreadable, before anything of that is
    // reported, whether the edition the check was made for stands. The question carries what the read
    // found (whether the file loads), or nothing where the file was not read. When the edition does
    // not stand, the check ends with nothing of its own left and EditionRefused() true, for the run
    // to check the file again.
    using EditionStands = std::function<bool(std::optional<bool> loads)>;
    virtual void SetEditionStands(EditionStands stands) { (void)stands; }
    virtual bool EditionRefused() const { return false; }
    // For a check made ahead of its turn: a file found unreadable ends the check with nothing of its
    // own left and UnreadableLeft() true, for the run to check the file again in its turn, where the
    // finding and the error message come in their order.
    virtual void SetLeaveUnreadable(bool leave) { (void)leave; }
    virtual bool UnreadableLeft() const { return false; }
    // For a check started before the run knows the work period: asked, in place of the dates set,
    // where the period is first needed, for its begin and end (yyyymmdd); false when the run ended
    // before it knew them, which ends the check.
    virtual void SetWorkPeriodSource(std::function<bool(qint32* begin, qint32* end)> source) { (void)source; }
};

// The data-sheet checkers; the ground-test checker sets their members in this order (Owner,
// XMLFileOnly, XMLFile, KojiBeginDate, KojiEndDate, DataSheetKind, TestID, IsCheckIND, IsCheckGRP,
// ErrorLogs), calls CheckXML once and reads SketchFile. The sections are elements of the sheet the
// checker loaded itself.
class ICheckXMLDataSheet {
public:
    virtual ~ICheckXMLDataSheet() = default;
    virtual void SetOwner(ICheckOwner* owner) { (void)owner; }
    virtual ICheckOwner* Owner() const { return nullptr; }
    virtual void SetNoMsgBox(bool value) { (void)value; }
    virtual bool NoMsgBox() const { return false; }
    virtual void SetImportBusy(bool value) { (void)value; }
    virtual bool ImportBusy() const { return false; }
    virtual void SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) { (void)logs; }
    virtual std::shared_ptr<CErrorLogs> ErrorLogs() const { return nullptr; }
    virtual void SetXMLFile(const QString& path) { (void)path; }
    virtual QString XMLFile() const { return QString(); }
    // The kind 0 to 32; the checker keeps kind + 94 as the ErrTagID of its findings.
    virtual void SetDataSheetKind(qint32 kind) { (void)kind; }
    virtual void SetTestID(qint32 id) { (void)id; }
    // The sketch images the sheet names, "#"-separated.
    virtual QString SketchFile() const { return QString(); }
    virtual void SetIsCheckIND(bool value) { (void)value; }
    virtual void SetIsCheckGRP(bool value) { (void)value; }
    virtual void SetKojiBeginDate(qint32 yyyymmdd) { (void)yyyymmdd; }
    virtual void SetKojiEndDate(qint32 yyyymmdd) { (void)yyyymmdd; }
    virtual void SetXMLFileOnly(bool value) { (void)value; }
    virtual bool XMLFileOnly() const { return false; }
    // True when the check ran to its end.
    virtual bool CheckXML() { return false; }
    virtual bool CheckXMLDocTestInfo(const DvXml::LegacyElement& element) {
        (void)element;
        return true;
    }
    virtual bool CheckXMLDocComment(const DvXml::LegacyElement& element) {
        (void)element;
        return true;
    }
};

// The SXF layer checkers of drawing files (the CAD drafting standard and its telecommunications
// edition), made by name.
class ISxfLayerChecker {
public:
    virtual ~ISxfLayerChecker() = default;
    virtual void ClearLayer() = 0;
    virtual void AddLayer(const QString& layerName) = 0;
    // 0 = the check failed; any other value = it ran.
    virtual qint32 CheckFile(const QString& path) = 0;
    virtual QString ErrLayer() const = 0;
    virtual QString DisscussLayer() const = 0;
    virtual QString ErrString() const = 0;
};

}  // namespace DvDCD2
