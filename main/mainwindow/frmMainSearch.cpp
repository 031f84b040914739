// The main window's side of the search and of the missing-file list: the dialogs, the search state
// (a SearchDriver) and the jumps into the tree.
#include "main/mainwindow/frmMain.h"

#include "common/PointerHourglass.h"
#include "common/mdlAppCommon.h"
#include "main/search/SearchDriver.h"
#include "main/search/frmSearch.h"
#include "main/search/frmSearchLinklostD.h"
#include "main/search/mdlSearchD.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "common/basErrTrap.h"
#include "platform/ui/TreeView.h"

#include <optional>

namespace DvD20 {

SearchDriver* frmMain::Search() {
    if (!searchDriver_) {
        SearchDriver::Hooks hooks;
        hooks.DialogState = [this](QString& text, int& target) {
            if (!mSearch)
                return false;
            text = mSearch->SearchText();
            target = mSearch->SearchTarget();
            return true;
        };
        hooks.SelectedNode = [this](QString& key, QString& parentKey) {
            TreeNode* node = tvwFolderView ? tvwFolderView->SelectedItem() : nullptr;
            if (!node)
                return false;
            key = node->Key();
            parentKey = node->Parent() ? node->Parent()->Key() : QString();
            return true;
        };
        // One boring per row of the boring table, as the tree shows them.
        hooks.BoringCount = [] {
            const int count =
                mdlDBAccess::CountRecords(mdlDBAccess::GetTaskDatabase(), QStringLiteral("tBORING"), {}, {});
            Err::Clear();
            return count;
        };
        hooks.Jump = [this](const QString& key, const QString& id) { GoToSearchHit(key, id); };
        hooks.ShowDialog = [this] { ShowSearchDialog(); };
        hooks.Inform = [this](const QString& message) {
            MsgBox::Show(message, MsgBox::vbInformation | MsgBox::vbOKOnly, mdlAppCommon::GetTitle(), this);
        };
        searchDriver_ = std::make_shared<SearchDriver>(hooks);
    }
    return searchDriver_.get();
}

void frmMain::ShowSearchDialog() {
    if (!mSearch) {
        mSearch = new frmSearch(this);
        connect(mSearch, &frmSearch::SearchNext, this, &frmMain::mSearch_SearchNext);
        connect(mSearch, &frmSearch::HideForm, this, &frmMain::mSearch_HideForm);
    }
    mSearch->show();
    mSearch->raise();
    mSearch->activateWindow();
}

void frmMain::mSearch_HideForm() { activateWindow(); }

void frmMain::mSearch_SearchNext(qint32 updated) {
    TakeSearchRestart();
    Search()->SearchNext(updated);
}

void frmMain::FindNextHit() {
    TakeSearchRestart();
    Search()->FindNextHit();
}

// A cell commit asks for a fresh search through the core's flag; the search keeps it as its own.
void frmMain::TakeSearchRestart() {
    if (!SearchRestartNeeded)
        return;
    SearchRestartNeeded = false;
    Search()->mNeedResearch = true;
}

void frmMain::GoToSearchHit(const QString& key, const QString& id) {
    mDataCheck_Jump(key, id, QString(), QString(), QString());
}

void frmMain::MarkSearchStale() { Search()->mNeedResearch = true; }

void frmMain::SetSearchFlagUpdate() {
    if (mSearch)
        mSearch->SetFlagUpdate(true);
}

void frmMain::ResizeSearchResultLists(int count) { Search()->ResizeSearchResultLists(count); }

void frmMain::ReleaseAllSearchResults() { Search()->ReleaseAll(); }

void frmMain::SearchLinkLostFiles() {
    std::optional<PointerHourglass> hourglass(std::in_place);
    if (!mSearchLinklost) {
        mSearchLinklost = new frmSearchLinklostD(this);
        connect(mSearchLinklost, &frmSearchLinklostD::Jump, this, &frmMain::mSearchLinklost_Jump);
        connect(mSearchLinklost, &frmSearchLinklostD::HideForm, this, &frmMain::mSearchLinklost_HideForm);
    } else if (mSearchLinklost->isVisible()) {
        mSearchLinklost->hide();
    }
    mdlSearchD::ResetQueryErrors();
    SearchResultsRef list = mdlSearchD::ScanMissingFiles();
    // A table the scan could not read is shown once before its result.
    if (mdlSearchD::HasQueryError()) {
        const Err::Record record = mdlSearchD::TakeFirstQueryError();
        hourglass.reset();
        Err::Raise(record.Number, record.Description, record.Source);
        basErrTrap::ShowErrorMessage();
    }
    if (list->Count() > 0) {
        mSearchLinklost->SetLists(list);
        hourglass.reset();
        mSearchLinklost->show();
        mSearchLinklost->raise();
    } else {
        hourglass.reset();
        MsgBox::Show(QStringLiteral("リンク切れのファイルは見つかりませんでした。"), MsgBox::vbInformation,
                     mdlAppCommon::GetTitle(), this);
    }
}

void frmMain::mSearchLinklost_Jump(const QString& palam1, const QString& palam2, const QString& palam3) {
    if (palam1.isEmpty())
        return;  // an entry without a place to go
    SearchDriver* search = Search();
    search->mJumpFromSearch = true;
    // A core photograph is reached at its node only: its number is no document of that node's list.
    const QString number = palam1.startsWith(QLatin1String("corepic")) ? QString() : palam2;
    mDataCheck_Jump(palam1, number, palam3, QString(), QString());
    search->mJumpFromSearch = false;
}

void frmMain::mSearchLinklost_HideForm() { activateWindow(); }

}  // namespace DvD20
