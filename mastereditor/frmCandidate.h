#pragma once
// The candidate-list window, over one edition's map (CandidateEditions.h): a tab per group of lists, a
// drop-down list choosing the list of the tab, and a list view showing its candidates in their stored
// order. Adding, renaming, deleting and moving change only the window's working collections and set the
// list's changed flag; OK rewrites each changed list's table (SaveCandidateLists), Cancel and the close
// box drop everything. A table is read at most once per showing of the window.
//
// frmCandidate is the construction edition (its photo and "other" tabs are shown disabled: they read
// the photo candidate database and are never edited); frmCandidateDsgn the design-services edition,
// which the main program opens.
#include "mastereditor/CCaptions.h"
#include "mastereditor/CandidateEditions.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <memory>
#include <vector>

class ListView;
class QComboBox;
class QLabel;
class QPushButton;
class TabPages;

namespace DvMSTED2 {

class frmLineText1;
class frmLineText2;

class frmCandidate : public QDialog {
    Q_OBJECT

public:
    explicit frmCandidate(QWidget* parent = nullptr);
    ~frmCandidate() override;

    // The selected tab from 1; -1 when none. Setting selects it unless it is selected already.
    qint32 CurrentTab() const;
    void SetCurrentTab(qint32 tab);
    // Chooses the list at that position from 1 in the selected tab; out of range is ignored.
    void SetCurrentCombo(qint32 list);
    // True when any list's changed flag is set.
    bool Modify() const;

    void ShowCandidateList(qint32 tab, qint32 list, bool refill);
    // A key no member of captions carries: prefix + (count + 1), counting up while taken.
    static QString NewCaptionKey(const CCaptions& captions, const QString& prefix);
    // Puts the shown list's input rules on the dialog that will edit it.
    void SetInputRules();
    // Rewrites the table of every changed list, each in its own transaction level: a table that cannot
    // be opened or rewritten keeps its rows, the others are saved, and the first failure is shown.
    void SaveCandidateLists();

    // State read by tests and the test driver.
    const CandidateEdition& Edition() const { return edition_; }
    int ShownTab() const { return shownTab_; }
    int ShownList() const { return shownList_; }
    CCaptions* WorkingList(int tab, int list) const;
    bool Changed(int tab, int list) const;

    TabPages* tabMain = nullptr;
    QList<QWidget*> panels;  // ATP1, ATP3(0) ...
    QList<QComboBox*> cboClass;
    QList<ListView*> lvwList;
    QLabel* lblClass = nullptr;
    QLabel* lblList = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPointer<frmLineText1> mLineText1;
    QPointer<frmLineText2> mLineText2;

protected:
    frmCandidate(const CandidateEdition& edition, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;
    void reject() override { cmdCancel_Click(); }

private:
    void WidenForTheTabs();
    void Load();
    void Unload();
    const CandidateList& Shown() const;
    ListView* ShownView() const;
    CCaptions& EnsureWorking(int tab, int list);
    void SetChanged();
    void SetRowButtons(int position, int count);
    void LoadLineText1();

    void cboClass_Click(int tab);
    void tabMain_Change(int newPage);
    void lvwList_ItemClick(int tab);
    void lvwList_DblClick(int tab);
    void lvwList_KeyDown(int tab, int& keyCode, int shift);
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDel_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void MoveSelected(int step);
    void cmdOK_Click();
    void cmdCancel_Click();
    void mLineText1_Enter(QString& text, qint32& status);
    void mLineText2_Enter(QString& text, QString& kana, qint32& status);
    // The position of the entry edited (0 when adding); -1 when another entry holds the name (the box is
    // shown over dialog).
    int TargetPosition(const QString& name, bool renaming, QWidget* dialog);
    // Index of an equal name (the name part of two-part captions), skipping position skip; 0 for none.
    int FindDuplicate(const CCaptions& captions, const QString& name, int skip) const;
    bool RewriteTable(const CandidateList& list, const CCaptions& captions);

    const CandidateEdition& edition_;
    std::vector<std::vector<std::unique_ptr<CCaptions>>> working_;
    std::vector<std::vector<bool>> changed_;
    int shownTab_ = 0;
    int shownList_ = 0;
    bool unloaded_ = false;
};

}  // namespace DvMSTED2
