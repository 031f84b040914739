#include "mastereditor/frmCandidate.h"

#include "common/Hourglass.h"
#include "common/basErrTrap.h"
#include "common/basMoveForm.h"
#include "mastereditor/ListHeaderStyle.h"
#include "mastereditor/frmLineText1.h"
#include "mastereditor/frmLineText2.h"
#include "mastereditor/mdlMain.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TabPages.h"
#include "platform/ui/TabRowFit.h"
#include "platform/ui/VbKeys.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace DvMSTED2 {

namespace {

const QChar kTab(u'\t');
constexpr double kCandidateListWidthTwips = 5550;
constexpr double kNameColumnTwips = 4885;

// A two-part caption's parts: before and after the first TAB (the second empty without one).
QPair<QString, QString> SplitCaption(const QString& caption) {
    const qsizetype at = caption.indexOf(kTab);
    if (at < 0)
        return {caption, QString()};
    return {caption.left(at), caption.mid(at + 1)};
}

QString NullAsEmpty(const QVariant& value) { return dao::IsNull(value) ? QString() : value.toString(); }

dao::Database& SourceDb(CandidateSource source) {
    return source == CandidateSource::Pic ? mdlMain::PicDb() : mdlMain::KojiDb();
}

}  // namespace

frmCandidate::frmCandidate(QWidget* parent) : frmCandidate(ConstructionEdition(), parent) {}

// The tab row of the construction edition is wider than the designed window at Japanese fonts: the
// last captions hid behind the scroll arrows. The window, the tab control, the lists and the buttons
// on the right move out by what the row lacks.
void frmCandidate::WidenForTheTabs() {
    const int lacking = TabRowFit::Lacking(tabMain);
    if (lacking <= 0)
        return;
    setFixedSize(width() + lacking, height());
    tabMain->resize(tabMain->width() + lacking, tabMain->height());
    for (QWidget* list : lvwList)
        list->resize(list->width() + lacking, list->height());
    lblList->resize(lblList->width() + lacking, lblList->height());
    for (QWidget* right : {static_cast<QWidget*>(cmdAdd), static_cast<QWidget*>(cmdEdit), static_cast<QWidget*>(cmdDel),
                           static_cast<QWidget*>(cmdUp), static_cast<QWidget*>(cmdDown), static_cast<QWidget*>(cmdOK),
                           static_cast<QWidget*>(cmdCancel)})
        right->move(right->x() + lacking, right->y());
}

frmCandidate::frmCandidate(const CandidateEdition& edition, QWidget* parent) : QDialog(parent), edition_(edition) {
    setObjectName(edition.FormName);
    setWindowTitle(QStringLiteral("マスター編集"));
    tabMain = new TabPages(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    DialogHelpers::PlaceTwips(tabMain, 60, 60, 7515, 4500);
    const int tabCount = static_cast<int>(edition.Tabs.size());
    for (int t = 0; t < tabCount; ++t) {
        auto* panel = new QWidget;
        panel->setObjectName(t == 0 ? QStringLiteral("ATP1") : QStringLiteral("ATP3(%1)").arg(t - 1));
        auto* combo = new QComboBox(panel);
        combo->setObjectName(QStringLiteral("cboClass(%1)").arg(t));
        DialogHelpers::PlaceTwips(combo, 1380, 120, 4140, 300);
        auto* view = new ListView(panel);
        view->setObjectName(QStringLiteral("lvwList(%1)").arg(t));
        view->SetHideSelection(false);
        view->SetFullRowSelect(true);
        DialogHelpers::PlaceTwips(view, 120, 480, kCandidateListWidthTwips, 3000);
        tabMain->AddPage(panel, edition.Tabs.at(t).Caption);
        panels.append(panel);
        cboClass.append(combo);
        lvwList.append(view);
        connect(combo, &QComboBox::activated, this, [this, t] { cboClass_Click(t); });
        connect(view, &ListView::ItemClick, this, [this, t] { lvwList_ItemClick(t); });
        connect(view, &ListView::DblClick, this, [this, t] { lvwList_DblClick(t); });
        connect(view, &ListView::KeyDown, this,
                [this, t](int& keyCode, int shift) { lvwList_KeyDown(t, keyCode, shift); });
    }
    // The labels and buttons lie on the tab control, shared by every tab.
    auto onTabs = [this](QWidget* control, double left, double top, double width = 0, double height = 0) {
        control->setParent(this);
        DialogHelpers::PlaceTwips(control, 60 + left, 60 + top, width, height);
        control->raise();
    };
    lblClass = new QLabel(this);
    lblClass->setObjectName(QStringLiteral("lblClass"));
    lblClass->setBuddy(cboClass.value(0));
    onTabs(lblClass, 210, 540);
    lblList = new QLabel(this);
    lblList->setObjectName(QStringLiteral("lblList"));
    onTabs(lblList, 210, 4065, 6630, 210);
    auto button = [&](QPushButton*& target, const char* name, const char* caption, double top) {
        target = new QPushButton(QString::fromUtf8(caption), this);
        target->setObjectName(QString::fromLatin1(name));
        onTabs(target, 5970, top, 1230, 345);
    };
    button(cmdAdd, "cmdAdd", "追加(&A)...", 840);
    button(cmdEdit, "cmdEdit", "編集(&E)...", 1260);
    button(cmdDel, "cmdDel", "削除(&R)", 1680);
    button(cmdUp, "cmdUp", "上へ(&U)", 2280);
    button(cmdDown, "cmdDown", "下へ(&D)", 2700);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    DialogHelpers::PlaceTwips(cmdOK, 4980, 4680, 1230, 345);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    DialogHelpers::PlaceTwips(cmdCancel, 6300, 4680, 1230, 345);
    for (QPushButton* b : {cmdEdit, cmdDel, cmdUp, cmdDown})
        b->setEnabled(false);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    // The outer size less our frame would cut the bottom buttons off: the inner height holds them.
    DialogHelpers::SetInnerSizeTwips(this, 7680 - 90, 4680 + 345 + 90);
    WidenForTheTabs();
    setFixedSize(size());

    connect(tabMain, &TabPages::Change, this, [this](int, int newPage) { tabMain_Change(newPage); });
    connect(cmdAdd, &QPushButton::clicked, this, &frmCandidate::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmCandidate::cmdEdit_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmCandidate::cmdDel_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmCandidate::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmCandidate::cmdDown_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmCandidate::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCandidate::cmdCancel_Click);
    Load();
}

frmCandidate::~frmCandidate() { Unload(); }

void frmCandidate::Load() {
    mLineText2 = new frmLineText2(this);
    connect(mLineText2, &frmLineText2::Enter, this, &frmCandidate::mLineText2_Enter);
    LoadLineText1();
    const int tabCount = static_cast<int>(edition_.Tabs.size());
    working_.clear();
    working_.resize(tabCount);
    changed_.assign(tabCount, {});
    for (int t = 0; t < tabCount; ++t) {
        const int lists = static_cast<int>(edition_.Tabs.at(t).Lists.size());
        working_[t].resize(lists);
        changed_[t].assign(lists, false);
    }
    basMoveForm::CenterForm(this, 2, 3);
    for (int t = 0; t < tabCount; ++t) {
        const CandidateTab& tab = edition_.Tabs.at(t);
        cboClass[t]->clear();
        for (int i = 1; i <= tab.Lists.size(); ++i)
            cboClass[t]->addItem(mdlMain::LoadResString(tab.CaptionBase + i), i);
        lvwList[t]->ClearColumns();
        lvwList[t]->AddColumn(QStringLiteral("Name"), QStringLiteral("名前"), kNameColumnTwips);
        if (tab.DrawingTab)
            ListHeaderStyle::ToggleHeaderButtons(lvwList[t]);
    }
    for (QComboBox* combo : cboClass)
        combo->setCurrentIndex(0);
    // Tabs out of use are shown disabled: they cannot be selected and their lists are never edited.
    for (int t = 0; t < tabCount; ++t)
        if (!edition_.Tabs.at(t).InUse)
            tabMain->SetPageEnabled(t + 1, false);
    for (int t = tabCount - 1; t >= 0; --t)
        ShowCandidateList(t, cboClass[t]->currentIndex(), true);
}

void frmCandidate::LoadLineText1() {
    if (mLineText1)
        return;
    mLineText1 = new frmLineText1(this);
    connect(mLineText1, &frmLineText1::Enter, this, &frmCandidate::mLineText1_Enter);
}

void frmCandidate::Unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    delete mLineText1.data();
    delete mLineText2.data();
    working_.clear();
}

void frmCandidate::closeEvent(QCloseEvent* event) {
    // The close box saves nothing, as Cancel; the window unloads.
    if (DialogHelpers::UnloadModeOf(event) == DialogHelpers::vbFormControlMenu)
        done(QDialog::Rejected);
    event->accept();
}

qint32 frmCandidate::CurrentTab() const {
    const int page = tabMain->SelectedPage();
    return page > 0 ? page : -1;
}

void frmCandidate::SetCurrentTab(qint32 tab) {
    if (tab == CurrentTab())
        return;
    tabMain->SetSelectedPage(tab);
}

void frmCandidate::SetCurrentCombo(qint32 list) {
    const int tab = CurrentTab() - 1;
    if (tab < 0 || list < 1 || list > cboClass[tab]->count())
        return;
    cboClass[tab]->setCurrentIndex(list - 1);
    // Choosing in code acts as the user's choice.
    cboClass_Click(tab);
}

bool frmCandidate::Modify() const {
    for (const auto& flags : changed_)
        for (bool flag : flags)
            if (flag)
                return true;
    return false;
}

CCaptions* frmCandidate::WorkingList(int tab, int list) const {
    if (tab < 0 || tab >= static_cast<int>(working_.size()))
        return nullptr;
    if (list < 0 || list >= static_cast<int>(working_[tab].size()))
        return nullptr;
    return working_[tab][list].get();
}

bool frmCandidate::Changed(int tab, int list) const {
    if (tab < 0 || tab >= static_cast<int>(changed_.size()))
        return false;
    if (list < 0 || list >= static_cast<int>(changed_[tab].size()))
        return false;
    return changed_[tab][list];
}

const CandidateList& frmCandidate::Shown() const { return edition_.Tabs.at(shownTab_).Lists.at(shownList_); }

ListView* frmCandidate::ShownView() const { return lvwList.at(shownTab_); }

CCaptions& frmCandidate::EnsureWorking(int tab, int list) {
    auto& slot = working_[tab][list];
    if (!slot)
        slot = std::make_unique<CCaptions>();
    return *slot;
}

void frmCandidate::SetChanged() { changed_[shownTab_][shownList_] = true; }

void frmCandidate::SetRowButtons(int position, int count) {
    cmdUp->setEnabled(position != 1);
    cmdDown->setEnabled(position != count);
}

void frmCandidate::ShowCandidateList(qint32 tab, qint32 list, bool refill) {
    if (tab < 0 || tab >= static_cast<int>(edition_.Tabs.size()))
        return;
    const CandidateTab& tabInfo = edition_.Tabs.at(tab);
    if (list < 0 || list >= tabInfo.Lists.size())
        return;
    Hourglass hourglass;
    shownTab_ = tab;
    shownList_ = list;
    const CandidateList& info = tabInfo.Lists.at(list);
    CCaptions unkept;
    CCaptions* captions = working_[tab][list].get();
    if (!captions) {
        dao::Database& db = SourceDb(tabInfo.Source);
        if (db) {
            auto loaded = std::make_unique<CCaptions>();
            const QString sql = info.FolderCodes ? QStringLiteral("SELECT * FROM %1 ORDER BY code;").arg(info.Table)
                                                 : QStringLiteral("SELECT * FROM %1 ORDER BY viewno;").arg(info.Table);
            dao::Recordset rs = db.OpenRecordset(sql, {}, dao::dbOpenDynaset, dao::dbReadOnly);
            for (; rs && !rs.Eof(); rs.MoveNext()) {
                QString key;
                QString caption;
                if (info.FolderCodes) {
                    key = QStringLiteral("K") + NullAsEmpty(rs.Value(QStringLiteral("code")));
                    caption = NullAsEmpty(rs.Value(QStringLiteral("Folder"))) + kTab +
                              NullAsEmpty(rs.Value(QStringLiteral("FolderKana")));
                } else {
                    key = QStringLiteral("K") + NullAsEmpty(rs.Value(QStringLiteral("ID")));
                    caption = info.TwoPart ? NullAsEmpty(rs.Value(QStringLiteral("Name1"))) + kTab +
                                                 NullAsEmpty(rs.Value(QStringLiteral("Name2")))
                                           : NullAsEmpty(rs.Value(QStringLiteral("Name")));
                }
                loaded->Add(caption, key);
            }
            // A table that cannot be read lists empty; its empty collection is kept all the same.
            Err::Clear();
            captions = loaded.get();
            working_[tab][list] = std::move(loaded);
        } else {
            captions = &unkept;
        }
    }
    ListView* view = lvwList[tab];
    if (refill) {
        view->hide();
        if (tabInfo.DrawingTab) {
            view->ClearColumns();
            if (info.TwoPart) {
                view->SetHideColumnHeaders(false);
                const double width = std::round((kCandidateListWidthTwips - 400) / 2);
                view->AddColumn(QStringLiteral("Name1"), info.TwoPart->FirstColumn, width);
                view->AddColumn(QStringLiteral("Name2"), info.TwoPart->SecondColumn, width);
            } else {
                view->SetHideColumnHeaders(true);
                view->AddColumn(QStringLiteral("Name"), QStringLiteral("名前"), kNameColumnTwips);
            }
        } else {
            view->SetHideColumnHeaders(true);
        }
        view->ClearItems();
        for (CCaption* member : captions->NewEnum()) {
            if (info.TwoPart) {
                const auto parts = SplitCaption(member->Caption());
                if (ListItem* row = view->AddItem(member->Key(), parts.first))
                    row->SetSubItem(1, parts.second);
            } else if (info.FolderCodes) {
                view->AddItem(member->Key(), SplitCaption(member->Caption()).first);
            } else {
                view->AddItem(member->Key(), member->Caption());
            }
        }
        // A freshly filled list has no selected row.
        view->clearSelection();
        view->setCurrentItem(nullptr);
        view->show();
    }
    if (ListItem* selected = view->SelectedItem()) {
        cmdEdit->setEnabled(true);
        cmdDel->setEnabled(true);
        SetRowButtons(selected->Index(), view->ItemCount());
    } else {
        for (QPushButton* b : {cmdEdit, cmdDel, cmdUp, cmdDown})
            b->setEnabled(false);
    }
    for (QComboBox* combo : cboClass)
        combo->setEnabled(false);
    cboClass[tab]->setEnabled(true);
    cboClass[tab]->raise();
    lblClass->setText(tabInfo.ClassLabel);
    lblClass->adjustSize();
    lblClass->setBuddy(cboClass[tab]);
    lblList->setText(info.ListLabel.isEmpty() ? tabInfo.ListLabel : info.ListLabel);
}

QString frmCandidate::NewCaptionKey(const CCaptions& captions, const QString& prefix) {
    int n = captions.Count() + 1;
    for (;;) {
        const QString key = prefix + QString::number(n);
        bool taken = false;
        for (int i = captions.Count(); i >= 1 && !taken; --i) {
            const CCaption* member = captions.Item(i);
            taken = !member || member->Key() == key;
        }
        if (!taken)
            return key;
        ++n;
    }
}

void frmCandidate::SetInputRules() {
    const CandidateList& list = Shown();
    if (list.TwoPart) {
        if (!mLineText2)
            return;
        const TwoPartRules& r = *list.TwoPart;
        mLineText2->SetTextLabel(r.FirstLabel);
        mLineText2->SetKanaLabel(r.SecondLabel);
        mLineText2->SetTextIMEMode(static_cast<qint16>(r.First.Ime));
        mLineText2->SetKanaIMEMode(static_cast<qint16>(r.Second.Ime));
        mLineText2->SetStringTypeText(r.First.CharClass);
        mLineText2->SetStrLenText(r.First.Bytes);
        mLineText2->SetStringTypeKana(r.Second.CharClass);
        mLineText2->SetStrLenKana(r.Second.Bytes);
        return;
    }
    LoadLineText1();
    mLineText1->SetTextIMEMode(static_cast<qint16>(list.Rules.Ime));
    mLineText1->SetStringTypeText(list.Rules.CharClass);
    mLineText1->SetStrLenText(list.Rules.Bytes);
    mLineText1->SetNoAlpha(list.Rules.Digits);
}

void frmCandidate::cboClass_Click(int tab) { ShowCandidateList(tab, cboClass[tab]->currentIndex(), true); }

void frmCandidate::tabMain_Change(int newPage) {
    const int tab = newPage - 1;
    if (tab < 0 || tab >= cboClass.size())
        return;
    ShowCandidateList(tab, cboClass[tab]->currentIndex(), false);
}

void frmCandidate::lvwList_ItemClick(int tab) {
    ListItem* selected = lvwList[tab]->SelectedItem();
    if (!selected)
        return;
    cmdEdit->setEnabled(true);
    cmdDel->setEnabled(true);
    SetRowButtons(selected->Index(), lvwList[tab]->ItemCount());
}

void frmCandidate::lvwList_DblClick(int tab) {
    if (lvwList[tab]->SelectedItem())
        cmdEdit_Click();
}

void frmCandidate::lvwList_KeyDown(int tab, int& keyCode, int shift) {
    Q_UNUSED(tab);
    if (keyCode == VbKeys::vbKeyDelete && shift == 0 && cmdDel->isEnabled())
        cmdDel_Click();
}

void frmCandidate::cmdAdd_Click() {
    const CandidateList& list = Shown();
    SetInputRules();
    if (list.TwoPart) {
        mLineText2->setWindowTitle(QStringLiteral("新しい名前の追加"));
        mLineText2->SetText(QString());
        mLineText2->SetKana(QString());
        mLineText2->SetEditMode(false);
        DialogHelpers::ShowModal(mLineText2, this);
    } else {
        mLineText1->setWindowTitle(QStringLiteral("新しい名前の追加"));
        mLineText1->SetText(QString());
        mLineText1->SetEditMode(false);
        DialogHelpers::ShowModal(mLineText1, this);
    }
}

void frmCandidate::cmdEdit_Click() {
    ListItem* selected = ShownView()->SelectedItem();
    if (!selected)
        return;
    const int position = selected->Index();
    const CandidateList& list = Shown();
    SetInputRules();
    const CCaption* member = EnsureWorking(shownTab_, shownList_).Item(position);
    const QString caption = member ? member->Caption() : QString();
    if (list.TwoPart) {
        mLineText2->setWindowTitle(QStringLiteral("名前の変更"));
        mLineText2->SetEditMode(true);
        const auto parts = SplitCaption(caption);
        mLineText2->SetText(parts.first);
        mLineText2->SetKana(parts.second);
        DialogHelpers::ShowModal(mLineText2, this);
    } else {
        mLineText1->setWindowTitle(QStringLiteral("名前の変更"));
        mLineText1->SetEditMode(true);
        mLineText1->SetText(caption);
        DialogHelpers::ShowModal(mLineText1, this);
    }
}

int frmCandidate::TargetPosition(const QString& name, bool renaming, QWidget* dialog) {
    const ListView* view = ShownView();
    const int position = renaming && view->SelectedItem() ? view->SelectedItem()->Index() : 0;
    if (FindDuplicate(EnsureWorking(shownTab_, shownList_), name, position)) {
        MsgBox::Show(QStringLiteral("'") + name + QStringLiteral("’は既に存在しています。"), MsgBox::vbExclamation,
                     windowTitle(), dialog);
        return -1;
    }
    return position;
}

int frmCandidate::FindDuplicate(const CCaptions& captions, const QString& name, int skip) const {
    const bool twoPart = Shown().TwoPart != nullptr;
    for (int i = 1; i <= captions.Count(); ++i) {
        if (i == skip)
            continue;
        const QString caption = captions.Item(i)->Caption();
        // Exact, character by character: case, width and kana kind all count.
        if ((twoPart ? SplitCaption(caption).first : caption) == name)
            return i;
    }
    return 0;
}

void frmCandidate::mLineText1_Enter(QString& text, qint32& status) {
    const QString name = mdlMain::TrimSpaces(text);
    if (name.isEmpty()) {
        MsgBox::Show(QStringLiteral("名前が入力されていません。"), MsgBox::vbExclamation, windowTitle(), mLineText1);
        status = 1;
        return;
    }
    CCaptions& captions = EnsureWorking(shownTab_, shownList_);
    ListView* view = ShownView();
    const bool renaming = mLineText1->EditMode();
    const int position = TargetPosition(name, renaming, mLineText1);
    if (position < 0) {
        status = 1;
        return;
    }
    if (renaming) {
        if (CCaption* member = captions.Item(position))
            member->SetCaption(name);
        SetChanged();
        if (ListItem* row = view->Item(position))
            row->SetText(name);
        return;
    }
    const QString key = NewCaptionKey(captions, QStringLiteral("K"));
    captions.Add(name, key);
    SetChanged();
    if (ListItem* row = view->AddItem(key, name)) {
        view->SetSelectedItem(row);
        row->EnsureVisible();
    }
    cmdEdit->setEnabled(true);
    cmdDel->setEnabled(true);
    cmdDown->setEnabled(false);
    cmdUp->setEnabled(view->ItemCount() >= 2);
}

void frmCandidate::mLineText2_Enter(QString& text, QString& kana, qint32& status) {
    const QString firstLabel = mLineText2->TextLabel();
    const QString secondLabel = mLineText2->KanaLabel();
    const QString name = mdlMain::TrimSpaces(text);
    const QString second = mdlMain::TrimSpaces(kana);
    if (name.isEmpty()) {
        QString message = firstLabel + QStringLiteral("が入力されていません。");
        if (!Shown().TwoPart->ShortEmptyMessage)
            message += firstLabel + QStringLiteral("は必ず入力してください。");
        MsgBox::Show(message, MsgBox::vbExclamation, windowTitle(), mLineText2);
        status = 1;
        return;
    }
    if (second.isEmpty()) {
        const int answer =
            MsgBox::Show(secondLabel + QStringLiteral("が入力されていません。このまま追加しますか？"),
                         MsgBox::vbYesNo | MsgBox::vbQuestion | MsgBox::vbDefaultButton2, windowTitle(), mLineText2);
        if (answer != MsgBox::vbYes) {
            status = 2;
            return;
        }
    }
    CCaptions& captions = EnsureWorking(shownTab_, shownList_);
    ListView* view = ShownView();
    const bool renaming = mLineText2->EditMode();
    const int position = TargetPosition(name, renaming, mLineText2);
    if (position < 0) {
        status = 1;
        return;
    }
    const QString caption = name + kTab + second;
    if (renaming) {
        if (CCaption* member = captions.Item(position))
            member->SetCaption(caption);
        SetChanged();
        if (ListItem* row = view->Item(position)) {
            row->SetText(name);
            row->SetSubItem(1, second);
        }
        return;
    }
    const QString key = NewCaptionKey(captions, QStringLiteral("K"));
    captions.Add(caption, key);
    SetChanged();
    if (ListItem* row = view->AddItem(key, name)) {
        row->SetSubItem(1, second);
        view->SetSelectedItem(row);
        row->EnsureVisible();
    }
    cmdEdit->setEnabled(true);
    cmdDel->setEnabled(true);
    cmdDown->setEnabled(false);
    cmdUp->setEnabled(view->ItemCount() >= 2);
}

void frmCandidate::cmdDel_Click() {
    ListView* view = ShownView();
    ListItem* selected = view->SelectedItem();
    if (!selected || view->ItemCount() == 0)
        return;
    const int position = selected->Index();
    CCaptions& captions = EnsureWorking(shownTab_, shownList_);
    const CCaption* member = captions.Item(position);
    const QString key = member ? member->Key() : selected->Key();
    captions.Remove(key);
    SetChanged();
    view->RemoveItem(key);
    const int count = view->ItemCount();
    if (count == 0) {
        for (QPushButton* b : {cmdEdit, cmdDel, cmdUp, cmdDown})
            b->setEnabled(false);
        return;
    }
    // The row now at the removed row's place, else the last, is current.
    ListItem* current = view->Item(qMin(position, count));
    view->SetSelectedItem(current);
    cmdEdit->setEnabled(true);
    cmdDel->setEnabled(true);
    if (count < 2) {
        cmdUp->setEnabled(false);
        cmdDown->setEnabled(false);
    } else {
        SetRowButtons(current->Index(), count);
    }
}

void frmCandidate::MoveSelected(int step) {
    ListView* view = ShownView();
    ListItem* selected = view->SelectedItem();
    const int count = view->ItemCount();
    if (!selected || count < 2)
        return;
    const int p = selected->Index();
    const int q = p + step;
    if (q < 1 || q > count)
        return;
    CCaptions& captions = EnsureWorking(shownTab_, shownList_);
    CCaption* a = captions.Item(p);
    CCaption* b = captions.Item(q);
    if (a && b) {
        const QString caption = a->Caption();
        a->SetCaption(b->Caption());
        b->SetCaption(caption);
    }
    ListItem* rowP = view->Item(p);
    ListItem* rowQ = view->Item(q);
    for (int column = 0; column < qMax(1, view->ColumnCount()); ++column) {
        const QString text = rowP->text(column);
        rowP->setText(column, rowQ->text(column));
        rowQ->setText(column, text);
    }
    view->SetSelectedItem(rowQ);
    rowQ->EnsureVisible();
    if (step < 0) {
        if (q == 1)
            cmdUp->setEnabled(false);
        cmdDown->setEnabled(true);
    } else {
        if (q == count)
            cmdDown->setEnabled(false);
        cmdUp->setEnabled(true);
    }
    SetChanged();
}

void frmCandidate::cmdUp_Click() { MoveSelected(-1); }

void frmCandidate::cmdDown_Click() { MoveSelected(1); }

void frmCandidate::cmdOK_Click() {
    SaveCandidateLists();
    done(QDialog::Accepted);
}

void frmCandidate::cmdCancel_Click() { done(QDialog::Rejected); }

bool frmCandidate::RewriteTable(const CandidateList& list, const CCaptions& captions) {
    dao::Workspace& ws = mdlMain::Workspace();
    dao::Database& db = SourceDb(CandidateSource::Koji);
    if (!ws.BeginTrans())
        return false;
    const auto rewrite = [&]() {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY viewno;").arg(list.Table), {},
                                             dao::dbOpenDynaset);
        if (!rs)
            return false;
        if (!rs.Eof()) {
            rs.MoveLast();
            const long rows = rs.RecordCount();
            for (long i = 0; i < rows; ++i) {
                if (!rs.Delete())
                    return false;
                rs.MovePrevious();
            }
        }
        int viewno = 0;
        for (const CCaption* member : captions.NewEnum()) {
            if (!rs.AddNew())
                return false;
            bool ok = true;
            if (list.TwoPart) {
                const auto parts = SplitCaption(member->Caption());
                ok = rs.SetValue(QStringLiteral("Name1"), parts.first) &&
                     rs.SetValue(QStringLiteral("Name2"), parts.second);
            } else {
                ok = rs.SetValue(QStringLiteral("Name"), member->Caption());
            }
            ok = ok && rs.SetValue(QStringLiteral("viewno"), ++viewno) && rs.Update();
            if (!ok) {
                const Err::Record failure = Err::Take();
                rs.CancelUpdate();
                Err::Raise(failure.Number, failure.Description, failure.Source);
                return false;
            }
        }
        rs.Close();
        return true;
    };
    if (rewrite() && ws.CommitTrans())
        return true;
    const Err::Record failure = Err::Take();
    ws.Rollback();
    Err::Raise(failure.Number, failure.Description, failure.Source);
    return false;
}

void frmCandidate::SaveCandidateLists() {
    Err::Record first;
    for (int t = 0; t < static_cast<int>(changed_.size()); ++t) {
        const CandidateTab& tab = edition_.Tabs.at(t);
        // Tabs out of use are never edited, so never written.
        if (!tab.InUse || tab.Source != CandidateSource::Koji)
            continue;
        for (int l = 0; l < static_cast<int>(changed_[t].size()); ++l) {
            if (!changed_[t][l] || !working_[t][l])
                continue;
            Err::Clear();
            if (!RewriteTable(tab.Lists.at(l), *working_[t][l]) && first.Number == 0)
                first = Err::Current();
            Err::Clear();
        }
    }
    if (first.Number != 0) {
        Err::Raise(first.Number, first.Description, first.Source);
        basErrTrap::ShowErrorMessage();
    }
}

}  // namespace DvMSTED2
