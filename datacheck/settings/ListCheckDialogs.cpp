/*
 * Builds dialogs that edit long rows of numbered check flags through one list of groups and one
 * reused column of check boxes. A load reads each row from the store into a flag array, then fills
 * the list and selects a group. Selecting a group binds the boxes to a slice of that array, and a
 * changed box writes straight back into it, so groups off screen keep their edits. OK writes the
 * arrays to the store, while 初期値 puts defaults back in memory and on screen only. Group order and
 * item counts fix the stored key numbers.
 */
#include "datacheck/settings/ListCheckDialogs.h"

#include "common/StringTable.h"
#include "common/basMoveForm.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/TabPages.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace DvDCD2 {

namespace {

const QString kSheetCaption = QStringLiteral("土質試験結果一覧データファイルのデータチェック設定");

QString Text(int id) { return StringTable::Text(QStringLiteral("DvDCD2"), id); }

// Items whose texts are the ids from first to last, one each.
QVector<ListItem> Run(int first, int last) {
    QVector<ListItem> items;
    // Both ends are included, so Run(57042, 57042) gives one item.
    for (int id = first; id <= last; ++id)
        items.append({{id}, QString()});
    return items;
}

// Items made of a lead text, "-" and each text of a run.
QVector<ListItem> Joined(int lead, int first, int last) {
    QVector<ListItem> items;
    // Each pair takes one flag: Joined(57069, 57081, 57086) gives six items, the first reading
    // text 57069, a hyphen and text 57081.
    for (int id = first; id <= last; ++id)
        items.append({{lead, id}, QString()});
    return items;
}

// Takes the read defaults of the first count entries. A shorter set gives a shorter result, and
// ReadFamily sizes the flag array by it.
QVector<qint32> Defaults(const mdlXMLCheckSetting::ValueSet& set, int count) {
    QVector<qint32> out;
    for (int i = 0; i < count && i < set.size(); ++i)
        out << set[i].ReadDefault;
    return out;
}

// The groups of the boring exchange data: title groups 0 to 13 and core groups 0 to 47, by their item
// counts; item k of group c reads text first + 20 c + k.
QVector<ListGroup> BedGroups(bool core) {
    // The title counts add up to 60 and the core counts to 188, the sizes used for the two flag
    // arrays. A changed count moves the flag index, and so the stored key, of every later group.
    static const int titleCounts[] = {7, 9, 6, 4, 2, 2, 6, 6, 3, 3, 2, 2, 3, 5};
    static const int coreCounts[] = {7, 2, 3, 1, 10, 14, 3, 5, 4, 2, 4, 2, 4, 2, 4, 2, 4, 2, 9, 5, 4, 4, 4, 6,
                                     2, 4, 3, 6, 3,  5,  2, 3, 2, 2, 6, 5, 2, 2, 2, 4, 2, 3, 4, 8, 3, 3, 4, 1};
    QVector<ListGroup> groups;
    int first = 0;
    const int count = core ? 48 : 14;
    for (int c = 0; c < count; ++c) {
        ListGroup g;
        g.Text = Text((core ? 54321 : 54011) + c);
        g.First = first;
        const int n = core ? coreCounts[c] : titleCounts[c];
        // Core group 39 skips text 55162, so its four ids are listed by hand. Their number must
        // equal coreCounts[39], which still moves the running index.
        if (core && c == 39) {
            for (int id : {55161, 55163, 55164, 55165})
                g.Items.append({{id}, QString()});
        } else {
            // Group 39 starts at 55161 and group 40 at 55201, a step of 40 instead of 20, hence
            // the second base from group 40 on: 54401 + 20 * 40 = 55201.
            const int base = core ? (c < 40 ? 54381 : 54401) : 54041;
            g.Items = Run(base + 20 * c, base + 20 * c + n - 1);
        }
        // Groups lie end to end in the flag array: title group 0 holds flags 0 to 6, so group 1
        // starts at 7.
        first += n;
        groups << g;
    }
    return groups;
}

}  // namespace

QString ListItem::Text() const {
    if (Ids.isEmpty())
        return Fixed;
    QStringList parts;
    // The qualified name is needed because the member Text hides the free function of the same
    // name here.
    for (int id : Ids)
        parts << DvDCD2::Text(id);
    return parts.join(QLatin1Char('-'));
}

ListCheckDialogBase::ListCheckDialogBase(const QString& formName, const QString& caption, QWidget* parent)
    : CheckSettingDialog(formName, parent) {
    setWindowTitle(caption);
}

// Makes the boxes once; SelectGroup later gives them new items for each group. The boxes count
// must cover the largest group, which is 14 items in core group 5 and in the graph group titled by
// text 57415, because items beyond the last box are not shown. The caller has to put the returned
// panel into a page layout.
QWidget* ListCheckDialogBase::BuildListPanel(const QString& listName, int page, int boxes) {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    auto* listLabel = new QLabel(QStringLiteral("分類を選択(&O)："), panel);
    m_list = new QListWidget(panel);
    m_list->setObjectName(listName);
    m_list->setMinimumWidth(200);
    listLabel->setBuddy(m_list);
    auto* boxLabel = new QLabel(QStringLiteral("設定："), panel);
    // The column keeps the room of all its boxes, shown or not.
    auto* columnHost = new QWidget(panel);
    columnHost->setMinimumSize(440, boxes * 24);
    auto* column = new QVBoxLayout(columnHost);
    column->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < boxes; ++i) {
        auto* box = new SettingCheckBox(QString(), columnHost);
        box->setObjectName(QStringLiteral("chkSetting(%1)").arg(i));
        // A box stays hidden and disabled until SelectGroup gives it an item.
        box->hide();
        box->setEnabled(false);
        column->addWidget(box);
        chkSetting << box;
        RegisterControl(box, page);
        // The lambda keeps the box's position in the column, not a flag index, because the flag
        // behind a box changes with the selected group.
        connect(box, &QCheckBox::stateChanged, this, [this, i] { BoxChanged(i); });
    }
    column->addStretch(1);
    grid->addWidget(listLabel, 0, 0);
    grid->addWidget(m_list, 1, 0);
    grid->addWidget(boxLabel, 0, 1);
    grid->addWidget(columnHost, 1, 1);
    grid->setColumnStretch(1, 1);
    RegisterList(m_list);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // Qt reports row -1 when no row is current, and then there is no group to show.
        if (row >= 0)
            SelectGroup(row);
    });
    return panel;
}

// Keeps pointers to the caller's flag array and defaults, not copies, so both must outlive their
// use here. The boxes still show the former group until SelectGroup runs.
void ListCheckDialogBase::SetGroups(QVector<ListGroup> groups, QVector<qint32>* array,
                                    const QVector<qint32>* defaults) {
    m_groups = std::move(groups);
    m_array = array;
    m_defaults = defaults;
}

// Shows the items of group g with their current flags. Does nothing for a row out of range, such
// as -1 from an empty list, or before SetGroups has supplied an array.
void ListCheckDialogBase::SelectGroup(int g) {
    if (g < 0 || g >= m_groups.size() || !m_array)
        return;
    // A call from code first moves the list's row and lets the signal do the filling. A click
    // arrives with the row already current and passes straight on, as does the redraw after 初期値.
    if (m_list->currentRow() != g) {
        m_list->setCurrentRow(g);  // comes back here through the list's signal
        return;
    }
    // Filling the boxes can raise stateChanged; this flag keeps BoxChanged from writing those
    // changes into the array.
    m_filling = true;
    const ListGroup& group = m_groups[g];
    for (int i = 0; i < chkSetting.size(); ++i) {
        SettingCheckBox* box = chkSetting[i];
        if (i < group.Items.size()) {
            // Box i stands for flag First + i: in title group 1, which starts at 7, box 2 edits
            // flag 9. An item whose default is 1 also gets the required suffix.
            const int index = group.First + i;
            box->ShowSetting(index, group.Items[i].Text() + RequiredSuffix(m_defaults->value(index) == 1),
                             m_array->value(index));
        } else {
            box->HideUnused();
        }
    }
    m_filling = false;
}

// Carries a user's change into the flag array at once, so moving to another group loses nothing.
// The store is untouched until Write.
void ListCheckDialogBase::BoxChanged(int box) {
    if (m_filling || !m_array)
        return;
    // The flag index comes from the box's tag property, since the same box serves a different flag
    // in each group.
    const int index = chkSetting[box]->property("tag").toInt();
    if (index >= 0 && index < m_array->size())
        (*m_array)[index] = chkSetting[box]->Value();
}

// Resizes the array to the defaults and reads one value per flag, under the prefix followed by the
// index, such as BEDCoreInfo0. A flag stays 0 when GetWhole returns false.
void ListCheckDialogBase::ReadFamily(const QString& prefix, QVector<qint32>& array, const QVector<qint32>& defaults) {
    array.fill(0, defaults.size());
    for (int i = 0; i < defaults.size(); ++i) {
        qint32 n = 0;
        if (Store().GetWhole(QString(), prefix + QString::number(i), defaults[i], n))
            array[i] = n;
    }
}

// Writes one key for each flag in the array, shown or not, so the array must have been loaded
// before OK can store it.
void ListCheckDialogBase::WriteFamily(const QString& prefix, const QVector<qint32>& array) {
    for (int i = 0; i < array.size(); ++i)
        Store().Save(QString(), prefix + QString::number(i), array[i]);
}

void ListCheckDialogBase::SaveCheckSetting() { Write(); }

void ListCheckDialogBase::cmdInit_Click() {
    if (MsgBox::Show(ResetQuestion(), MsgBox::vbOKCancel | MsgBox::vbQuestion, windowTitle(), this) != MsgBox::vbOK)
        return;
    // Initialize changes the flags in memory only, so the current group must be selected again to
    // bring the boxes up to date.
    Initialize();
    SelectGroup(m_list->currentRow());
}

// Derived constructors call this after building their pages. The reset button is made first
// because FinishLayout places it.
void ListCheckDialogBase::FinishListDialog(QWidget* top) {
    cmdInit = new QPushButton(QStringLiteral("初期値(&R)"), this);
    cmdInit->setObjectName(QStringLiteral("cmdInit"));
    FinishLayout(top, cmdInit);
    connect(cmdInit, &QPushButton::clicked, this, &ListCheckDialogBase::cmdInit_Click);
    ConnectOkCancel([this] { SaveCheckSetting(); });
}

// Boring exchange data ---------------------------------------------------------------------------

frmCheckBedXML::frmCheckBedXML(QWidget* parent)
    : ListCheckDialogBase(QStringLiteral("frmCheckBedXML"),
                          QStringLiteral("ボーリング交換用データファイルのデータチェック設定"), parent) {
    // The limits 60 and 188 equal the item totals of the two tables in BedGroups, giving each item
    // its own default.
    m_titleDefaults = Defaults(mdlXMLCheckSetting::BedHyoudaiSet(), 60);
    m_coreDefaults = Defaults(mdlXMLCheckSetting::BedCoreSet(), 188);
    AddPage(QStringLiteral("標題情報"));
    AddPage(QStringLiteral("コア情報"));
    // One panel serves both tabs. It starts on page 1, and TabChanged moves it to the page being
    // shown.
    m_panel = BuildListPanel(QStringLiteral("lstBED"), 0);
    chkDate =
        new SettingCheckBox(QStringLiteral("測定年月日等の日付が履行期間内に収まっているかチェックする"), m_panel);
    chkDate->setObjectName(QStringLiteral("chkDate"));
    static_cast<QGridLayout*>(m_panel->layout())->addWidget(chkDate, 2, 0, 1, 2);
    RegisterControl(chkDate, 0);
    auto* hidden = new SettingCheckBox(QStringLiteral("各項目の使用文字、文字数、入力規則をチェックする(&L)"), this);
    hidden->setObjectName(QStringLiteral("chkContents"));
    hidden->setCheckState(Qt::Checked);
    hidden->hide();
    RegisterControl(hidden, 0);
    // The list and the boxes stand with either tab: the panel goes onto the selected page.
    static_cast<QVBoxLayout*>(PageWidget(1)->layout())->insertWidget(0, m_panel, 1);
    FinishListDialog(nullptr);
    connect(tabMain, &TabPages::Change, this, [this] { TabChanged(); });
    m_title.fill(0, 60);
    m_core.fill(0, 188);
}

// Moves the shared panel to the selected page, then rebuilds the list for that page's flags. Edits
// made on the other tab stay in their own array.
void frmCheckBedXML::TabChanged() {
    auto* layout = static_cast<QVBoxLayout*>(PageWidget(tabMain->SelectedPage())->layout());
    layout->insertWidget(0, m_panel, 1);
    // Qt hides a widget when its parent changes, so it has to be shown again after the move.
    m_panel->show();
    FillItemList();
    if (m_list->count() > 0)
        SelectGroup(0);
}

void frmCheckBedXML::FillItemList() {
    // Page 1 edits the title flags and the other page the core flags; groups, array and defaults
    // must switch together because they share one index.
    const bool core = tabMain->SelectedPage() != 1;
    SetGroups(BedGroups(core), core ? &m_core : &m_title, core ? &m_coreDefaults : &m_titleDefaults);
    // With signals blocked, rebuilding the list cannot trigger SelectGroup halfway. The caller
    // selects a group afterwards, which does fire the signal.
    m_list->blockSignals(true);
    m_list->clear();
    for (const ListGroup& g : m_groups)
        m_list->addItem(g.Text);
    m_list->blockSignals(false);
}

void frmCheckBedXML::LoadCheckSetting() {
    SetAction(0);
    // Both arrays are read before a tab is set up, since TabChanged fills the boxes from them.
    ReadFamily(QStringLiteral("BEDHyoudaiInfo"), m_title, m_titleDefaults);
    ReadFamily(QStringLiteral("BEDCoreInfo"), m_core, m_coreDefaults);
    // When page 1 is already selected, TabChanged is called directly; otherwise selecting the page
    // leaves the work to the Change signal.
    if (tabMain->SelectedPage() == 1)
        TabChanged();
    else
        tabMain->SetSelectedPage(1);
    qint32 n = 0;
    if (Store().GetWhole(QString(), QStringLiteral("BEDCheckDate"), 0, n))
        chkDate->ShowStored(n);
    basMoveForm::CenterForm(this, 2, 3);
}

void frmCheckBedXML::Write() {
    WriteFamily(QStringLiteral("BEDHyoudaiInfo"), m_title);
    WriteFamily(QStringLiteral("BEDCoreInfo"), m_core);
    Store().Save(QString(), QStringLiteral("BEDCheckDate"), chkDate->Value());
}

// Resets both tabs, not just the visible one. cmdInit_Click redraws the boxes afterwards, while
// the date box lies outside the groups and is cleared here.
void frmCheckBedXML::Initialize() {
    m_title = m_titleDefaults;
    m_core = m_coreDefaults;
    chkDate->setCheckState(Qt::Unchecked);
}

// Soil-test result list ---------------------------------------------------------------------------

frmCheckStlistXML::frmCheckStlistXML(QWidget* parent)
    : ListCheckDialogBase(QStringLiteral("frmCheckStlistXML"), kSheetCaption, parent) {
    // Each row gives control, caption, stored value name, page, editions and default. Editions is
    // a bit mask: 1 for standard type 1, 2 for type 2 and 3 for both. Page 0 marks a box that is
    // kept but not shown.
    m_fixed = {
        {"chkHyoudai(0)", "調査名を必須記入にする(&A)", "STName", 1, 3, 1},
        {"chkHyoudai(1)", "整理年月日を必須記入にする(&D)", "STDate", 1, 3, 1},
        {"chkHyoudai(2)", "整理年月日が履行期間内に収まっているかチェックする(&C)", "STDateCheck", 1, 3, 0},
        {"chkHyoudai(3)", "整理担当者を必須記入にする(&N)", "STTantouName", 1, 3, 1},
        {"chkHyoudai(4)", "調査業者名を必須記入にする(&T)", "STGyosyaName", 1, 2, 1},
        {"chkHyoudai(5)", "発注機関名称を必須記入にする(&O)", "STOrderName", 1, 2, 1},
        {"chkPoint(0)", "フォルダ名を必須記入にする(&A)", "STFolderName", 2, 1, 1},
        {"chkPoint(1)", "地点名を必須記入にする(&N)", "STPointName", 2, 1, 1},
        {"chkPoint(2)", "経度_度を必須記入にする(&Q)", "STLongitude_Do", 2, 1, 1},
        {"chkPoint(3)", "経度_分を必須記入にする(&Z)", "STLongitude_Fun", 2, 1, 1},
        {"chkPoint(4)", "経度_秒を必須記入にする(&W)", "STLongitude_Byo", 2, 1, 1},
        {"chkPoint(5)", "緯度_度を必須記入にする(&S)", "STLatitude_Do", 2, 1, 1},
        {"chkPoint(6)", "緯度_分を必須記入にする(&X)", "STLatitude_Fun", 2, 1, 1},
        {"chkPoint(7)", "緯度_秒を必須記入にする(&E)", "STLatitude_Byo", 2, 1, 1},
        {"chkPoint(8)", "標高を必須記入にする(&D)", "STAltitude", 2, 1, 1},
        {"chkComment(0)", "コメントを入力する(&C)", "STComment", 4, 3, 0},
        {"chkContents", "各項目の使用文字、文字数、入力規則をチェックする(&L)", "STContensCheck", 0, 3, 1},
    };
    AddPage(QStringLiteral("標題情報"));
    AddPage(QStringLiteral("地点情報"));
    AddPage(QStringLiteral("土質試験結果"));
    AddPage(QStringLiteral("コメント"));
    for (const Fixed& f : m_fixed) {
        SettingCheckBox* box = AddBox(f.Page, QString::fromUtf8(f.Control), QString::fromUtf8(f.Caption));
        if (f.Page == 0) {
            box->setCheckState(Qt::Checked);
            box->hide();
        }
        // Boxes are added in table order, so m_fixedBoxes[i] belongs to m_fixed[i]; the later
        // loops rely on this.
        m_fixedBoxes << box;
    }
    QWidget* panel = BuildListPanel(QStringLiteral("lstST"), 3);
    static_cast<QVBoxLayout*>(PageWidget(3)->layout())->insertWidget(0, panel, 1);
    FinishListDialog(nullptr);
    // Type 1 has 43 flags, of which the first three default to 1. Type 2 has 67, the item total of
    // its groups in FillItemList.
    m_defaults1.fill(0, 43);
    for (int i = 0; i < 3; ++i)
        m_defaults1[i] = 1;
    m_defaults2 = Defaults(mdlXMLCheckSetting::StListSet(), 67);
    tabMain->SetSelectedPage(1);
}

// Fits the pages to the standard type. It hides boxes but does not show them again, so the type
// has to be set before the first load.
void frmCheckStlistXML::ArrangeForStandard() {
    for (int i = 0; i < m_fixed.size(); ++i) {
        // For type 1 the mask is 1, so chkHyoudai(4) with editions 2 gives 0 and is hidden. A type
        // other than 1 or 2 uses mask 3, which matches every row.
        const bool on = (m_fixed[i].Editions & (m_standardType == 1 ? 1 : m_standardType == 2 ? 2 : 3)) != 0;
        if (m_fixed[i].Page == 1 && !on) {
            m_fixedBoxes[i]->hide();
            m_fixedBoxes[i]->setEnabled(false);
        }
    }
    // Every box on page 2 belongs to type 1 only, so for type 2 the whole tab is disabled instead
    // of its boxes.
    if (m_standardType == 2)
        tabMain->SetPageEnabled(2, false);
}

// Type 1 gets 43 groups of one item each, type 2 gets 14 groups with 67 items, and another type
// leaves the list empty.
void frmCheckStlistXML::FillItemList() {
    QVector<ListGroup> groups;
    QStringList entries;
    if (m_standardType == 1) {
        for (int i = 0; i < 43; ++i) {
            const QString whole = Text(57881 + i);
            ListGroup g;
            g.First = i;
            g.Items.append({{57881 + i}, QString()});
            // The list shows the part after the first underscore, while the box keeps the whole
            // text. Without an underscore, indexOf gives -1 and mid(0) returns everything.
            g.Text = whole.mid(whole.indexOf(QLatin1Char('_')) + 1);
            groups << g;
        }
    } else if (m_standardType == 2) {
        const QVector<QVector<ListItem>> items = {
            Run(57061, 57068), Joined(57069, 57081, 57086) + Run(57070, 57074),
            Run(57042, 57042), Run(57091, 57096),
            Run(57101, 57107), Run(57111, 57113),
            Run(57121, 57122), Run(57131, 57137),
            Run(57141, 57142), Run(57151, 57156),
            Run(57161, 57163), Run(57171, 57171) + Joined(57172, 57174, 57177) + Joined(57173, 57178, 57179),
            Run(57181, 57182), Run(57191, 57192),
        };
        int first = 0;
        for (int g = 0; g < items.size(); ++g) {
            ListGroup group;
            // The first two groups have fixed captions; from group 2 on the caption is text 57040
            // + g, so group 2 reads 57042.
            group.Text = g == 0   ? QStringLiteral("位置情報１")
                         : g == 1 ? QStringLiteral("位置情報２")
                                  : Text(57040 + g);
            group.First = first;
            group.Items = items[g];
            first += items[g].size();
            groups << group;
        }
    }
    SetGroups(groups, &m_results, m_standardType == 1 ? &m_defaults1 : &m_defaults2);
    m_list->blockSignals(true);
    m_list->clear();
    for (const ListGroup& g : m_groups)
        m_list->addItem(g.Text);
    m_list->blockSignals(false);
}

void frmCheckStlistXML::LoadCheckSetting() {
    SetAction(0);
    ArrangeForStandard();
    const int edition = m_standardType == 1 ? 1 : m_standardType == 2 ? 2 : 0;
    // For a type other than 1 or 2 nothing is read and m_results keeps its former content.
    if (edition) {
        for (int i = 0; i < m_fixed.size(); ++i) {
            if (!(m_fixed[i].Editions & edition))
                continue;
            qint32 n = 0;
            if (Store().GetWhole(QString(), QString::fromUtf8(m_fixed[i].Value), m_fixed[i].Default, n))
                m_fixedBoxes[i]->ShowStored(n);
        }
        // Both types store under the same STResult keys, but an index means a different item in
        // each, so the defaults must match the type.
        ReadFamily(QStringLiteral("STResult"), m_results, edition == 1 ? m_defaults1 : m_defaults2);
    }
    FillItemList();
    if (m_list->count() > 0)
        SelectGroup(0);
    basMoveForm::CenterForm(this, 2, 3);
}

void frmCheckStlistXML::Write() {
    const int edition = m_standardType == 1 ? 1 : m_standardType == 2 ? 2 : 0;
    // Without a known type nothing was loaded, so OK must leave the stored values alone.
    if (!edition)
        return;
    for (int i = 0; i < m_fixed.size(); ++i)
        if (m_fixed[i].Editions & edition)
            Store().Save(QString(), QString::fromUtf8(m_fixed[i].Value), m_fixedBoxes[i]->Value());
    WriteFamily(QStringLiteral("STResult"), m_results);
}

void frmCheckStlistXML::Initialize() {
    const int edition = m_standardType == 1 ? 1 : m_standardType == 2 ? 2 : 0;
    if (!edition)
        return;
    for (int i = 0; i < m_fixed.size(); ++i)
        if (m_fixed[i].Editions & edition)
            m_fixedBoxes[i]->SetValue(m_fixed[i].Default);
    // The assignment replaces the content of m_results, not the object, so the pointer given to
    // SetGroups stays valid.
    m_results = edition == 1 ? m_defaults1 : m_defaults2;
}

// Title and graph sections ------------------------------------------------------------------------

SectionCheckDialogBase::SectionCheckDialogBase(const QString& formName, const QString& page, const QString& listName,
                                               const QString& prefix, QVector<qint32> defaults,
                                               QVector<ListGroup> groups, bool hasDate, QWidget* parent)
    : ListCheckDialogBase(formName, kSheetCaption, parent), m_prefix(prefix), m_sectionDefaults(std::move(defaults)),
      m_allGroups(std::move(groups)) {
    AddPage(page);
    QWidget* panel = BuildListPanel(listName, 1);
    static_cast<QVBoxLayout*>(PageWidget(1)->layout())->insertWidget(0, panel, 1);
    // The date box exists only for dialogs that ask for it, which is why load, write and reset
    // each test chkDate first.
    if (hasDate) {
        chkDate = new SettingCheckBox(QStringLiteral("試験開始年月日等の日付が履行期間内に収まっているかチェックする"),
                                      panel);
        chkDate->setObjectName(QStringLiteral("chkDate"));
        static_cast<QGridLayout*>(panel->layout())->addWidget(chkDate, 2, 1);
        RegisterControl(chkDate, 1);
    }
    FinishListDialog(nullptr);
    m_flags.fill(0, m_sectionDefaults.size());
}

void SectionCheckDialogBase::FillItemList() {
    SetGroups(m_allGroups, &m_flags, &m_sectionDefaults);
    m_list->blockSignals(true);
    m_list->clear();
    for (const ListGroup& g : m_groups)
        m_list->addItem(g.Text);
    m_list->blockSignals(false);
}

void SectionCheckDialogBase::LoadCheckSetting() {
    SetAction(0);
    ReadFamily(m_prefix, m_flags, m_sectionDefaults);
    // The list must be filled before SelectGroup(0), which returns without effect while there are
    // no groups.
    FillItemList();
    qint32 n = 0;
    if (chkDate && Store().GetWhole(QString(), QStringLiteral("INDCheckDate"), 0, n))
        chkDate->ShowStored(n);
    SelectGroup(0);
    basMoveForm::CenterForm(this, 2, 3);
}

void SectionCheckDialogBase::Write() {
    WriteFamily(m_prefix, m_flags);
    if (chkDate)
        Store().Save(QString(), QStringLiteral("INDCheckDate"), chkDate->Value());
}

void SectionCheckDialogBase::Initialize() {
    m_flags = m_sectionDefaults;
    if (chkDate)
        chkDate->setCheckState(Qt::Unchecked);
}

namespace {

// The second value of each group is its first flag: ten single items take 0 to 9, 位置情報１ takes 10
// to 17 and 位置情報２ takes 18 to 28. That makes 29 flags, matching the count frmCheckINDXML passes to
// Defaults.
QVector<ListGroup> TitleGroups() {
    QVector<ListGroup> groups;
    for (int p = 0; p < 10; ++p)
        groups.append({Text(57311 + p), p, Run(57311 + p, 57311 + p)});
    groups.append({QStringLiteral("位置情報１"), 10, Run(57331, 57338)});
    groups.append({QStringLiteral("位置情報２"), 18, Joined(57339, 57357, 57362) + Run(57340, 57344)});
    return groups;
}

// The item counts add up to 97, the number of defaults frmCheckGRPXML asks for. Order inside a row
// sets the flag index, not the text id: in the fifth group, starting at 12, text 57471 is flag 18
// and text 57469 is flag 24.
QVector<ListGroup> GraphGroups() {
    const QVector<QPair<QString, QVector<ListItem>>> table = {
        {Text(57411), Run(57431, 57434)},
        {Text(57412), Run(57412, 57412)},
        {Text(57413), Run(57441, 57444)},
        {Text(57414), Run(57451, 57453)},
        {Text(57415), Run(57461, 57466) + Run(57471, 57476) + Run(57469, 57470)},
        {QStringLiteral("軸１"),
         Run(57481, 57483) + Joined(57484, 57492, 57494) + Joined(57485, 57495, 57497) + Run(57499, 57502)},
        {QStringLiteral("軸２"), Joined(57486, 57503, 57510) + Run(57511, 57514)},
        {QStringLiteral("軸３"), Run(57515, 57523) + Run(57525, 57528)},
        {Text(57417), Run(57531, 57532) + Run(57534, 57536)},
        {Text(57418), Run(57541, 57541) + Run(57543, 57545)},
        {Text(57419), Run(57551, 57554) + Run(57557, 57561)},
        {Text(57420), Run(57571, 57575) + Run(57577, 57579)},
        {Text(57421), Run(57581, 57583) + Run(57585, 57588)},
    };
    QVector<ListGroup> groups;
    int first = 0;
    for (const auto& entry : table) {
        // The start index is accumulated from the sizes, so inserting an item shifts the stored
        // keys of all items after it.
        groups.append({entry.first, first, entry.second});
        first += entry.second.size();
    }
    return groups;
}

}  // namespace

frmCheckINDXML::frmCheckINDXML(QWidget* parent)
    : SectionCheckDialogBase(QStringLiteral("frmCheckINDXML"), QStringLiteral("標題情報"), QStringLiteral("lstIND"),
                             QStringLiteral("TInd"), Defaults(mdlXMLCheckSetting::IndSet(), 29), TitleGroups(), true,
                             parent) {}

frmCheckGRPXML::frmCheckGRPXML(QWidget* parent)
    : SectionCheckDialogBase(QStringLiteral("frmCheckGRPXML"), QStringLiteral("グラフ"), QStringLiteral("lstGRP"),
                             QStringLiteral("TGrp"), Defaults(mdlXMLCheckSetting::GrpSet(), 97), GraphGroups(), false,
                             parent) {}

}  // namespace DvDCD2
