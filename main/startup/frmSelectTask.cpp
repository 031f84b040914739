#include "main/startup/frmSelectTask.h"
#include "common/PathRule.h"

#include "common/CSHBF.h"
#include "common/ComponentFactory.h"
#include "platform/dao/Dao.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/base/ErrObject.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StandardIcons.h"
#include "platform/base/MsgBox.h"
#include "common/PointerHourglass.h"
#include "main/services/TwipsUnits.h"
#include "platform/base/VbVal.h"
#include "common/basComboBox.h"
#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/basMoveForm.h"
#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"
#include "taskdb/mdlAppDataFolder.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/mdlRecent.h"
#include "taskdb/TaskFiles.h"
#include "taskdb/TaskRemoval.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <QToolButton>

#include <algorithm>

namespace DvD20 {

namespace {
const QString kNewKey = QStringLiteral("NEW");

// The folder text with trailing separators removed and one "/" added.
QString WithOneSlash(QString path) { return PathRule::RemoveTrailingSeparators(path.trimmed()) + QLatin1Char('/'); }

QString FieldText(const dao::Recordset& rs, const char* name) {
    const QVariant value = rs.Value(QString::fromLatin1(name));
    return value.isNull() ? QString() : value.toString();
}
}  // namespace

frmSelectTask::frmSelectTask(QWidget* parent) : QDialog(parent) {
    PointerHourglass hourglass;
    setWindowTitle(QStringLiteral("業務の選択"));

    const QStringList viewCaptions = {QString(), QStringLiteral("業務一覧"), QStringLiteral("最近の業務"), QString(),
                                      QString()};
    const QStyle::StandardPixmap viewIcons[5] = {QStyle::SP_FileDialogNewFolder, QStyle::SP_DirOpenIcon,
                                                 QStyle::SP_FileDialogDetailedView, QStyle::SP_ArrowDown,
                                                 QStyle::SP_ArrowUp};
    const QStringList viewTips = {QStringLiteral("新規作成"), QStringLiteral("業務一覧"), QStringLiteral("最近の業務"),
                                  QStringLiteral("インポート"), QStringLiteral("エクスポート")};
    for (int i = 0; i < 5; ++i) {
        rbnView[i] = new QToolButton(this);
        rbnView[i]->setCheckable(true);
        rbnView[i]->setAutoRaise(true);
        rbnView[i]->setText(viewCaptions[i]);
        rbnView[i]->setToolTip(viewTips[i]);
        rbnView[i]->setIcon(StandardIcons::Icon(style(), viewIcons[i]));
        rbnView[i]->setIconSize(QSize(24, 24));
        rbnView[i]->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        connect(rbnView[i], &QToolButton::clicked, this, [this, i] { ViewButtonDown(i); });
    }

    lblNew1 = new QLabel(this);
    QFont headingFont = lblNew1->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    lblNew1->setFont(headingFont);
    lblTaskMessage = new QLabel(QStringLiteral("・ 作業を選択してください。"), this);
    for (int i = 0; i < 4; ++i) {
        pnlTask[i] = new QLabel(this);
        pnlTask[i]->setCursor(Qt::PointingHandCursor);
        pnlTask[i]->installEventFilter(this);
    }
    lblHintMessage = new QLabel(this);
    QFont hintFont(QStringLiteral("MS UI Gothic"));
    hintFont.setPointSizeF(9.75);
    lblHintMessage->setFont(hintFont);
    lblHintMessage->setWordWrap(true);
    lblHintMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lblPath = new QLabel(QStringLiteral("業務の場所(&P):"), this);
    cboRecentFolder = new QComboBox(this);
    cboRecentFolder->setEditable(true);
    cboRecentFolder->setInsertPolicy(QComboBox::NoInsert);
    lblPath->setBuddy(cboRecentFolder);
    cboRecentFolder->installEventFilter(this);
    if (cboRecentFolder->lineEdit())
        cboRecentFolder->lineEdit()->installEventFilter(this);
    connect(cboRecentFolder, &QComboBox::activated, this, [this](int index) {
        cboRecentFolder->setEditText(cboRecentFolder->itemText(index));
        FillTaskList();
        lvwList->setFocus();
    });
    scmdFolder = new QPushButton(QStringLiteral("参照(&B)..."), this);
    scmdFolder->setAutoDefault(false);
    connect(scmdFolder, &QPushButton::clicked, this, &frmSelectTask::scmdFolder_Click);

    lvwList = new ListView(this);
    lvwRecent = new ListView(this);
    lblRecentTitle = new QLabel(QStringLiteral("最近利用した業務(&L):"), this);
    lblRecentTitle->setBuddy(lvwRecent);
    for (ListView* list : {lvwList, lvwRecent}) {
        connect(list, &ListView::ItemClick, this, [this](ListItem* item) { ShowSummaryOf(item); });
        connect(list, &QTreeWidget::currentItemChanged, this, [this, list](QTreeWidgetItem* current) {
            if (current && list->isVisible())
                ShowSummaryOf(static_cast<ListItem*>(current));
        });
        connect(list, &ListView::DblClick, this, [this, list] {
            // Open on a double-click when an entry is selected and Open can be pressed.
            if (list->SelectedItem() && scmdOpen->isEnabled() && scmdOpen->isVisible())
                scmdOpen_Click();
        });
    }

    fraInfo = new QGroupBox(QStringLiteral("業務情報"), this);
    const QStringList titles = {QStringLiteral("業務名称 :"), QStringLiteral("業務概要 :"),
                                QStringLiteral("履行期間-着手 :"), QStringLiteral("完了 :")};
    std::array<QLabel**, 4> values = {&lblKojiName, &lblKojiPlace, &lblKojiBDate, &lblKojiEDate};
    for (int i = 0; i < 4; ++i) {
        infoCaptions_[i] = new QLabel(titles[i], fraInfo);
        *values[i] = new QLabel(fraInfo);
        (*values[i])->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // Placed by ArrangeInfo, inside the frame's width.

    scmdOpen = new QPushButton(QStringLiteral("開く(&O)"), this);
    scmdDelete = new QPushButton(QStringLiteral("削除(&D)"), this);
    scmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    scmdOpen->setDefault(true);
    scmdDelete->setAutoDefault(false);
    scmdCancel->setAutoDefault(false);
    connect(scmdOpen, &QPushButton::clicked, this, &frmSelectTask::scmdOpen_Click);
    connect(scmdDelete, &QPushButton::clicked, this, &frmSelectTask::scmdDelete_Click);
    connect(scmdCancel, &QPushButton::clicked, this, &frmSelectTask::scmdCancel_Click);

    imlFolder = new ImageList(this);
    imlFolder->Add(QStringLiteral("zumen"), StandardIcons::Icon(style(), QStyle::SP_DirIcon));

    // Size and placement.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    DialogHelpers::SetInnerSizeTwips(this, 8700 - 90, 5010 - 375);
    DialogHelpers::GrowToInnerSizeTwips(this, 8610, 4635);
    setFixedSize(size());
    basMoveForm::CenterForm(this, 2, 3);

    InitLists();

    // Views: all off, then the one remembered.
    ShowViewControls(0);
    const QVariant stored =
        basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"), QStringLiteral("RecentTask"), 2);
    const QString storedText = stored.toString().trimmed();
    bool isNumber = false;
    const int view = storedText.toInt(&isNumber);
    if (isNumber && view >= 1 && view <= 5)
        ViewButtonDown(view - 1);

    ClearInfo();
    lblHintMessage->clear();
    for (QLabel* link : pnlTask)
        SetLinkLook(link, false);

    FillPlaceBox();
    FillTaskList();
    FillRecentList();
    ArrangeControls();
}

frmSelectTask::~frmSelectTask() {
    // Unloading remembers the view in force.
    for (int i = 0; i < 5; ++i) {
        if (rbnView[i]->isChecked()) {
            basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"), QStringLiteral("RecentTask"),
                                        QString::number(i + 1));
            break;
        }
    }
}

void frmSelectTask::InitLists() {
    const double inner = TwipsUnits::FromPixelsX(width());
    for (ListView* list : {lvwList, lvwRecent}) {
        list->ClearAll();
        list->SetView(ListView::lvwReport);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->SetIcons(imlFolder);
        list->SetSmallIcons(imlFolder);
        list->SetMultiSelect(false);
        list->SetHideSelection(false);
        list->SetFullRowSelect(true);
        list->AddColumn(QStringLiteral("name"), QStringLiteral("業務名称"), static_cast<float>(inner * 2 / 5));
        list->AddColumn(QStringLiteral("file"), QStringLiteral("ファイル名"), static_cast<float>(inner * 3 / 5));
        list->SetHeaderClickable(false);
    }
}

void frmSelectTask::SetSelectMode(int mode) {
    if (mode >= 1 && mode <= 5)
        ViewButtonDown(mode - 1);
}

void frmSelectTask::ViewButtonDown(int index) {
    for (int i = 0; i < 5; ++i)
        rbnView[i]->setChecked(i == index);
    ClearInfo();
    ShowViewControls(index + 1);
    if (index == 1 || index == 2) {
        ListView* list = index == 1 ? lvwList : lvwRecent;
        ShowSummaryOf(list->SelectedItem());
    }
    if (isVisible()) {
        if (index == 1 || index == 2)
            (index == 1 ? lvwList : lvwRecent)->setFocus();
        else
            scmdCancel->setFocus();
    }
    selectMode_ = index + 1;
    ArrangeControls();
}

void frmSelectTask::ShowViewControls(int mode) {
    const bool links = mode == 1 || mode == 4 || mode == 5;
    lblNew1->setVisible(links);
    lblTaskMessage->setVisible(links);
    lblHintMessage->setVisible(links);
    const int linkCount = mode == 4 ? 4 : (links ? 1 : 0);
    for (int i = 0; i < 4; ++i)
        pnlTask[i]->setVisible(i < linkCount);
    if (mode == 1) {
        lblNew1->setText(QStringLiteral("新規作成"));
        pnlTask[0]->setText(QStringLiteral("新しく業務データを作成する"));
    } else if (mode == 4) {
        lblNew1->setText(QStringLiteral("インポート"));
        pnlTask[0]->setText(QStringLiteral("提出データ(INDEX_D.XML)を読み込む"));
        pnlTask[1]->setText(QStringLiteral("写真提出データ(PHOTO.XML)のみ読み込む"));
        pnlTask[2]->setText(QStringLiteral("Imvara データを読み込む"));
        pnlTask[3]->setText(QStringLiteral("地質データ(BORING.XML)を読み込む"));
    } else if (mode == 5) {
        lblNew1->setText(QStringLiteral("エクスポート"));
        pnlTask[0]->setText(QStringLiteral("提出データ(INDEX_D.XML)を作成する"));
    }
    for (QLabel* link : pnlTask)
        link->adjustSize();
    const bool taskList = mode == 2, recent = mode == 3;
    lblPath->setVisible(taskList);
    cboRecentFolder->setVisible(taskList);
    scmdFolder->setVisible(taskList);
    lvwList->setVisible(taskList);
    lblRecentTitle->setVisible(recent);
    lvwRecent->setVisible(recent);
    fraInfo->setVisible(taskList || recent);
    scmdOpen->setVisible(taskList || recent);
    scmdDelete->setVisible(taskList || recent);
    scmdCancel->setVisible(true);
}

void frmSelectTask::ClearInfo() { ShowInfo(TaskSummary()); }

void frmSelectTask::ShowInfo(const TaskSummary& summary) {
    shownName_ = summary.GyomuName;
    shownSummary_ = summary.GyomuGaiyo;
    lblKojiBDate->setText(summary.BeginText);
    lblKojiEDate->setText(summary.EndText);
    ArrangeControls();
}

void frmSelectTask::ShowSummaryOf(ListItem* item) {
    if (!item || item->Key() == kNewKey || item->Tag().isEmpty()) {
        ClearInfo();
        return;
    }
    PointerHourglass hourglass;
    TaskSummary summary;
    if (!ReadTaskSummary(item->Tag() + TaskFiles::DatabaseName(), summary)) {
        ClearInfo();
        return;
    }
    ShowInfo(summary);
}

QString frmSelectTask::DateText(const QString& t) {
    return t.left(4) + QStringLiteral("年") + t.mid(4, 2) + QStringLiteral("月") + t.right(2) + QStringLiteral("日");
}

bool frmSelectTask::ReadTaskSummary(const QString& path, TaskSummary& summary) {
    summary = TaskSummary();
    const QString shortPath = basFileIO::GetShortPath(path);
    if (!basFileExist::FileExists(shortPath))
        return false;
    dao::Workspace workspace = mdlDBAccess::GetWorkspace();
    if (!workspace)
        workspace = dao::DBEngine::DefaultWorkspace();
    Err::Clear();
    dao::Database db = workspace.OpenDatabase(shortPath, false, true,
                                              QStringLiteral("MS Access;DATABASE=") + shortPath + QStringLiteral(";"));
    bool ok = false;
    bool engineError = !db;
    if (db) {
        dao::Recordset info = db.OpenRecordset(QStringLiteral("SELECT * FROM tSYSINFO"));
        if (!info) {
            engineError = true;
        } else if (!info.Eof()) {
            dao::Recordset work = db.OpenRecordset(QStringLiteral("SELECT * FROM tGYOMU"));
            if (!work) {
                engineError = true;
            } else {
                if (!work.Eof()) {
                    summary.GyomuName = FieldText(work, "GyomuName");
                    summary.GyomuNo = FieldText(work, "GyomuNo");
                    summary.GyomuCode = FieldText(work, "GyomuCode");
                    summary.GyomuGaiyo = FieldText(work, "GyomuGaiyo");
                    summary.BeginText = DateText(FieldText(work, "GyomuBegin"));
                    summary.EndText = DateText(FieldText(work, "GyomuEnd"));
                }
                ok = true;
                work.Close();
            }
            info.Close();
        } else {
            info.Close();
        }
        db.Close();
    }
    if (engineError) {
        if (Err::Number() != 0)
            basErrTrap::ShowErrorMessage();
        return false;
    }
    if (ok && summary.GyomuName.isEmpty())
        summary.GyomuName = QStringLiteral("(業務名称なし)");
    return ok;
}

void frmSelectTask::FillPlaceBox() {
    cboRecentFolder->clear();
    for (const QString& folder : mdlRecent::GetRecentFolders()) {
        if (basFileExist::PathExists(folder))
            cboRecentFolder->addItem(folder);
        QCoreApplication::processEvents();
    }
    if (cboRecentFolder->count() > 0) {
        cboRecentFolder->setCurrentIndex(0);
        cboRecentFolder->setEditText(cboRecentFolder->itemText(0));
    } else {
        const QString dataFolder = mdlAppDataFolder::GetDataFolder(true);
        cboRecentFolder->addItem(dataFolder);
        cboRecentFolder->setEditText(dataFolder);
    }
    basComboBox::FitDropDownWidth(cboRecentFolder, this);
}

void frmSelectTask::FillTaskList() {
    setEnabled(false);
    const QString place = WithOneSlash(cboRecentFolder->currentText());
    if (place == listedFolder_) {
        setEnabled(true);
        return;
    }
    lvwList->ClearItems();
    ListItem* newEntry = lvwList->AddItem(kNewKey, QStringLiteral("< 新規作成 >"));
    if (!basFileExist::FolderExists(place)) {
        setEnabled(true);
        MsgBox::Show(QStringLiteral("指定されたパスが見つかりません。"), MsgBox::vbExclamation, windowTitle(), this);
        lvwList->SetSelectedItem(newEntry);
        ClearInfo();
        return;
    }
    const QStringList folders =
        QDir(place).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    int tasks = 0;
    for (const QString& name : folders) {
        const QString database = basFileIO::GetShortPath(TaskFiles::DatabaseIn(place + name));
        TaskSummary summary;
        if (!basFileExist::FileExists(database) || !ReadTaskSummary(database, summary))
            continue;
        // A task an import was cut off in is listed as such (opening it is refused with the offer to
        // delete it), and one an import still writes as that.
        QString caption = summary.GyomuName;
        if (ImportJournal::IsIncomplete(place + name))
            caption += ImportJournal::LiveImport(place + name).isEmpty() ? QStringLiteral("（読み込み中断）")
                                                                         : QStringLiteral("（読み込み中）");
        ListItem* item = lvwList->AddItem(QString(), caption, QStringLiteral("zumen"), QStringLiteral("zumen"));
        if (!item)
            continue;
        item->SetSubItem(1, name);
        item->SetTag(place + name + QLatin1Char('/'));
        item->SetToolTipText(PathRule::RemoveTrailingSeparators(item->Tag()));
        ++tasks;
    }
    ListItem* selected = newEntry;
    if (tasks > 0) {
        selected = lvwList->Item(2);
        const QStringList recent = mdlRecent::GetRecentTasks();
        if (!recent.isEmpty()) {
            const QString newest = WithOneSlash(recent.first());
            for (ListItem* item : lvwList->Items())
                if (item->Tag() == newest) {
                    selected = item;
                    break;
                }
        }
    }
    lvwList->SetSelectedItem(selected);
    lvwList->scrollToItem(selected);
    selected->SetSelected(true);
    ShowSummaryOf(selected);
    listedFolder_ = place;
    cboRecentFolder->setEditText(place);
    cboRecentFolder->setToolTip(place);
    setEnabled(true);
}

// The recent tasks come from several places: two of them with the same name in folders of the same
// name look alike, so those show their whole folder.
void frmSelectTask::ShowWholeFolderOfLookAlikes() {
    const QList<ListItem*> items = lvwRecent->Items();
    auto key = [](const ListItem* item) { return item->Text() + QLatin1Char('\n') + item->SubItem(1); };
    QHash<QString, int> seen;
    for (const ListItem* item : items)
        ++seen[key(item)];
    for (ListItem* item : items)
        if (seen.value(key(item)) > 1)
            item->SetSubItem(1, PathRule::RemoveTrailingSeparators(item->Tag()));
}

void frmSelectTask::FillRecentList() {
    lvwRecent->ClearItems();
    for (const QString& task : mdlRecent::GetRecentTasks()) {
        const QString folder = WithOneSlash(task);
        const QString database = basFileIO::GetShortPath(folder + TaskFiles::DatabaseName());
        TaskSummary summary;
        if (!basFileExist::PathExists(database) || !ReadTaskSummary(database, summary))
            continue;
        ListItem* item =
            lvwRecent->AddItem(QString(), summary.GyomuName, QStringLiteral("zumen"), QStringLiteral("zumen"));
        if (!item)
            continue;
        item->SetSubItem(1, QFileInfo(PathRule::RemoveTrailingSeparators(folder)).fileName());
        item->SetTag(folder);
        item->SetToolTipText(PathRule::RemoveTrailingSeparators(folder));
    }
    ShowWholeFolderOfLookAlikes();
    if (ListItem* first = lvwRecent->Item(1)) {
        lvwRecent->SetSelectedItem(first);
        first->SetSelected(true);
        if (lvwRecent->isVisibleTo(this))
            ShowSummaryOf(first);
    }
}

ListView* frmSelectTask::CurrentList() const {
    if (selectMode_ == 2)
        return lvwList;
    if (selectMode_ == 3)
        return lvwRecent;
    return nullptr;
}

void frmSelectTask::scmdOpen_Click() {
    const QString caption = windowTitle();
    if (selectMode_ == 2 || selectMode_ == 3) {
        ListItem* item = CurrentList()->SelectedItem();
        if (!item) {
            MsgBox::Show(QStringLiteral("業務が選択されていません。"), MsgBox::vbExclamation, caption, this);
            return;
        }
        if (selectMode_ == 2 && item->Key() == kNewKey) {
            selTask_ = 1;
            selPathName_.clear();
        } else {
            selTask_ = 2;
            selPathName_ = item->Tag();
        }
        hide();
        done(QDialog::Accepted);
        return;
    }
    MsgBox::Show(QStringLiteral("作業が選択されていません。"), MsgBox::vbExclamation, caption, this);
}

void frmSelectTask::scmdCancel_Click() {
    selectMode_ = 0;
    selTask_ = 0;
    selPathName_.clear();
    hide();
    done(QDialog::Rejected);
}

void frmSelectTask::reject() {
    selectMode_ = 0;
    selTask_ = 0;
    selPathName_.clear();
    QDialog::reject();
}

void frmSelectTask::closeEvent(QCloseEvent* event) {
    selectMode_ = 0;
    selTask_ = 0;
    selPathName_.clear();
    QDialog::closeEvent(event);
}

void frmSelectTask::pnlTask_Click(int index) {
    int choice = 0;
    if (selectMode_ == 1 && index == 0)
        choice = 1;
    if (selectMode_ == 4)
        choice = 4 + index;
    if (selectMode_ == 5 && index == 0)
        choice = 3;
    if (choice == 0)
        return;
    selTask_ = choice;
    selPathName_.clear();
    hide();
    done(QDialog::Accepted);
}

void frmSelectTask::PlaceEntered() {
    QString text = cboRecentFolder->currentText();
    if (!text.endsWith(QLatin1Char('/')) && !text.endsWith(QLatin1Char('\\')))
        text += QLatin1Char('/');
    if (basFileExist::PathExists(text)) {
        cboRecentFolder->setEditText(text);
        FillTaskList();
        lvwList->setFocus();
        return;
    }
    MsgBox::Show(QStringLiteral("フォルダが見つかりません。"), MsgBox::vbExclamation, windowTitle(), this);
    if (cboRecentFolder->lineEdit())
        cboRecentFolder->lineEdit()->selectAll();
    cboRecentFolder->setFocus();
}

void frmSelectTask::scmdFolder_Click() {
    CSHBF* browse = ComponentFactory::CreateAs<CSHBF>(QString::fromLatin1(CSHBF::kClassId));
    if (!browse) {
        Err::Clear();
        return;
    }
    browse->SetTitle(QStringLiteral("業務ファイルを保存してある場所を指定して下さい。"));
    browse->SetFlags(65);
    browse->SetNewFolderButton(true);
    browse->SetPath(cboRecentFolder->currentText());
    const QString chosen = browse->Show(this);
    delete browse;
    if (chosen.isEmpty() || !basFileExist::PathExists(chosen))
        return;
    cboRecentFolder->setEditText(chosen);
    FillTaskList();
    lvwList->setFocus();
}

void frmSelectTask::scmdDelete_Click() {
    const QString caption = windowTitle();
    ListView* list = CurrentList();
    ListItem* item = list ? list->SelectedItem() : nullptr;
    if (item && item->Key() == kNewKey)
        item = nullptr;
    if (!item) {
        MsgBox::Show(QStringLiteral("業務が選択されていません。"), MsgBox::vbExclamation, caption, this);
        return;
    }
    // The task that is open is refused before the question: no answer could remove it.
    const QString folder = PathRule::RemoveTrailingSeparators(item->Tag());
    const QString openTask = mdlDBAccess::GetTaskFolder();
    if (!openTask.isEmpty() && PathRule::RemoveTrailingSeparators(basFileIO::GetShortPath(folder)).toUpper() ==
                                   PathRule::RemoveTrailingSeparators(basFileIO::GetShortPath(openTask)).toUpper()) {
        MsgBox::Show(QStringLiteral("開いている業務を削除することはできません。"), MsgBox::vbExclamation, caption,
                     this);
        return;
    }
    const QString name = item->Text().isEmpty() ? QStringLiteral("(業務名称なし)") : item->Text();
    const QString question = QStringLiteral("'") + name + QStringLiteral("' を削除してもよろしいですか?\n") +
                             QStringLiteral("(削除された業務データは 'ごみ箱' へ移動されます)");
    if (MsgBox::Show(question, MsgBox::vbYesNo | MsgBox::vbDefaultButton2 | MsgBox::vbQuestion,
                     QStringLiteral("業務の削除"), this) != MsgBox::vbYes)
        return;

    if (!basFileExist::FolderExists(folder)) {
        MsgBox::Show(QStringLiteral("削除するフォルダが見つかりません。"), MsgBox::vbExclamation,
                     mdlAppCommon::GetTitle(), this);
        return;
    }
    // The task's entries go to the trash, the folder with them where nothing else is in it (a task an
    // import was cut off in, its mark and lock, the journal a failed commit left, all alike); what is
    // not the task's stays, named.
    const TaskRemoval::Outcome removal = TaskRemoval::MoveToTrash(folder);
    if (!removal.failure.isEmpty())
        MsgBox::Show(removal.failure, MsgBox::vbExclamation, mdlAppCommon::GetTitle(), this);
    else if (!removal.kept.isEmpty())
        MsgBox::Show(TaskRemoval::KeptMessage(folder, removal.kept), MsgBox::vbInformation, mdlAppCommon::GetTitle(),
                     this);
    if (!removal.removed)
        return;
    listedFolder_.clear();
    FillTaskList();
    FillRecentList();
}

void frmSelectTask::SetLinkLook(QLabel* link, bool hover) {
    QPalette pal = link->palette();
    pal.setColor(QPalette::WindowText, hover ? QColor(204, 51, 102) : QColor(0, 0, 204));
    link->setPalette(pal);
    QFont font = link->font();
    font.setUnderline(hover);
    link->setFont(font);
}

QString frmSelectTask::LinkHint(int index) const {
    const QString title = mdlAppCommon::GetTitle();
    if (selectMode_ == 1 && index == 0)
        return QStringLiteral("新規作成ウィザードを使用して、新しい業務データを作成します。");
    if (selectMode_ == 5 && index == 0)
        return QStringLiteral("提出データ作成ウィザードを使用して、発注者に提出するための XML データを作成します。");
    if (selectMode_ == 4) {
        switch (index) {
        case 0:
            return QStringLiteral("提出データ読み込みウィザードを使用して、他社ソフトウェアで作成された提出データ（INDE"
                                  "X_D.XML）から、") +
                   title +
                   QStringLiteral(" のデータを作成します。INDEX_D.XML ファイル以下の全ての提出データを読み込みます。");
        case 1:
            return QStringLiteral("写真提出データ読み込みウィザードを使用して、他社ソフトウェアで作成された写真提出デー"
                                  "タ（PHOTO.XML）から、") +
                   title + QStringLiteral(" のデータを作成します。写真に関するデータのみの読み込みを行います。");
        case 2:
            return QStringLiteral("Imvaraデータ読み込みウィザードを使用して、") + title +
                   QStringLiteral(" のデータを作成します。");
        case 3:
            return QStringLiteral("地質データ読み込みウィザードを使用して、") + title +
                   QStringLiteral(" のデータを作成します。");
        default: break;
        }
    }
    return QString();
}

bool frmSelectTask::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 4; ++i) {
        if (watched != pnlTask[i])
            continue;
        if (event->type() == QEvent::Enter) {
            SetLinkLook(pnlTask[i], true);
            lblHintMessage->setText(LinkHint(i));
        } else if (event->type() == QEvent::Leave) {
            SetLinkLook(pnlTask[i], false);
            lblHintMessage->clear();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            pnlTask_Click(i);
            return true;
        }
        return false;
    }
    if ((watched == cboRecentFolder || watched == cboRecentFolder->lineEdit()) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            PlaceEntered();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSelectTask::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activatedOnce_)
        return;
    activatedOnce_ = true;
    if (selectMode_ == 2)
        lvwList->setFocus();
    else if (selectMode_ == 3)
        lvwRecent->setFocus();
    else
        scmdCancel->setFocus();
}

void frmSelectTask::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ArrangeControls();
}

void frmSelectTask::ArrangeControls() {
    // One unit is a pixel at 96 dots per inch.
    const double u = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
    auto U = [u](double units) { return static_cast<int>(std::lround(units * u)); };
    for (int i = 0; i < 5; ++i)
        rbnView[i]->setGeometry(U(3), U(8) + i * (U(57) + U(2)), U(92), U(57));
    const int contentLeft = U(96);
    const int contentRight = width() - U(2);
    const int contentBottom = height() - U(2);
    lblNew1->move(contentLeft + U(14), U(16));
    lblNew1->adjustSize();
    lblPath->move(contentLeft + U(14), U(16));
    lblPath->adjustSize();
    const int buttonLeft = contentRight - U(11) - U(80);
    scmdFolder->setGeometry(buttonLeft, U(9), U(80), U(23));
    const int boxLeft = lblPath->x() + lblPath->width() + U(4);
    cboRecentFolder->setGeometry(boxLeft, U(12), std::max(0, buttonLeft - U(6) - boxLeft),
                                 cboRecentFolder->sizeHint().height());
    const int infoWidth = std::max(0, buttonLeft - U(6) - contentLeft - U(11));
    const int infoHeight = ArrangeInfo(infoWidth);
    const int infoTop = contentBottom - U(6) - infoHeight;
    fraInfo->setGeometry(contentLeft + U(11), infoTop, infoWidth, infoHeight);
    for (ListView* list : {lvwList, lvwRecent})
        list->setGeometry(contentLeft + U(11), U(37), std::max(0, contentRight - U(11) - contentLeft - U(11)),
                          std::max(0, infoTop - U(9) - U(37)));
    lblRecentTitle->move(contentLeft + U(14), U(16));
    lblRecentTitle->adjustSize();
    const int openTop = infoTop + U(6);
    scmdOpen->setGeometry(buttonLeft, openTop, U(80), U(23));
    const int cancelTop = openTop + U(23) + U(3);
    const int deleteTop = cancelTop + U(23) + U(3);
    scmdDelete->setGeometry(buttonLeft, deleteTop, U(80), U(23));
    const bool listView = selectMode_ == 2 || selectMode_ == 3;
    scmdCancel->setGeometry(buttonLeft, listView ? cancelTop : deleteTop, U(80), U(23));
    lblTaskMessage->move(contentLeft + U(24), U(35));
    lblTaskMessage->adjustSize();
    int lastLinkTop = lblTaskMessage->y();
    for (int i = 0; i < 4; ++i) {
        pnlTask[i]->move(contentLeft + U(24), lblTaskMessage->y() + U(30) * (i + 1));
        if (pnlTask[i]->isVisibleTo(this))
            lastLinkTop = pnlTask[i]->y();
    }
    lblHintMessage->setGeometry(contentLeft + U(24), lastLinkTop + U(100),
                                std::max(0, contentRight - U(24) - contentLeft - U(24)), U(60));
}

void frmSelectTask::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The double etched line around the content area.
    QPainter painter(this);
    const double u = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
    const QRect area(static_cast<int>(96 * u), 0, width() - static_cast<int>(98 * u) - 1,
                     height() - static_cast<int>(2 * u) - 1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(area);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(area.adjusted(1, 1, 1, 1));
}

}  // namespace DvD20

namespace DvD20 {

namespace {

// The lines text takes at width in font, broken between words or, where a word is too long, anywhere;
// past maxLines the last line kept ends in "…".
QStringList InfoLines(const QString& text, const QFont& font, int width, int maxLines, bool& shortened) {
    QStringList lines;
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& paragraph : plain.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    shortened = lines.size() > maxLines;
    if (shortened) {
        const QString rest = lines.mid(maxLines - 1).join(QString());
        lines = lines.mid(0, maxLines - 1);
        lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
    }
    return lines;
}

}  // namespace

int frmSelectTask::ArrangeInfo(int frameWidth) {
    const double u = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
    auto U = [u](double units) { return static_cast<int>(std::lround(units * u)); };
    // The captions take what their text needs in the font on screen, the dates what a date needs; the
    // end date follows the start date on its line. Name and outline wrap inside the frame, two lines
    // each at most; a longer text ends in "…" and shows whole as the field's tool tip. The frame is as
    // high as two lines of each need.
    int titleWidth = U(90);
    for (int i = 0; i < 3; ++i)
        titleWidth = std::max(titleWidth, infoCaptions_[i]->sizeHint().width());
    const int lineHeight = std::max(U(17), infoCaptions_[0]->sizeHint().height());
    const int dateWidth = std::max(U(100), fontMetrics().horizontalAdvance(QStringLiteral("0000年00月00日")) + U(8));
    const int valueLeft = U(8) + titleWidth + U(2);
    const int valueWidth = std::max(U(20), frameWidth - valueLeft - U(8));
    constexpr int kMaxInfoLines = 2;
    int top = U(20);
    int frameRoom = top;
    const std::array<std::pair<QLabel*, QString>, 2> texts = {std::pair{lblKojiName, shownName_},
                                                              std::pair{lblKojiPlace, shownSummary_}};
    for (int i = 0; i < 2; ++i) {
        QLabel* value = texts[i].first;
        bool shortened = false;
        const QStringList lines = InfoLines(texts[i].second, value->font(), valueWidth, kMaxInfoLines, shortened);
        value->setText(lines.join(QLatin1Char('\n')));
        value->setToolTip(shortened ? texts[i].second : QString());
        // Measured as drawn: a Japanese line takes the height of the font that supplies its glyphs.
        auto drawnHeight = [value](const QString& shown) {
            return value->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, shown).height();
        };
        const int height = std::max(lineHeight, drawnHeight(lines.join(QLatin1Char('\n'))) + U(2));
        infoCaptions_[i]->setGeometry(U(8), top, titleWidth, lineHeight);
        value->setGeometry(valueLeft, top, valueWidth, height);
        top += height + U(2);
        // The frame keeps the height of the longest texts, so that the list above does not jump.
        QStringList longest;
        for (int line = 0; line < kMaxInfoLines; ++line)
            longest << QStringLiteral("業Ag");
        frameRoom += std::max(lineHeight, drawnHeight(longest.join(QLatin1Char('\n'))) + U(2)) + U(2);
    }
    infoCaptions_[2]->setGeometry(U(8), top, titleWidth, lineHeight);
    lblKojiBDate->setGeometry(valueLeft, top, dateWidth, lineHeight);
    const int endLeft = valueLeft + dateWidth + U(8);
    const int endCaptionWidth = infoCaptions_[3]->sizeHint().width();
    infoCaptions_[3]->setGeometry(endLeft, top, endCaptionWidth, lineHeight);
    lblKojiEDate->setGeometry(endLeft + endCaptionWidth + U(2), top, dateWidth, lineHeight);
    return std::max(U(83), frameRoom + lineHeight + U(8));
}

}  // namespace DvD20
