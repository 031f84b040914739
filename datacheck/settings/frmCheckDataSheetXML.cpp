/*
 * Edits the check settings of one data-sheet kind through a two-level browser. SetDataSheetType
 * comes first: it fills m_settings, m_defaults and m_groups for the kind and selects the first
 * group. From there the selection signals carry control: a group fills the sub-entry list, and a
 * sub-entry fills the box column. The boxes are only a window on m_settings, so a tick is copied
 * there at once and survives a move to another sub-entry. SaveCheckSetting, run on OK, writes the
 * values to the store.
 */
#include "datacheck/settings/frmCheckDataSheetXML.h"

#include "common/StringTable.h"
#include "common/basMoveForm.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/TabPages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace DvDCD2 {

frmCheckDataSheetXML::frmCheckDataSheetXML(QWidget* parent)
    : CheckSettingDialog(QStringLiteral("frmCheckDataSheetXML"), parent) {
    setWindowTitle(QStringLiteral("データシート交換用データ様式のデータチェック設定"));
    AddPage(QStringLiteral("試験情報"));
    AddPage(QStringLiteral("コメント"));

    auto* top = new QWidget(this);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(new QLabel(QStringLiteral("試験名　："), top));
    lblTestName = new QLabel(QStringLiteral("※"), top);
    lblTestName->setObjectName(QStringLiteral("lblTestName"));
    lblTestName->setWordWrap(true);
    topLayout->addWidget(lblTestName, 1);
    RegisterLabel(lblTestName);

    QWidget* page = PageWidget(1);
    auto* grid = new QGridLayout;
    auto* mainLabel = new QLabel(QStringLiteral("分類を選択(&O)："), page);
    lstMain = new QListWidget(page);
    lstMain->setObjectName(QStringLiteral("lstMain"));
    mainLabel->setBuddy(lstMain);
    auto* subLabel = new QLabel(QStringLiteral("細分類を選択(&P)："), page);
    lstSub = new QListWidget(page);
    lstSub->setObjectName(QStringLiteral("lstSub"));
    subLabel->setBuddy(lstSub);
    lstMain->setFixedWidth(220);
    lstSub->setFixedWidth(220);
    // The column keeps the room of all sixteen boxes, shown or not.
    auto* columnHost = new QWidget(page);
    columnHost->setMinimumSize(460, 16 * 24);
    auto* column = new QVBoxLayout(columnHost);
    column->setContentsMargins(0, 0, 0, 0);
    // The same boxes serve each sub-entry in turn. Sixteen is therefore also the limit for a
    // sub-entry in the item table: ShowCheckItems has no place for a seventeenth.
    for (int i = 0; i < 16; ++i) {
        auto* box = new SettingCheckBox(QString(), columnHost);
        box->setObjectName(QStringLiteral("chkSetting(%1)").arg(i));
        box->hide();
        box->setEnabled(false);
        column->addWidget(box);
        chkSetting << box;
        RegisterControl(box, 1);
        connect(box, &QCheckBox::stateChanged, this, [this, i] { BoxChanged(i); });
    }
    column->addStretch(1);
    grid->addWidget(mainLabel, 0, 0);
    grid->addWidget(lstMain, 1, 0);
    grid->addWidget(subLabel, 2, 0);
    grid->addWidget(lstSub, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("設定："), page), 0, 1);
    grid->addWidget(columnHost, 1, 1, 3, 1);
    static_cast<QVBoxLayout*>(page->layout())->insertLayout(0, grid, 1);
    RegisterList(lstMain);
    RegisterList(lstSub);

    chkComment = AddBox(2, QStringLiteral("chkComment(0)"), QStringLiteral("コメントを記入する(&C)"));
    connect(chkComment, &QCheckBox::stateChanged, this, &frmCheckDataSheetXML::CommentChanged);

    cmdInit = new QPushButton(QStringLiteral("初期値(&R)"), this);
    cmdInit->setObjectName(QStringLiteral("cmdInit"));
    FinishLayout(top, cmdInit);
    // Clearing a selection reports row -1, which has nothing to show and is dropped.
    connect(lstMain, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            lstMain_Click();
    });
    connect(lstSub, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ShowCheckItems();
    });
    connect(cmdInit, &QPushButton::clicked, this, &frmCheckDataSheetXML::cmdInit_Click);
    ConnectOkCancel([this] { SaveCheckSetting(); });
    tabMain->SetSelectedPage(1);
    SetAction(0);
    basMoveForm::CenterForm(this, 2, 3);
}

void frmCheckDataSheetXML::SetDataSheetType(qint32 kind) {
    m_dataSheetType = kind;
    LoadDataSheetSetting();
}

void frmCheckDataSheetXML::LoadDataSheetSetting() {
    if (!KindValid())
        return;
    // The texts follow the kinds in order: kind 0 reads 57601 and kind 32 reads 57633.
    lblTestName->setText(StringTable::Text(QStringLiteral("DvDCD2"), 57601 + m_dataSheetType));
    m_itemCount = DataSheetItemTable::ItemCount(m_dataSheetType);
    // With sheet code A1202, for example, item 5 is stored as DataSheet_A1202_5.
    m_valuePrefix = QStringLiteral("DataSheet_") + DataSheetItemTable::SheetCode(m_dataSheetType) + QLatin1Char('_');
    // One entry more than there are items: with 20 items, 0 to 19 are the items and 20 is the
    // comment flag's number.
    m_settings.fill(0, m_itemCount + 1);
    m_defaults.fill(0, m_itemCount + 1);
    const mdlXMLCheckSetting::ValueSet set = mdlXMLCheckSetting::DataSheetSet(m_dataSheetType);
    for (int i = 0; i <= m_itemCount && i < set.size(); ++i)
        m_defaults[i] = set[i].ReadDefault;
    // An entry whose read fails keeps the 0 of the fill above.
    for (int i = 0; i <= m_itemCount; ++i) {
        qint32 n = 0;
        if (Store().GetWhole(QString(), m_valuePrefix + QString::number(i), m_defaults[i], n))
            m_settings[i] = n;
    }
    qint32 comment = 0;
    if (Store().GetWhole(QString(), m_valuePrefix + QString::number(m_itemCount), 0, comment))
        chkComment->ShowStored(comment);
    m_groups = DataSheetItemTable::Groups(m_dataSheetType);
    // Signals are off so that lstMain_Click does not run on a half-filled list. The
    // setCurrentRow(0) below then starts the chain that fills the sub-entry list and the boxes.
    lstMain->blockSignals(true);
    lstMain->clear();
    for (const auto& group : m_groups)
        lstMain->addItem(ShownName(group.Text));
    lstMain->blockSignals(false);
    lstMain->setCurrentRow(0);
}

// The texts are the element names of the data sheets, which spell what a name cannot hold: a prime
// as "_dash", a fraction bar as "_div_". The user reads them as a sheet writes them.
QString frmCheckDataSheetXML::ShownName(QString name) {
    name.replace(QStringLiteral("_dash"), QStringLiteral("′"));
    name.replace(QStringLiteral("_div_"), QStringLiteral("/"));
    return name;
}

void frmCheckDataSheetXML::lstMain_Click() {
    const int g = lstMain->currentRow();
    if (g < 0 || g >= m_groups.size())
        return;
    lstSub->blockSignals(true);
    lstSub->clear();
    for (const auto& sub : m_groups[g].SubEntries)
        lstSub->addItem(ShownName(sub.Text));
    lstSub->blockSignals(false);
    // Going through -1 makes row 0 a change in any case, and only a change emits the signal that
    // leads to ShowCheckItems.
    lstSub->setCurrentRow(-1);
    lstSub->setCurrentRow(0);
}

void frmCheckDataSheetXML::ShowCheckItems() {
    const int g = lstMain->currentRow(), s = lstSub->currentRow();
    if (g < 0 || g >= m_groups.size() || s < 0 || s >= m_groups[g].SubEntries.size())
        return;
    const auto& boxes = m_groups[g].SubEntries[s].Boxes;
    // Filling a box can change its check state, and BoxChanged would then write to m_settings in
    // the middle of the refill.
    m_filling = true;
    for (int j = 0; j < chkSetting.size(); ++j) {
        SettingCheckBox* box = chkSetting[j];
        if (j < boxes.size()) {
            const int setting = boxes[j].Setting;
            // The suffix follows the default, not the present value: an item whose default is 1
            // keeps it when unticked.
            box->ShowSetting(setting, ShownName(boxes[j].Caption) + RequiredSuffix(m_defaults.value(setting) == 1),
                             m_settings.value(setting));
        } else {
            box->HideUnused();
        }
    }
    m_filling = false;
}

void frmCheckDataSheetXML::BoxChanged(int box) {
    if (m_filling)
        return;
    // The index only says where the box stands in the column. The tag says which setting it shows
    // now, so one box may write setting 3 for one sub-entry and setting 40 for the next.
    const int setting = chkSetting[box]->property("tag").toInt();
    if (setting < 0 || setting >= m_settings.size())
        return;
    m_settings[setting] = chkSetting[box]->Value();
    // The graph box of a kind whose last item shares the comment flag's number keeps the comment box
    // in step, so a tick in either is what OK stores.
    if (setting == m_itemCount) {
        // With the guard set, CommentChanged returns at once and does not refill the column while
        // one of its boxes is still reporting its change.
        m_filling = true;
        chkComment->SetValue(m_settings[setting]);
        m_filling = false;
    }
}

void frmCheckDataSheetXML::CommentChanged() {
    // Before the first load the kind is -1 and m_settings is empty, so the write below would fall
    // outside the array.
    if (m_filling || !KindValid() || m_itemCount >= m_settings.size())
        return;
    // Only a kind with a box on the comment flag's number has something to keep in step.
    bool shared = false;
    for (const auto& group : m_groups)
        for (const auto& sub : group.SubEntries)
            for (const auto& box : sub.Boxes)
                shared = shared || box.Setting == m_itemCount;
    if (!shared)
        return;
    m_settings[m_itemCount] = chkComment->Value();
    ShowCheckItems();
}

void frmCheckDataSheetXML::SaveCheckSetting() {
    if (!KindValid())
        return;
    // The comment flag is taken from chkComment and not from the array, because CommentChanged
    // copies it into m_settings only for a kind with a shared box.
    for (int i = 0; i < m_itemCount; ++i)
        Store().Save(QString(), m_valuePrefix + QString::number(i), m_settings[i]);
    Store().Save(QString(), m_valuePrefix + QString::number(m_itemCount), chkComment->Value());
}

void frmCheckDataSheetXML::cmdInit_Click() {
    if (MsgBox::Show(ResetQuestion(), MsgBox::vbOKCancel | MsgBox::vbQuestion, windowTitle(), this) != MsgBox::vbOK)
        return;
    // Only the dialog's copy is reset; the store keeps its values until SaveCheckSetting runs.
    m_settings = m_defaults;
    // The guard keeps CommentChanged from writing over the defaults just copied.
    m_filling = true;
    chkComment->setCheckState(Qt::Unchecked);
    m_filling = false;
    ShowCheckItems();
}

}  // namespace DvDCD2
