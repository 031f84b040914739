#include "main/search/SearchDriver.h"

#include "common/basErrTrap.h"
#include "common/mdlAppCommon.h"
#include "main/search/mdlSearchD.h"
#include "platform/base/MsgBox.h"

namespace DvD20 {

namespace {

const char* const kClassWords[] = {"kiten", "suijun", "chikei", "rosen", "kasen", "youchi"};

// Survey class and list kind of steps 5 to 34: kind 0 information, 1 to 3 WORK DATA OTHRS, 4 notes.
void SurveyStep(qint32 step, int& surveyClass, int& kind) {
    surveyClass = (step - 5) / 5 + 1;
    kind = (step - 5) % 5;
}

// The steps each captured folder key fills with the current folder only ("" when none).
bool KeyIs(const QString& key, const char* text) { return key == QLatin1String(text); }

}  // namespace

SearchDriver::SearchDriver(Hooks hooks) : hooks_(std::move(hooks)) {}

void SearchDriver::Inform(const QString& message) {
    if (hooks_.Inform)
        hooks_.Inform(message);
    else
        MsgBox::Show(message, MsgBox::vbInformation | MsgBox::vbOKOnly, mdlAppCommon::GetTitle());
}

SearchResultsRef& SearchDriver::StepSlot(qint32 step, bool& valid) {
    static SearchResultsRef none;
    valid = true;
    const qint32 t = StepCount();
    if (step >= 1 && step <= kGroupA)
        return taskLists_[step - 1];
    if (step > kGroupA && step <= t - kGroupC) {
        const int c = (step - 37) % 50;
        const int n = (step - 37) / 50 + 1;
        if (n - 1 < boringLists_[c].size())
            return boringLists_[c][n - 1];
    } else if (step > t - kGroupC && step <= t) {
        return taskLists_[kGroupA + (step - (t - kGroupC) - 1)];
    }
    valid = false;
    none.reset();
    return none;
}

SearchResults* SearchDriver::StepList(qint32 step) const {
    bool valid = false;
    return const_cast<SearchDriver*>(this)->StepSlot(step, valid).get();
}

QString SearchDriver::StepNodeKey(qint32 step, bool& passId) const {
    passId = false;
    const qint32 t = StepCount();
    if (step == 1)
        return passId = true, QStringLiteral("report");
    if (step == 2)
        return passId = true, QStringLiteral("drawing");
    if (step == 3)
        return QStringLiteral("survey_base");
    if (step == 4)
        return passId = true, QStringLiteral("survey_place");
    if (step >= 5 && step <= 34) {
        int surveyClass = 0, kind = 0;
        SurveyStep(step, surveyClass, kind);
        const char* const suffixes[] = {"_list", "_work", "_data", "_othrs", "_comment"};
        passId = kind != 4;
        return QStringLiteral("survey_") + QLatin1String(kClassWords[surveyClass - 1]) + QLatin1String(suffixes[kind]);
    }
    if (step == 35)
        return passId = true, QStringLiteral("survey_doc");
    if (step == 36)
        return passId = true, QStringLiteral("boring_data");
    if (step > kGroupA && step <= t - kGroupC) {
        const int c = (step - 37) % 50;
        const QString n = QString::number((step - 37) / 50 + 1);
        if (c == 0)
            return QStringLiteral("brginfo") + n;
        if (c == 49)
            return passId = true, QStringLiteral("corepic") + n;
        return QStringLiteral("core_") + mdlSearchD::BoringListSuffix(c).toLower() + n;
    }
    static const char* const groupC[] = {
        "boring_data_comment", "boring_gtst_brg",    "boring_gtst_bra",     "boring_gtst_sit", "boring_gtst_comment",
        "boring_list_title",   "boring_list_result", "boring_list_comment", "boring_othrs",    "boring_othrs_comment"};
    static const bool groupCId[] = {false, true, true, true, false, false, true, false, true, false};
    if (step > t - kGroupC && step <= t) {
        const int i = step - (t - kGroupC) - 1;
        passId = groupCId[i];
        return QString::fromLatin1(groupC[i]);
    }
    return QString();
}

void SearchDriver::ResizeSearchResultLists(qint32 count) {
    for (auto& array : boringLists_) {
        for (auto& list : array)
            mdlSearchD::ReleaseSearchResults(list);
        array.clear();
    }
    if (count <= 0) {
        mBoringCount = 0;
        return;
    }
    mBoringCount = count;
    for (auto& array : boringLists_)
        array.resize(count);
}

void SearchDriver::ReleaseAll() {
    for (auto& list : taskLists_)
        mdlSearchD::ReleaseSearchResults(list);
    for (auto& array : boringLists_)
        for (auto& list : array)
            mdlSearchD::ReleaseSearchResults(list);
    ResizeSearchResultLists(0);
}

void SearchDriver::RunExecutors() {
    const QString& text = mSearchText;
    const QString key = mSearchFolderKey;
    const QString parent = mSearchFolderParentKey;
    const qint32 t = StepCount();
    auto runStep = [&](qint32 step) {
        bool valid = false;
        SearchResultsRef& slot = StepSlot(step, valid);
        if (!valid)
            return;
        SearchResultsRef result;
        if (step == 1)
            result = mdlSearchD::SearchReports(text);
        else if (step == 2)
            result = mdlSearchD::SearchDrawings(text);
        else if (step == 3)
            result = mdlSearchD::SearchSurveyBase(text);
        else if (step == 4)
            result = mdlSearchD::SearchSurveyPlaces(text);
        else if (step >= 5 && step <= 34) {
            int k = 0, kind = 0;
            SurveyStep(step, k, kind);
            if (kind == 0)
                result = mdlSearchD::SearchSurveyInfos(k, text);
            else if (kind <= 3)
                result = mdlSearchD::SearchSurveyResultInfos(k, kind, text);
            else
                result = mdlSearchD::SearchSurveyResult(k, text);
        } else if (step == 35)
            result = mdlSearchD::SearchSurveyDocs(text);
        else if (step == 36)
            result = mdlSearchD::SearchBorings(text);
        else if (step <= t - kGroupC) {
            const int c = (step - 37) % 50;
            const int n = (step - 37) / 50 + 1;
            result = mdlSearchD::SearchBoringList(c, QString::number(n), text);
        } else {
            switch (step - (t - kGroupC)) {
            case 1: result = mdlSearchD::SearchGeologyComments(text); break;
            case 2: result = mdlSearchD::SearchSoilTestPositions(1, text); break;
            case 3: result = mdlSearchD::SearchSoilTestPositions(2, text); break;
            case 4: result = mdlSearchD::SearchSoilTestPositions(3, text); break;
            case 5: result = mdlSearchD::SearchSoilTestComments(text); break;
            case 6: result = mdlSearchD::SearchTestResultList(text); break;
            case 7: result = mdlSearchD::SearchTestResultListData(text); break;
            case 8: result = mdlSearchD::SearchTestResultListComments(text); break;
            case 9: result = mdlSearchD::SearchBoringOtherFiles(text); break;
            case 10: result = mdlSearchD::SearchBoringOtherFilesComments(text); break;
            default: break;
            }
        }
        if (result)
            slot = result;
    };
    auto runRange = [&](qint32 first, qint32 last) {
        for (qint32 s = first; s <= last; ++s)
            runStep(s);
    };
    auto runBoring = [&](int n) { runRange(37 + 50 * (n - 1), 37 + 50 * (n - 1) + 49); };

    if (mSearchTarget == 0 || KeyIs(key, "root")) {
        runRange(1, t);
        return;
    }
    if (KeyIs(key, "report"))
        return runStep(1);
    if (KeyIs(key, "drawing"))
        return runStep(2);
    if (KeyIs(key, "survey"))
        return runRange(3, 35);
    if (KeyIs(key, "survey_base"))
        return runStep(3);
    if (KeyIs(key, "survey_place"))
        return runStep(4);
    for (int k = 1; k <= 6; ++k) {
        const QString classKey = QStringLiteral("survey_") + QLatin1String(kClassWords[k - 1]);
        if (key == classKey)
            return runRange(5 + 5 * (k - 1), 9 + 5 * (k - 1));
        const char* const suffixes[] = {"_list", "_work", "_data", "_othrs", "_comment"};
        for (int kind = 0; kind < 5; ++kind)
            if (key == classKey + QLatin1String(suffixes[kind]))
                return runStep(5 + 5 * (k - 1) + kind);
    }
    if (KeyIs(key, "survey_doc"))
        return runStep(35);
    if (KeyIs(key, "boring_data")) {
        runStep(36);
        for (int n = 1; n <= mBoringCount; ++n)
            runBoring(n);
        return runStep(t - 9);
    }
    if (key.startsWith(QLatin1String("dirboring"))) {
        bool ok = false;
        const int n = key.mid(9).toInt(&ok);
        if (ok && n >= 1 && n <= mBoringCount)
            runBoring(n);
        return;
    }
    if (KeyIs(key, "boring_data_comment"))
        return runStep(t - 9);
    if (KeyIs(key, "boring_gtst"))
        return runRange(t - 8, t - 5);
    if (KeyIs(key, "boring_gtst_brg") || KeyIs(parent, "boring_gtst_brg"))
        return runStep(t - 8);
    if (KeyIs(key, "boring_gtst_bra") || KeyIs(parent, "boring_gtst_bra"))
        return runStep(t - 7);
    if (KeyIs(key, "boring_gtst_sit") || KeyIs(parent, "boring_gtst_sit"))
        return runStep(t - 6);
    if (KeyIs(key, "boring_gtst_comment"))
        return runStep(t - 5);
    if (KeyIs(key, "boring_list"))
        return runRange(t - 4, t - 2);
    if (KeyIs(key, "boring_list_title"))
        return runStep(t - 4);
    if (KeyIs(key, "boring_list_result"))
        return runStep(t - 3);
    if (KeyIs(key, "boring_list_comment"))
        return runStep(t - 2);
    if (KeyIs(key, "boring_othrs"))
        return runRange(t - 1, t);
    if (KeyIs(key, "boring_othrs_comment"))
        return runStep(t);
}

void SearchDriver::SearchNext(qint32 updated) {
    QString text;
    int target = 0;
    if (!hooks_.DialogState || !hooks_.DialogState(text, target))
        return;
    bool changed = false;
    if (text != mSearchText) {
        mSearchText = text;
        changed = true;
    }
    if (target != mSearchTarget) {
        mSearchTarget = target;
        changed = true;
    }
    if (mNeedResearch || changed) {
        QString key, parentKey;
        if (updated != 0 && hooks_.SelectedNode && hooks_.SelectedNode(key, parentKey)) {
            mSearchFolderKey = key;
            if (!parentKey.isEmpty())
                mSearchFolderParentKey = parentKey;
        }
        mNeedResearch = false;
        mFirstHitStep = mFirstHitID = mHitStep = mHitID = 0;
        mBoringCount = hooks_.BoringCount ? hooks_.BoringCount() : 0;
        ResizeSearchResultLists(mBoringCount);
        for (auto& list : taskLists_)
            mdlSearchD::InitSearchResults(list);
        for (auto& array : boringLists_)
            for (auto& list : array)
                mdlSearchD::InitSearchResults(list);
        mdlSearchD::ResetQueryErrors();
        RunExecutors();
        // A refused query does not stop the run; its first error is shown once before stepping.
        if (mdlSearchD::HasQueryError()) {
            const Err::Record record = mdlSearchD::TakeFirstQueryError();
            Err::Raise(record.Number, record.Description, record.Source, record.HelpFile, record.HelpContext);
            if (hooks_.ShowPendingError)
                hooks_.ShowPendingError();
            else
                basErrTrap::ShowErrorMessage();
        }
    }
    FindNextHit();
}

bool SearchDriver::NextHitInList(const SearchResults* list) {
    if (!list || list->Count() == 0)
        return false;
    if (mHitID >= list->Item(list->Count())->ID())
        return false;
    for (const auto& record : *list)
        if (record->ID() > mHitID) {
            mHitID = record->ID();
            return true;
        }
    return false;
}

void SearchDriver::GoToSearchHit(const QString& key, const QString& number) {
    if (hooks_.Jump)
        hooks_.Jump(key, number);
}

void SearchDriver::FindNextHit() {
    if (mSearchText.isEmpty()) {
        if (hooks_.ShowDialog)
            hooks_.ShowDialog();
        return;
    }
    if (mNeedResearch && !mResearchRunning) {
        mResearchRunning = true;
        SearchNext(0);
        mResearchRunning = false;
        return;
    }
    if (mFirstHitStep < 1 || mFirstHitID < 1) {
        if (mHitStep < 1)
            mHitStep = 1;
        mHitID -= 1;
    }
    const qint32 t = StepCount();
    const qint32 start = mHitStep;
    bool firstVisit = true;
    for (;;) {
        if (NextHitInList(StepList(mHitStep)))
            break;
        if (firstVisit) {
            firstVisit = false;
        } else if (mHitStep == start) {
            mNeedResearch = true;
            mFirstHitStep = mFirstHitID = 0;
            Inform(QStringLiteral("検索する文字列が見つかりませんでした。"));
            return;
        }
        mHitStep = mHitStep % t + 1;
        mHitID = 0;
    }
    if (mFirstHitStep > 0 && mFirstHitID > 0) {
        if (mFirstHitStep == mHitStep && mFirstHitID == mHitID) {
            mNeedResearch = true;
            mFirstHitStep = mFirstHitID = 0;
            Inform(QStringLiteral("検索が終了しました。"));
            return;
        }
    } else {
        mFirstHitStep = mHitStep;
        mFirstHitID = mHitID;
    }
    bool passId = false;
    const QString key = StepNodeKey(mHitStep, passId);
    mJumpFromSearch = true;
    GoToSearchHit(key, passId ? QString::number(mHitID) : QString());
    mJumpFromSearch = false;
}

}  // namespace DvD20
