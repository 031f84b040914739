#include "datacheck/engine/CCheckXML.h"

#include "platform/xml/DvXml.h"
#include "datacheck/engine/CheckErrTag.h"

#include "datacheck/engine/CCheckFile.h"
#include "datacheck/engine/CheckerFactory.h"
#include "platform/base/Cp932.h"
#include "platform/base/ErrObject.h"
#include "platform/base/HelperPlacement.h"
#include "datacheck/engine/ICheckOwner.h"
#include "platform/base/VbVal.h"
#include "common/basErrTrap.h"
#include "common/basFileIO.h"
#include "common/basRegCtrl2.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "common/PathRule.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"
#include "datacheck/engine/mdlXMLFileName.h"
#include "platform/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace DvDCD2 {

namespace Tag = CheckErrTag;

namespace {

enum Kind {
    KindReport = 1,
    KindDrawing,
    KindSurvey,
    KindSurv,
    KindBoring,
    KindCorePic,
    KindGrndTst,
    KindStList,
    KindOthrFls
};

struct SurvCategoryRow {
    const char* folder;
    qint32 category;
    const char* file;
    const char* statusName;
};

const SurvCategoryRow kSurvCategories[6] = {
    {"KITEN", 6, "SURV_KTN.XML", "基準点測量成果"}, {"SUIJUN", 7, "SURV_SJN.XML", "水準測量成果"},
    {"CHIKEI", 8, "SURV_CHI.XML", "地形測量成果"},  {"ROSEN", 9, "SURV_RSN.XML", "路線測量成果"},
    {"KASEN", 10, "SURV_KSN.XML", "河川測量成果"},  {"YOUCHI", 11, "SURV_YCH.XML", "用地測量成果"},
};

// The segment between the first and the second "/" ("" when there is none).
QString CategorySegment(const QString& folder) {
    const int first = folder.indexOf(QLatin1Char('/'));
    if (first < 0)
        return QString();
    const int second = folder.indexOf(QLatin1Char('/'), first + 1);
    if (second < 0)
        return QString();
    return folder.mid(first + 1, second - first - 1);
}

qint32 RegLeadingNumber(const QString& section, const QString& name, qint32 defaultValue) {
    const QVariant stored = basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, section, name, defaultValue);
    return VbVal::LongOf(VbVal::Val(stored.toString()));
}

qint32 LastModifiedYmd(const QString& path) {
    const QDateTime modified = QFileInfo(path).lastModified();
    if (!modified.isValid())
        return 0;
    const QDate d = modified.date();
    return d.year() * 10000 + d.month() * 100 + d.day();
}

}  // namespace

// One check of the photo file: what it reports to and what it leaves.
struct CCheckXML::PhotoRun {
    ICheckOwner* owner = nullptr;
    std::shared_ptr<CErrorLogs> logs;
    bool completed = false;
    bool kept = false;  // the check completed: its collection and ignore-all stand
    std::shared_ptr<CPicInfo2s> picInfo;
    bool ignoreAll = false;
    bool unreadableLeft = false;  // made ahead, the file was found unreadable: checked again in its turn
    // The edition the file's head names, as the run learnt it at the check's start: the check in turn
    // after one made ahead takes it from that one, as the run could learn it only once.
    std::optional<qint32> named;
    // Made ahead: the work period, which the index file's check gives the run after the check started.
    std::function<bool(qint32* begin, qint32* end)> workPeriod;
};

// The photo check made on a helper thread while the run checks the files before it.
struct CCheckXML::PhotoAhead {
    // The owner of a photo check made ahead of its turn: the check's progress and status are kept for
    // their turn, and it stops only when the run ends before that turn.
    class HeldBackOwner : public ICheckOwner {
    public:
        void UpdateProgress(float percentage) override { m_reports.push_back({true, percentage, {}, {}}); }
        void UpdateStatus(const QString& status1, const QString& status2) override {
            m_reports.push_back({false, 0, status1, status2});
        }
        bool QuestionCancel() override { return m_stop.load(std::memory_order_relaxed); }

        void Stop() { m_stop.store(true, std::memory_order_relaxed); }
        void GiveTo(ICheckOwner* owner) const {
            for (const Report& report : m_reports) {
                if (report.progress)
                    owner->UpdateProgress(report.percentage);
                else
                    owner->UpdateStatus(report.status1, report.status2);
            }
        }

    private:
        struct Report {
            bool progress;
            float percentage;
            QString status1, status2;
        };
        std::vector<Report> m_reports;
        std::atomic<bool> m_stop{false};
    };

    QString path;
    HeldBackOwner owner;
    PhotoRun run;
    std::thread thread;

    ~PhotoAhead() { Stop(); }
    void Stop() {
        if (thread.joinable()) {
            owner.Stop();
            {
                const std::lock_guard<std::mutex> lock(periodMutex);
                stopped = true;
            }
            periodChanged.notify_all();
            thread.join();
        }
    }
    // The run's work period, once the index file is checked.
    void GivePeriod(qint32 begin, qint32 end) {
        {
            const std::lock_guard<std::mutex> lock(periodMutex);
            periodBegin = begin;
            periodEnd = end;
            periodKnown = true;
        }
        periodChanged.notify_all();
    }
    // On the check's thread: waits for the period; false when the run stopped the check first.
    bool WaitForPeriod(qint32* begin, qint32* end) {
        std::unique_lock<std::mutex> lock(periodMutex);
        periodChanged.wait(lock, [this] { return periodKnown || stopped; });
        if (stopped)
            return false;
        *begin = periodBegin;
        *end = periodEnd;
        return true;
    }

private:
    std::mutex periodMutex;
    std::condition_variable periodChanged;
    bool periodKnown = false;
    bool stopped = false;
    qint32 periodBegin = 0;
    qint32 periodEnd = 0;
};

CCheckXML::CCheckXML() : m_errorLogs(std::make_shared<CErrorLogs>()) {}
CCheckXML::~CCheckXML() = default;

QString CCheckXML::MediaDir() const { return PathRule::RemoveTrailingSeparators(m_mediaDir); }

QString CCheckXML::IndexCheckerClass(qint32 indexD) {
    return (indexD == 4 || indexD == 5) ? QStringLiteral("CCheckXMLINDEXD_03") : QStringLiteral("CCheckXMLINDEXD_02");
}
QString CCheckXML::ReportCheckerClass(qint32 indexD) {
    return (indexD == 4 || indexD == 5) ? QStringLiteral("CCheckXMLREPORT_03") : QStringLiteral("CCheckXMLREPORT_02");
}
QString CCheckXML::DrawingCheckerClass(qint32 drawing) {
    return (drawing == 5 || drawing == 6) ? QStringLiteral("CCheckXMLDRAWING_03")
                                          : QStringLiteral("CCheckXMLDRAWING_02");
}
QString CCheckXML::SurveyCheckerClass(qint32 survey) {
    return (survey == 2 || survey == 3) ? QStringLiteral("CCheckXMLSURVEY_02") : QStringLiteral("CCheckXMLSURVEY_01");
}
QString CCheckXML::SurvCheckerClass(qint32 survey) {
    return (survey == 2 || survey == 3) ? QStringLiteral("CCheckXMLSURV_02") : QStringLiteral("CCheckXMLSURV_01");
}
QString CCheckXML::StListCheckerClass(qint32 boring) {
    if (boring == 1)
        return QStringLiteral("CCheckXMLStList");
    if (boring == 2)
        return QStringLiteral("CCheckXMLStList2");
    return QString();
}
QString CCheckXML::PhotoCheckerClass(qint32 photo) {
    return (photo == 5 || photo == 9) ? QStringLiteral("CCheckXMLPhoto3") : QStringLiteral("CCheckXMLPhoto2");
}

QString CCheckXML::In(const QString& relative) const { return MediaDir() + QLatin1Char('/') + relative; }

void CCheckXML::Status(const QString& detail) {
    if (m_owner)
        m_owner->UpdateStatus(QString(), detail);
}

bool CCheckXML::StepDone(float progress) {
    if (m_owner)
        m_owner->UpdateProgress(progress);
    QCoreApplication::processEvents();
    return m_owner && m_owner->QuestionCancel();
}

void CCheckXML::AddFinding(qint32 tag, const QString& text) { m_errorLogs->Add(tag, 0, 0, kTextFinding, text); }

void CCheckXML::ReadListedParts() {
    m_partsKnown = false;
    m_listedParts.clear();
    QString index = PathRule::FindPath(In(QStringLiteral("INDEX_D.XML")));
    if (index.isEmpty())
        index = PathRule::FindPath(In(QStringLiteral("INDEX_ED.XML")));
    if (index.isEmpty())
        return;
    DvXml::Document doc;
    if (!doc.load(index))
        return;
    static const QList<QPair<QString, QString>> kFolderNames = {
        {QStringLiteral("報告書フォルダ名"), QStringLiteral("REPORT")},
        {QStringLiteral("図面フォルダ名"), QStringLiteral("DRAWING")},
        {QStringLiteral("写真フォルダ名"), QStringLiteral("PHOTO")},
        {QStringLiteral("測量データフォルダ名"), QStringLiteral("SURVEY")},
        {QStringLiteral("地質データフォルダ名"), QStringLiteral("BORING")},
    };
    for (const DvXml::Node& block : doc.documentElement().childNodes()) {
        if (block.nodeName() != QStringLiteral("基礎情報"))
            continue;
        m_partsKnown = true;
        for (const DvXml::Node& child : block.childNodes())
            for (const auto& [name, part] : kFolderNames)
                if (child.nodeName() == name && !child.text().trimmed().isEmpty() && !m_listedParts.contains(part))
                    m_listedParts << part;
    }
}

CCheckXML::Located CCheckXML::Locate(QString& path, bool mayAsk) {
    if (!m_checkWizard || !mayAsk) {
        const QString found = PathRule::FindPath(path);
        if (!found.isEmpty() && QFileInfo(found).isFile() &&
            (!m_checkWizard || PathRule::IsInside(MediaDir(), found))) {
            path = found;
            return Located::Found;
        }
        return Located::Missing;
    }
    // On a finished medium a file that symbolic links lead off the medium is none of its files: it is
    // missing, and no disc prompt would find it anywhere else.
    const QString present = PathRule::FindPath(path);
    if (!present.isEmpty() && !PathRule::IsInside(MediaDir(), present))
        return Located::Missing;
    switch (mdlAppCommon::PromptReplaceDisk(path, m_owner, false)) {
    case mdlAppCommon::PromptFound: return Located::Found;
    case mdlAppCommon::PromptCancelled: return Located::Cancelled;
    default: return Located::Missing;
    }
}

bool CCheckXML::ReportMissing(Located located, const QString& label, const QString& fileName, qint32 tag) {
    if (located == Located::Cancelled) {
        AddFinding(tag, label + fileName + QStringLiteral("]が見つかりません。チェックを中止しました。"));
        return false;
    }
    AddFinding(tag, label + fileName + QStringLiteral("]は見つかりませんでした。"));
    return true;
}

void CCheckXML::LearnEditions() {
    m_learntShare.reset();
    m_learntShare = std::make_unique<DvXml::LoadShare>();
    if (!m_standardVersion)
        m_standardVersion = std::make_unique<StandardVersion>();
    m_standardVersion->GetVersion(MediaDir());
    m_editionsLearntFor = MediaDir();
}

bool CCheckXML::CheckXML() {
    // Each management file is parsed once in the run: the editions are read from the parse the
    // checks then take. Each folder of the medium is looked at, listed and resolved once (again only
    // for a name it lacks, or after the user was asked for another disc), and the settings are read
    // as they stand at the start.
    m_photoCheckedAhead = false;
    // Editions learnt for this folder come with the share that keeps their parses; any others are
    // dropped, and their share with them, before the run's own.
    const bool learnt = m_editionsLearntFor == MediaDir();
    m_editionsLearntFor.reset();
    std::unique_ptr<DvXml::LoadShare> share = std::move(m_learntShare);
    if (!learnt) {
        share.reset();
        share = std::make_unique<DvXml::LoadShare>();
    }
    PathRule::ListingScope listings(PathRule::ListingScope::Looks::Once);
    DvSettings::ReadScope settingsRead;
    if (!m_standardVersion)
        m_standardVersion = std::make_unique<StandardVersion>();
    if (!learnt)
        m_standardVersion->GetVersion(MediaDir());
    StandardVersion& sv = *m_standardVersion;
    // However the run ends (a run may stop before the photo check), the parses started ahead end with
    // it: a drawing parse no check took goes with the run's share.
    struct WaitAhead {
        const StandardVersion& version;
        ~WaitAhead() { version.FinishAhead(); }
    } waitAhead{sv};
    // A management file of an edition this program does not know would be read against another
    // edition's rules: one finding names it, and nothing is misread.
    const QList<StandardVersion::UnknownEdition> unknown = sv.UnknownEditions();
    for (const StandardVersion::UnknownEdition& u : unknown)
        AddFinding(
            u.tag,
            QStringLiteral("管理ファイル[") + u.file + QStringLiteral("]の DTD '") + u.dtd +
                QStringLiteral(
                    "' は、このプログラムがチェックできる要領・基準の版ではありません。チェックを行いませんでした。"));
    if (!unknown.isEmpty())
        return true;

    const QString common = QStringLiteral("Common");
    // The photo code is settled only when asked for: without the photo check the photo file is never
    // parsed whole; with it the parse runs beside the other checks, unless the check itself reads the
    // file beside them (below).
    sv.SetPhotoFallback(RegLeadingNumber(common, QStringLiteral("DefRulePhoto"), 9));
    // The drawing code likewise: the drawing file's parse may still run beside the run.
    sv.SetDrawingFallback(RegLeadingNumber(common, QStringLiteral("DefRuleDrawing"), 5));
    if (sv.Survey() == 0)
        sv.SetSurvey(RegLeadingNumber(common, QStringLiteral("DefRuleSurvey"), 3));
    if (sv.Boring() == 0)
        sv.SetBoring(RegLeadingNumber(common, QStringLiteral("DefRuleBoring"), 2));

    m_ignoreAll = false;
    // The photo file needs only the index file's work period, which it waits for where it first needs
    // it: it is checked beside the files before it where nothing but the time changes. A run that ends
    // before its turn stops it.
    struct StopAhead {
        CCheckXML& run;
        ~StopAhead() { run.StopPhotoAhead(); }
    } stopAhead{*this};
    const QString mediaDirAtStart = MediaDir();
    StartPhotoAhead();
    if (m_isCheckPhoto && !m_photoAhead)
        sv.SettlePhotoAhead();
    ReadListedParts();
    if (m_owner) {
        m_owner->UpdateStatus(QStringLiteral("提出データチェックの準備をしています..."), QStringLiteral(" "));
        m_owner->UpdateProgress(0);
        m_owner->UpdateStatus(QStringLiteral("提出データをチェックしています..."), QStringLiteral(" "));
    }

    // Index file.
    if (m_isCheckIndexD && !RunIndex())
        return false;
    if (StepDone(5))
        return false;
    GivePhotoAheadPeriod(mediaDirAtStart);

    if (m_isCheckReport) {
        Status(QStringLiteral("報告書管理ファイルの内容をチェックしています..."));
        QString path = In(QStringLiteral("REPORT/REPORT.XML"));
        const Located located = Locate(path, MayAsk(QStringLiteral("REPORT")));
        if (located != Located::Found) {
            if (!ReportMissing(located, QStringLiteral("報告書管理ファイル["), QStringLiteral("REPORT.XML"),
                               Tag::ReportGeneral))
                return false;
        } else if (!RunDom(ReportCheckerClass(sv.IndexD()), path, sv.IndexD(), KindReport, 0)) {
            return false;
        }
    }
    if (StepDone(10))
        return false;

    if (m_isCheckDrawing) {
        Status(QStringLiteral("図面管理ファイルの内容をチェックしています..."));
        QString path = In(QStringLiteral("DRAWING/DRAWING.XML"));
        const Located located = Locate(path, MayAsk(QStringLiteral("DRAWING")));
        if (located != Located::Found) {
            if (!ReportMissing(located, QStringLiteral("図面管理ファイル["), QStringLiteral("DRAWING.XML"),
                               Tag::DrawingGeneral))
                return false;
        } else if (!RunDom(DrawingCheckerClass(sv.Drawing()), path, sv.Drawing(), KindDrawing, 0)) {
            return false;
        }
    }
    if (StepDone(15))
        return false;

    if (m_isCheckSurvey) {
        Status(QStringLiteral("測量情報管理ファイルの内容をチェックしています..."));
        QString path = In(QStringLiteral("SURVEY/SURVEY.XML"));
        const Located located = Locate(path, MayAsk(QStringLiteral("SURVEY")));
        if (located != Located::Found) {
            if (!ReportMissing(located, QStringLiteral("測量管理ファイル["), QStringLiteral("SURVEY.XML"),
                               Tag::SurveyGeneral))
                return false;
        } else if (!RunDom(SurveyCheckerClass(sv.Survey()), path, sv.Survey(), KindSurvey, 0)) {
            return false;
        }
    }
    if (StepDone(20))
        return false;

    if (m_isCheckSurv && m_isCheckSurvey && !RunSurveyResults())
        return false;
    if (StepDone(30))
        return false;

    struct GeologyStep {
        bool on;
        const char* relative;
        const char* fileName;
        const char* label;
        qint32 tag;
        const char* status;
        int kind;
        float progress;
    };
    const GeologyStep geology[] = {
        {m_isCheckBoring, "BORING/BORING.XML", "BORING.XML", "地質情報管理ファイル[", Tag::BoringGeneral,
         "地質情報管理ファイルの内容をチェックしています...", KindBoring, 35},
        {m_isCheckCorePic, "BORING/PIC/COREPIC.XML", "COREPIC.XML", "コア写真管理ファイル[", Tag::CorePicGeneral,
         "コア写真管理ファイルの内容をチェックしています...", KindCorePic, 40},
        {m_isCheckGrndTst, "BORING/TEST/GRNDTST.XML", "GRNDTST.XML", "土質試験及び地盤調査管理ファイル[",
         Tag::GrndTstGeneral, "土質試験及び地盤調査管理ファイルの内容をチェックしています...", KindGrndTst, 45},
        {m_isCheckStList, "BORING/TEST/STLIST.XML", "STLIST.XML", "土質試験結果一覧表データファイル[",
         Tag::StListGeneral, "土質試験結果一覧表データファイルの内容をチェックしています...", KindStList, 50},
        {m_isCheckOthrFls, "BORING/OTHRS/OTHRFLS.XML", "OTHRFLS.XML", "地質－その他管理ファイル[", Tag::OthrFlsGeneral,
         "地質－その他管理ファイルの内容をチェックしています...", KindOthrFls, 55},
    };
    for (const GeologyStep& step : geology) {
        if (step.on) {
            QString className;
            switch (step.kind) {
            case KindBoring: className = QStringLiteral("CCheckXMLBoring"); break;
            case KindCorePic: className = QStringLiteral("CCheckXMLCorePic"); break;
            case KindGrndTst: className = QStringLiteral("CCheckXMLGrndTst"); break;
            case KindStList: className = StListCheckerClass(sv.Boring()); break;
            default: className = QStringLiteral("CCheckXMLOthrFls"); break;
            }
            // A geology edition without a result-list checker: the step does nothing.
            if (!className.isEmpty()) {
                Status(QString::fromUtf8(step.status));
                QString path = In(QString::fromLatin1(step.relative));
                const Located located = Locate(path, MayAsk(QStringLiteral("BORING")));
                if (located != Located::Found) {
                    if (!ReportMissing(located, QString::fromUtf8(step.label), QString::fromLatin1(step.fileName),
                                       step.tag))
                        return false;
                } else if (!RunGeology(className, path, step.kind)) {
                    return false;
                }
            }
        }
        if (StepDone(step.progress))
            return false;
    }

    if (m_isCheckPhoto && !RunPhoto())
        return false;
    if (StepDone(100))
        return false;

    if (m_owner)
        m_owner->UpdateStatus(QStringLiteral("終了処理中です..."), QStringLiteral(" "));
    return true;
}

bool CCheckXML::RunIndex() {
    StandardVersion& sv = *m_standardVersion;
    Status(QStringLiteral("業務管理ファイルの内容をチェックしています..."));
    const QString fileName = QStringLiteral("INDEX_D.XML");
    QString path = In(sv.IndexD() == 5 ? QStringLiteral("INDEX_ED.XML") : fileName);
    const Located located = Locate(path);
    if (located != Located::Found)
        return ReportMissing(located, QStringLiteral("業務管理ファイル["), fileName, Tag::IndexGeneral);

    if (m_checkWizard) {
        // A finished medium keeps its index file at the root of the disc.
        const QString media = MediaDir();
        const QString root = basFileIO::GetDriveRoot(media);
        if (!root.isEmpty() && basFileIO::GetDriveType(media) == 4 &&
            PathRule::RemoveTrailingSeparators(media) != PathRule::RemoveTrailingSeparators(root)) {
            const QString name = PathRule::FileNameOf(path);
            const QString rootDir = PathRule::RemoveTrailingSeparators(root);
            AddFinding(Tag::IndexGeneral,
                       QStringLiteral("業務管理ファイル '") + name +
                           QStringLiteral("' が CD-ROM のルートに保存されていません。") + QStringLiteral("\r\n") +
                           QStringLiteral("（誤）　") + media + QLatin1Char('/') + name + QStringLiteral("\r\n") +
                           QStringLiteral("（正）　") + (rootDir == QLatin1String("/") ? QString() : rootDir) +
                           QLatin1Char('/') + name);
        }
    }

    if (auto checker = CheckerFactory::CreateDom(IndexCheckerClass(sv.IndexD()))) {
        checker->SetFileName(path);
        checker->SetErrorLogs(m_errorLogs);
        checker->SetStandardType(sv.IndexD());
        checker->SetCheckWizard(m_checkWizard);
        if (!checker->Check())
            return false;
        m_kojiBeginDate = checker->DateMin();
        m_kojiEndDate = checker->DateMax();
    }
    if (m_checkWizard)
        m_mediaDir = PathRule::FolderOf(path);
    return true;
}

bool CCheckXML::RunDom(const QString& className, const QString& path, qint32 standardType, int kind,
                       qint32 survCategory) {
    auto checker = CheckerFactory::CreateDom(className);
    if (!checker)
        return true;
    checker->SetOwner(m_owner);
    checker->SetFileName(path);
    checker->SetIgnoreAll(false);
    checker->SetDateMin(m_kojiBeginDate);
    checker->SetDateMax(m_kojiEndDate);
    checker->SetErrorLogs(m_errorLogs);
    if (kind == KindSurv)
        checker->SetSurvCategory(survCategory);
    checker->SetStandardType(standardType);
    checker->SetCheckWizard(m_checkWizard);
    if (!checker->Check())
        return false;
    switch (kind) {
    case KindReport: m_reportInfoDts = checker->ReportInfoDt(); break;
    case KindDrawing: m_drInfoDts = checker->DrawingInfoDt(); break;
    case KindSurvey:
        m_svPlaceInfoDts = checker->PlaceInfoDt();
        m_svSurveyInfoDts = checker->SurveyInfoDt();
        break;
    case KindSurv: m_ss[survCategory - 6] = checker->SurvInfoDt(); break;
    default: break;
    }
    m_ignoreAll = checker->IgnoreAll();
    return true;
}

bool CCheckXML::RunSurveyResults() {
    int counts[6] = {0, 0, 0, 0, 0, 0};
    if (m_svSurveyInfoDts) {
        for (const auto& info : *m_svSurveyInfoDts) {
            const QString kiroku = CategorySegment(info->KirokuFolder);
            const QString seika = CategorySegment(info->SeikaFolder);
            for (int i = 0; i < 6; ++i) {
                const QLatin1String folder(kSurvCategories[i].folder);
                if (kiroku == folder || seika == folder) {
                    ++counts[i];
                    break;
                }
            }
        }
    }
    const qint32 survey = m_standardVersion->Survey();
    for (int i = 0; i < 6; ++i) {
        if (counts[i] == 0)
            continue;
        const SurvCategoryRow& row = kSurvCategories[i];
        Status(QString::fromUtf8(row.statusName) + QStringLiteral("管理ファイルの内容をチェックしています..."));
        const QString fileName = QString::fromLatin1(row.file);
        QString path = In(QStringLiteral("SURVEY/") + QLatin1String(row.folder) + QLatin1Char('/') + fileName);
        const Located located = Locate(path);
        if (located != Located::Found) {
            if (!ReportMissing(located, QStringLiteral("測量成果管理ファイル["), fileName, row.category))
                return false;
        } else if (!RunDom(SurvCheckerClass(survey), path, survey, KindSurv, row.category)) {
            return false;
        }
    }
    if (m_owner)
        m_owner->UpdateProgress(25);
    if (!CheckSurveyDocFiles())
        AddFinding(Tag::SurveyDocuments,
                   QStringLiteral("ドキュメントサブフォルダ内のファイルチェックに失敗しました。"));
    return true;
}

bool CCheckXML::CheckSurveyDocFiles() {
    const QString section = mdlXMLCheckSetting::SurvSection(m_standardVersion->Survey());
    const bool dateCheck = mdlXMLCheckSetting::GetCheckLong(section, QStringLiteral("SSDocDateCheck"), 0) != 0;
    const bool characterCheck =
        mdlXMLCheckSetting::GetCheckLong(section, QStringLiteral("SSDocCharacterCheck"), 0) != 0;

    const QString docFolder = In(QStringLiteral("SURVEY/DOC"));
    QString folder = PathRule::FindPath(docFolder);
    if (m_checkWizard && !folder.isEmpty() && !PathRule::IsInside(MediaDir(), folder))
        folder.clear();  // a folder that links lead off the medium lists nothing of the medium's
    QStringList entries;
    if (m_checkWizard) {
        // A plain listing: ordinary files only, as the medium shows them (no hidden files).
        if (!folder.isEmpty())
            entries = QDir(folder).entryList(QDir::Files, QDir::Name);
    } else {
        const QString log = PathRule::FindPath(docFolder + QStringLiteral("/xmlDocFileList.log"));
        if (!log.isEmpty()) {
            QFile file(log);
            if (!file.open(QIODevice::ReadOnly))
                return DocFilesFailed(75, log);
            const QByteArray bytes = file.readAll();
            QStringDecoder utf8(QStringDecoder::Utf8);
            QString text = utf8.decode(bytes);
            if (utf8.hasError())
                text = Cp932::Decode(bytes);
            for (const QString& line : text.split(QLatin1Char('\n'))) {
                const int tab = line.indexOf(QLatin1Char('\t'));
                if (tab >= 0)
                    entries.append(line.left(tab).trimmed());
            }
        }
    }

    const QString label = QStringLiteral("測量成果ドキュメントファイル[");
    for (const QString& entry : entries) {
        const QString name = m_checkWizard ? entry : basFileIO::GetFileName(QString(entry).replace('\\', '/'));
        const QString path = m_checkWizard ? folder + QLatin1Char('/') + entry : entry;
        if (m_checkWizard && !mdlXMLFileName::IsSurveyDocFileName(name))
            AddFinding(Tag::SurveyDocuments,
                       label + name + QStringLiteral("]はファイル名命名規則に準拠していません。"));
        if (m_kojiBeginDate > 0 && m_kojiEndDate > 0 && dateCheck) {
            // A listed file that is gone has no date: the document check fails rather than
            // reporting a date it never read.
            const QString found = PathRule::FindPath(path);
            if (found.isEmpty() || !QFileInfo(found).isFile())
                return DocFilesFailed(53, path);
            const qint32 modified = LastModifiedYmd(found);
            if (modified < m_kojiBeginDate || modified > m_kojiEndDate)
                AddFinding(Tag::SurveyDocuments,
                           label + name + QStringLiteral("]の最終更新日が履行期間内に収まっていません。"));
        }
        if (characterCheck) {
            CCheckFile check;
            check.SetFilePath(path);
            const qint32 result = check.CheckFile();
            if (result == CCheckFile::NotExamined)
                AddFinding(Tag::SurveyDocuments, label + name + QLatin1Char(']') + check.TypeMsg());
            else if (result == CCheckFile::Examined) {
                if (!check.ReturnMsg().isEmpty())
                    AddFinding(Tag::SurveyDocuments, label + name + QStringLiteral("]内で利用禁止文字") +
                                                         check.ReturnMsg() + QStringLiteral("が使用されています。"));
            } else {
                AddFinding(Tag::SurveyDocuments, label + name + QStringLiteral("]のチェックに失敗しました。"));
            }
        }
    }
    return true;
}

bool CCheckXML::DocFilesFailed(long errorNumber, const QString& path) {
    const QString description =
        errorNumber == 53 ? QStringLiteral("ファイルが見つかりません。") : QStringLiteral("ファイルを開けません。");
    Err::Raise(errorNumber, description + QLatin1Char(' ') + path, QStringLiteral("DvDCD2"));
    basErrTrap::ShowErrorMessage();
    return false;
}

bool CCheckXML::RunGeology(const QString& className, const QString& path, int kind) {
    auto checker = CheckerFactory::CreateGeology(className);
    if (!checker)
        return true;
    if (m_beforeGeology)
        m_beforeGeology();
    checker->SetOwner(m_owner);
    checker->SetXMLFileOnly(m_xmlFileOnly);
    checker->SetXMLFile(path);
    checker->SetIgnoreAll(false);
    checker->SetKojiBeginDate(m_kojiBeginDate);
    checker->SetKojiEndDate(m_kojiEndDate);
    checker->SetErrorLogs(m_errorLogs);
    if (kind != KindStList) {
        checker->SetStandardType(m_standardVersion->Boring());
        checker->SetCheckWizard(m_checkWizard);
    }
    if (kind == KindGrndTst) {
        checker->SetIsCheckDataSheet(m_isCheckDataSheet);
        checker->SetIsCheckIND(m_isCheckIND);
        checker->SetIsCheckGRP(m_isCheckGRP);
    }
    if (!checker->CheckXML())
        return false;
    switch (kind) {
    case KindBoring: m_boringInfoDts = checker->BoringInfoDts(); break;
    case KindCorePic: m_corePicInfoDts = checker->CorePicInfoDts(); break;
    case KindGrndTst: m_grndTstInfoDts = checker->GrndTstInfoDts(); break;
    case KindStList: m_stListInfoDts = checker->StListInfoDts(); break;
    default: m_othrFlsInfoDts = checker->OthrFlsInfoDts(); break;
    }
    m_ignoreAll = checker->IgnoreAll();
    return true;
}

bool CCheckXML::RunPhoto() {
    Status(QStringLiteral("写真属性情報ファイルの内容をチェックしています..."));
    if (m_photoAhead)
        return FinishPhotoAhead();
    QString path = In(QStringLiteral("PHOTO/PHOTO.XML"));
    const Located located = Locate(path, MayAsk(QStringLiteral("PHOTO")));
    if (located != Located::Found)
        return ReportMissing(located, QStringLiteral("写真属性情報ファイル["), QStringLiteral("PHOTO.XML"),
                             Tag::PhotoGeneral);
    return CheckPhotoInTurn(path, std::nullopt);
}

bool CCheckXML::CheckPhotoInTurn(const QString& path, std::optional<qint32> named) {
    PhotoRun run;
    run.owner = m_owner;
    run.logs = m_errorLogs;
    run.named = named;
    CheckPhotoFile(path, run, false);
    return TakePhotoRun(run);
}

bool CCheckXML::TakePhotoRun(const PhotoRun& run) {
    if (run.kept) {
        m_picInfoDts = run.picInfo;
        m_ignoreAll = run.ignoreAll;
    }
    return run.completed;
}

void CCheckXML::StartPhotoAhead() {
    // Ahead of its turn only where that changes nothing but the time: no one watches the run or
    // answers a prompt for a missing photo file, and the file is there without asking for it.
    if (!m_isCheckPhoto || !m_photoMayGoAhead || (m_owner && !m_owner->Unattended()) ||
        (m_checkWizard && !mdlAppCommon::ReplaceDiskAsksNoOne()))
        return;
    QString path = In(QStringLiteral("PHOTO/PHOTO.XML"));
    if (Locate(path, false) != Located::Found)
        return;
    auto ahead = std::make_unique<PhotoAhead>();
    ahead->path = path;
    ahead->run.owner = &ahead->owner;
    ahead->run.logs = std::make_shared<CErrorLogs>();
    PhotoAhead* const made = ahead.get();
    ahead->run.workPeriod = [made](qint32* begin, qint32* end) { return made->WaitForPeriod(begin, end); };
    // The check reads the file through, which tells whether it loads: no parse runs beside it for that.
    m_standardVersion->LeavePhotoToItsCheck();
    try {
        ahead->thread = HelperPlacement::StartOffCallerThenAnywhere([this, made] {
            // The thread reads the medium and the settings as the run does, each once.
            PathRule::ListingScope listings(PathRule::ListingScope::Looks::Once);
            DvSettings::ReadScope settingsRead;
            CheckPhotoFile(made->path, made->run, true);
        });
    } catch (const std::system_error&) {
        return;  // no thread to be had: the file is checked in its turn
    }
    m_photoAhead = std::move(ahead);
}

bool CCheckXML::FinishPhotoAhead() {
    const std::unique_ptr<PhotoAhead> ahead = std::move(m_photoAhead);
    ahead->thread.join();
    // A file found unreadable ahead is checked again now, so that its finding and its message come in
    // their order.
    if (ahead->run.unreadableLeft)
        return CheckPhotoInTurn(ahead->path, ahead->run.named);
    if (m_owner)
        ahead->owner.GiveTo(m_owner);
    for (const CErrorLogs::Record& log : *ahead->run.logs)
        m_errorLogs->Append(log);
    m_photoCheckedAhead = true;
    return TakePhotoRun(ahead->run);
}

void CCheckXML::StopPhotoAhead() { m_photoAhead.reset(); }

void CCheckXML::GivePhotoAheadPeriod(const QString& mediaDirAtStart) {
    // The index file's check may have moved the medium's folder to where it found that file: the
    // photo file is then looked for there, and a check made ahead from the folder before made again.
    if (MediaDir() != mediaDirAtStart) {
        StopPhotoAhead();
        StartPhotoAhead();
    }
    if (m_photoAhead)
        m_photoAhead->GivePeriod(m_kojiBeginDate, m_kojiEndDate);
}

void CCheckXML::CheckPhotoFile(const QString& path, PhotoRun& run, bool ahead) {
    // The photo file's edition hangs on whether the file loads, which the parse started ahead may still
    // be learning: the check reads the file meanwhile under the edition its head names, instead of
    // waiting. Should the file not load, that check ends before it reports anything and the file is
    // checked again under the edition that stands (unless the user stopped the check meanwhile).
    const StandardVersion& sv = *m_standardVersion;
    if (!run.named)
        run.named = sv.PhotoIfItLoads();
    const qint32 named = *run.named;
    // A check that read the file through, or found it unreadable, tells the run whether it loads.
    const auto namedStands = [&sv, named, &path](std::optional<bool> loads) {
        if (loads)
            sv.PhotoFileRead(path, *loads);
        return sv.Photo() == named;
    };
    const qint32 findingsBefore = run.logs ? run.logs->Count() : 0;
    bool refused = false;
    run.completed = CheckPhoto(path, named, namedStands, &refused, run, ahead);
    if (refused) {
        run.completed = CheckPhoto(path, sv.Photo(), nullptr, &refused, run, ahead);
        return;
    }
    // A check made ahead stops only when the run ends before its turn, which drops it whole: nothing
    // is parsed to learn its edition then.
    if (!run.completed && ahead && run.owner && run.owner->QuestionCancel())
        return;
    // Stopped by the user before the file was known not to load: what the check found so far was
    // found under another edition's rules, and is not kept.
    if (!run.completed && !namedStands(std::nullopt) && run.logs)
        run.logs->KeepFirst(findingsBefore);
}

bool CCheckXML::CheckPhoto(const QString& path, qint32 photo, std::function<bool(std::optional<bool>)> editionStands,
                           bool* refused, PhotoRun& run, bool ahead) {
    *refused = false;
    auto checker = CheckerFactory::CreatePhoto(PhotoCheckerClass(photo));
    if (!checker) {
        *refused = editionStands && !editionStands(std::nullopt);
        return true;
    }
    checker->SetOwner(run.owner);
    checker->SetXMLFileOnly(m_xmlFileOnly);
    checker->SetPhotoFile(path);
    checker->SetIgnoreAll(false);
    if (run.workPeriod) {
        checker->SetWorkPeriodSource(run.workPeriod);
    } else {
        checker->SetKojiBeginDate(m_kojiBeginDate);
        checker->SetKojiEndDate(m_kojiEndDate);
    }
    checker->SetErrorLogs(run.logs);
    checker->SetCheckWizard(m_checkWizard);
    checker->SetStandardType(photo);
    checker->SetEditionStands(std::move(editionStands));
    checker->SetLeaveUnreadable(ahead);
    const bool completed = checker->CheckXML();
    if (checker->UnreadableLeft()) {
        run.unreadableLeft = true;
        return false;
    }
    if (checker->EditionRefused()) {
        *refused = true;
        return false;
    }
    if (!completed)
        return false;
    run.kept = true;
    run.picInfo = checker->PicInfoDt();
    run.ignoreAll = checker->IgnoreAll();
    return true;
}

}  // namespace DvDCD2
