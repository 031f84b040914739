#pragma once
// One data check of a delivery-medium folder: learns the editions of the medium, visits the
// management files in a fixed order, runs the checker that fits each file's kind and edition,
// and keeps the findings and the info collections for the report window.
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

#include <QString>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

namespace DvXml {
class LoadShare;
}

namespace DvDCD2 {

class ICheckOwner;

class CCheckXML {
public:
    CCheckXML();
    ~CCheckXML();

    ICheckOwner* Owner() const { return m_owner; }
    void SetOwner(ICheckOwner* owner) { m_owner = owner; }
    std::shared_ptr<CErrorLogs> ErrorLogs() const { return m_errorLogs; }
    void SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) { m_errorLogs = logs; }
    // The media folder; reading it strips one trailing separator.
    QString MediaDir() const;
    void SetMediaDir(const QString& folder) { m_mediaDir = folder; }
    QString SaveFolder() const { return m_saveFolder; }
    void SetSaveFolder(const QString& folder) { m_saveFolder = folder; }
    StandardVersion* GetStandardVersion() const { return m_standardVersion.get(); }
    // Learns the editions of the medium in MediaDir now, for a run about to start: the drawing file's
    // parse, which a run otherwise starts first, then runs beside what the caller does before the run.
    // The next CheckXML of the same folder takes them, and the parses made to learn them, instead of
    // making them again. The parses are kept in a share that stays active on this thread until that
    // run ends: the run follows on the same thread, before any other share is made there.
    void LearnEditions();

    std::shared_ptr<CReportInfos> ReportInfoDts() const { return m_reportInfoDts; }
    std::shared_ptr<CDrawingInfos> DRInfoDts() const { return m_drInfoDts; }
    std::shared_ptr<CPicInfo2s> PicInfoDts() const { return m_picInfoDts; }
    // Whether the last run took the photo file's findings from a check made ahead of its turn.
    bool PhotoCheckedAhead() const { return m_photoCheckedAhead; }
    // Whether the photo file may be checked ahead of its turn, on a helper thread beside the files
    // before it (where nothing but the time changes): on a machine of kPhotoAheadProcessors CPUs or
    // more. On fewer the checks beside each other took longer than in turn, from 10,000 photo records.
    static constexpr int kPhotoAheadProcessors = 4;
    void SetPhotoMayGoAhead(bool may) { m_photoMayGoAhead = may; }
    std::shared_ptr<CSurveyInfos> SVPlaceInfoDts() const { return m_svPlaceInfoDts; }
    std::shared_ptr<CSurveyInfos> SVSurveyInfoDts() const { return m_svSurveyInfoDts; }
    std::shared_ptr<CSurvInfos> SSKitenInfoDts() const { return m_ss[0]; }
    std::shared_ptr<CSurvInfos> SSSuijunInfoDts() const { return m_ss[1]; }
    std::shared_ptr<CSurvInfos> SSChikeiInfoDts() const { return m_ss[2]; }
    std::shared_ptr<CSurvInfos> SSRosenInfoDts() const { return m_ss[3]; }
    std::shared_ptr<CSurvInfos> SSKasenInfoDts() const { return m_ss[4]; }
    std::shared_ptr<CSurvInfos> SSYouchiInfoDts() const { return m_ss[5]; }
    std::shared_ptr<CBoringInfos> BoringInfoDts() const { return m_boringInfoDts; }
    std::shared_ptr<CCorePicInfos> CorePicInfoDts() const { return m_corePicInfoDts; }
    std::shared_ptr<CGrndTstInfos> GrndTstInfoDts() const { return m_grndTstInfoDts; }
    std::shared_ptr<CStListInfos> StListInfoDts() const { return m_stListInfoDts; }
    std::shared_ptr<COthrFlsInfos> OthrFlsInfoDts() const { return m_othrFlsInfoDts; }

    void SetIsCheckIndexD(bool v) { m_isCheckIndexD = v; }
    void SetIsCheckReport(bool v) { m_isCheckReport = v; }
    void SetIsCheckDrawing(bool v) { m_isCheckDrawing = v; }
    void SetIsCheckPhoto(bool v) { m_isCheckPhoto = v; }
    void SetIsCheckSurvey(bool v) { m_isCheckSurvey = v; }
    void SetIsCheckSurv(bool v) { m_isCheckSurv = v; }
    void SetIsCheckBoring(bool v) { m_isCheckBoring = v; }
    void SetIsCheckBed(bool v) { m_isCheckBed = v; }
    void SetIsCheckCorePic(bool v) { m_isCheckCorePic = v; }
    void SetIsCheckGrndTst(bool v) { m_isCheckGrndTst = v; }
    void SetIsCheckStList(bool v) { m_isCheckStList = v; }
    void SetIsCheckOthrFls(bool v) { m_isCheckOthrFls = v; }
    void SetIsCheckDataSheet(bool v) { m_isCheckDataSheet = v; }
    void SetIsCheckIND(bool v) { m_isCheckIND = v; }
    void SetIsCheckGRP(bool v) { m_isCheckGRP = v; }

    bool XMLFileOnly() const { return m_xmlFileOnly; }
    void SetXMLFileOnly(bool v) { m_xmlFileOnly = v; }
    bool CheckWizard() const { return m_checkWizard; }
    void SetCheckWizard(bool v) { m_checkWizard = v; }
    void SetKojiBeginDate(qint32 v) { m_kojiBeginDate = v; }
    void SetKojiEndDate(qint32 v) { m_kojiEndDate = v; }
    // Called before each geology file is checked (the start lays the geology kinds' guideline values
    // there, not before a medium without such files).
    void SetBeforeGeology(std::function<void()> hook) { m_beforeGeology = std::move(hook); }

    // The run: True when every step ran and the owner did not ask to stop; False when a checker
    // stopped, a missing-file prompt was cancelled or the owner asked to stop.
    bool CheckXML();

    // The checker class of a kind for an edition code ("" = no checker).
    static QString IndexCheckerClass(qint32 indexD);
    static QString ReportCheckerClass(qint32 indexD);
    static QString DrawingCheckerClass(qint32 drawing);
    static QString SurveyCheckerClass(qint32 survey);
    static QString SurvCheckerClass(qint32 survey);
    static QString StListCheckerClass(qint32 boring);
    static QString PhotoCheckerClass(qint32 photo);

private:
    enum class Located {
        Found,
        Missing,
        Cancelled
    };
    // A file not on the medium is asked for (the disc prompt of the wizard) only when mayAsk is set.
    Located Locate(QString& path, bool mayAsk = true);
    // Reads which parts the index file names a folder for; a part it names none for is not
    // delivered and its files are not asked for. Without a readable index every part may be asked.
    void ReadListedParts();
    bool MayAsk(const QString& folder) const { return !m_partsKnown || m_listedParts.contains(folder); }
    // Adds the not-found finding; false when the run stops (the prompt was cancelled).
    bool ReportMissing(Located located, const QString& label, const QString& fileName, qint32 tag);
    void Status(const QString& detail);
    // Progress of a step, one yield to the event loop, and the cancel question (true = stop).
    bool StepDone(float progress);
    void AddFinding(qint32 tag, const QString& text);
    QString In(const QString& relative) const;

    bool RunIndex();
    bool RunDom(const QString& className, const QString& path, qint32 standardType, int kind, qint32 survCategory);
    bool RunSurveyResults();
    bool CheckSurveyDocFiles();
    // Shows the error of the document check and gives its failure (false).
    bool DocFilesFailed(long errorNumber, const QString& path);
    bool RunGeology(const QString& className, const QString& path, int kind);
    bool RunPhoto();
    // The photo file checked under the photo code; editionStands as the photo checker takes it. On
    // *refused the checker found the edition does not stand and left nothing.
    struct PhotoRun;
    bool CheckPhoto(const QString& path, qint32 photo, std::function<bool(std::optional<bool>)> editionStands,
                    bool* refused, PhotoRun& run, bool ahead);
    // The photo file checked under the edition that stands (see RunPhoto); ahead of its turn an
    // unreadable file is left for its turn.
    void CheckPhotoFile(const QString& path, PhotoRun& run, bool ahead);
    // The photo file checked in its turn, under the edition named when the run learnt it already.
    bool CheckPhotoInTurn(const QString& path, std::optional<qint32> named);
    // A photo check's collection and ignore-all taken into the run; whether it completed.
    bool TakePhotoRun(const PhotoRun& run);
    struct PhotoAhead;
    void StartPhotoAhead();
    bool FinishPhotoAhead();
    void StopPhotoAhead();
    // Hands the work period to the photo check made ahead, once the index file is checked.
    void GivePhotoAheadPeriod(const QString& mediaDirAtStart);
    std::unique_ptr<PhotoAhead> m_photoAhead;
    bool m_photoCheckedAhead = false;
    std::optional<QString> m_editionsLearntFor;       // the folder LearnEditions read, until a run takes them
    std::unique_ptr<DvXml::LoadShare> m_learntShare;  // the parses LearnEditions made, for that run
    bool m_photoMayGoAhead = QThread::idealThreadCount() >= kPhotoAheadProcessors;

    ICheckOwner* m_owner = nullptr;
    std::function<void()> m_beforeGeology;
    std::shared_ptr<CErrorLogs> m_errorLogs;
    QString m_mediaDir;
    QString m_saveFolder;
    std::unique_ptr<StandardVersion> m_standardVersion;

    std::shared_ptr<CReportInfos> m_reportInfoDts;
    std::shared_ptr<CDrawingInfos> m_drInfoDts;
    std::shared_ptr<CPicInfo2s> m_picInfoDts;
    std::shared_ptr<CSurveyInfos> m_svPlaceInfoDts;
    std::shared_ptr<CSurveyInfos> m_svSurveyInfoDts;
    std::shared_ptr<CSurvInfos> m_ss[6];
    std::shared_ptr<CBoringInfos> m_boringInfoDts;
    std::shared_ptr<CCorePicInfos> m_corePicInfoDts;
    std::shared_ptr<CGrndTstInfos> m_grndTstInfoDts;
    std::shared_ptr<CStListInfos> m_stListInfoDts;
    std::shared_ptr<COthrFlsInfos> m_othrFlsInfoDts;

    bool m_isCheckIndexD = false;
    bool m_isCheckReport = false;
    bool m_isCheckDrawing = false;
    bool m_isCheckPhoto = false;
    bool m_isCheckSurvey = false;
    bool m_isCheckSurv = false;
    bool m_isCheckBoring = false;
    bool m_isCheckBed = false;
    bool m_isCheckCorePic = false;
    bool m_isCheckGrndTst = false;
    bool m_isCheckStList = false;
    bool m_isCheckOthrFls = false;
    bool m_isCheckDataSheet = false;
    bool m_isCheckIND = false;
    bool m_isCheckGRP = false;
    bool m_xmlFileOnly = false;
    bool m_checkWizard = false;
    qint32 m_kojiBeginDate = 0;
    qint32 m_kojiEndDate = 0;
    bool m_ignoreAll = false;
    bool m_partsKnown = false;
    QStringList m_listedParts;  // "REPORT", "DRAWING", "PHOTO", "SURVEY", "BORING"
};

}  // namespace DvDCD2
