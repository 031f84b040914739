// The main window's tools: menus, bars and pane buttons by tool key, the deferred dispatch of their
// commands, the edit shortcuts and the switch of the commands that need an open task.
#include "main/mainwindow/frmMain.h"

#include "platform/ui/CommandBars.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/StandardIcons.h"
#include "common/basDeviceBits.h"
#include "common/basShell.h"
#include "main/services/mdlHelpDv2.h"
#include "main/mainwindow/ToolKeys.h"

#include <QAction>
#include <QHash>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace DvD20 {

namespace {
// Switches the window's updating off while tools are rewritten and gives the earlier setting back.
class ToolUpdatesOff {
public:
    // The kept value is the window's own updatesEnabled, not a state asked from the bars. If the
    // window's updating was off when the guard was made, the bars therefore stay undrawn after it
    // goes.
    explicit ToolUpdatesOff(frmMain* form) : form_(form), wasOn_(form->updatesEnabled()) {
        form_->atbMain->SetRedraw(false);
    }
    // Runs on every way out of the scope, so the functions that use the guard need no closing call
    // of their own.
    ~ToolUpdatesOff() { form_->atbMain->SetRedraw(wasOn_); }
    // A copy would run the destructor a second time and could switch drawing on again while the
    // tools are still being rewritten.
    ToolUpdatesOff(const ToolUpdatesOff&) = delete;
    ToolUpdatesOff& operator=(const ToolUpdatesOff&) = delete;

private:
    // Borrowed, not owned. The form and its atbMain must outlive the guard, which holds when the
    // guard is a local of a frmMain method.
    frmMain* form_;
    bool wasOn_;
};

// A pane button's Enabled and Visible as its own properties, apart from its containers.
bool ButtonUsable(const QToolButton* button) {
    // isEnabledTo and isVisibleTo stop at the parent, so a button that is itself shown and enabled
    // counts as usable even while the pane around it is hidden or disabled. Plain isEnabled and
    // isVisible would report the pane's state instead.
    QWidget* parent = button->parentWidget();
    return parent ? button->isEnabledTo(parent) && button->isVisibleTo(parent)
                  : button->isEnabled() && !button->isHidden();
}

// Copies a pane button's state to the menu tool that stands for the same command. It is called as
// the menu opens, so the state is as fresh as the button's. A key without a tool is passed over.
void FollowButton(CommandBars* bars, const char* key, const QToolButton* button) {
    if (CommandTool* tool = bars->Tool(QString::fromLatin1(key)))
        tool->SetEnabled(ButtonUsable(button));
}

using Command = void (*)(frmMain*);

// The pictures of the grid buttons rbnFile(7) to rbnFile(12).
const char* const kGridPictures[] = {"ROW_ADD", "ROW_INSERT", "ROW_DELETE", "COL_ADD", "COL_INSERT", "COL_DELETE"};

// What each tool key runs. Keys whose commands are not part of the program yet run nothing.
const QHash<QString, Command>& CommandTable() {
    // Built once, on the first call, and shared afterwards. The lambdas capture nothing, which
    // lets them be stored as plain function pointers, and a key that is not here looks up as a
    // null pointer. The EDITROW, EDITCOL and DATA_SELCODE entries click the pane button rather
    // than call a method, so menu and button share one path, and a disabled button ignores the
    // click.
    static const QHash<QString, Command> table = {
        {QStringLiteral("FILE_NEW"), [](frmMain* f) { f->CreateNewTask(); }},
        {QStringLiteral("FILE_OPEN"), [](frmMain* f) { f->ShowStartDialog(); }},
        {QStringLiteral("FILE_CLOSE"), [](frmMain* f) { f->CloseCurrentTask(); }},
        {QStringLiteral("DATA_STANDARD"), [](frmMain* f) { f->SelectAppliedStandards(); }},
        {QStringLiteral("FILE_XMLEXPORT"), [](frmMain* f) { f->RunXmlExport(); }},
        {QStringLiteral("FILE_XMLIMPORT"), [](frmMain* f) { f->RunXmlImport(); }},
        {QStringLiteral("FILE_PHOTOIMPORT"), [](frmMain* f) { f->RunPhotoXmlImport(); }},
        {QStringLiteral("FILE_IVIMPORT"), [](frmMain* f) { f->RunIVDataImport(); }},
        {QStringLiteral("FILE_BORINGIMPORT"), [](frmMain* f) { f->RunBoringImport(); }},
        {QStringLiteral("FILE_QUIT"), [](frmMain* f) { f->QuitApplication(); }},
        {QStringLiteral("SHOW_KOJIINFO"), [](frmMain* f) { f->ShowManagementInfo(0); }},
        {QStringLiteral("SHELL_EXPLORER"), [](frmMain*) { basShell::OpenExplorer(nullptr, false); }},
        {QStringLiteral("HELP_CONTENTS"), [](frmMain* f) { mdlHelpDv2::ShowHelpContents(f); }},
        {QStringLiteral("HELP_VERSION"), [](frmMain* f) { f->ShowVersionInfo(); }},
        {QStringLiteral("DATA_SEARCH"), [](frmMain* f) { f->ShowSearchDialog(); }},
        {QStringLiteral("DATA_SEARCHNEXT"), [](frmMain* f) { f->FindNextHit(); }},
        {QStringLiteral("DATA_LINKSEARCH"), [](frmMain* f) { f->SearchLinkLostFiles(); }},
        {QStringLiteral("TOOL_COMPACT"), [](frmMain* f) { f->CompactDatabaseFile(); }},
        {QStringLiteral("TOOL_OPTION"), [](frmMain* f) { f->ShowOptions(QString()); }},
        {QStringLiteral("TOOL_SOFTINFO"), [](frmMain* f) { f->ShowAppLinks(); }},
        {QStringLiteral("TOOL_STATEMENT"), [](frmMain* f) { f->CreateDeliveryNote(); }},
        {QStringLiteral("TOOL_EXPFILELIST"), [](frmMain* f) { f->ExportFileList(); }},
        // Tree, lists, reordering, grid cells and the grid buttons.
        {QStringLiteral("VIEW_EXPAND"), [](frmMain* f) { f->ExpandTree(3); }},
        {QStringLiteral("VIEW_COLLAPSE"), [](frmMain* f) { f->CollapseTree(1); }},
        {QStringLiteral("MOVE_UP"), [](frmMain* f) { f->MoveDocumentUp(); }},
        {QStringLiteral("MOVE_DOWN"), [](frmMain* f) { f->MoveDocumentDown(); }},
        {QStringLiteral("COMMIT_SORT_ORDER"), [](frmMain* f) { f->CommitSortOrder(false); }},
        {QStringLiteral("EDIT_CUT"), [](frmMain* f) { f->CutCells(); }},
        {QStringLiteral("EDIT_COPY"), [](frmMain* f) { f->CopyCells(); }},
        {QStringLiteral("EDIT_PASTE"), [](frmMain* f) { f->PasteCells(); }},
        {QStringLiteral("EDIT_DELETE"), [](frmMain* f) { f->DeleteSelection(); }},
        {QStringLiteral("EDIT_SELALL"), [](frmMain* f) { f->SelectAll(); }},
        {QStringLiteral("EDITROW_ADD"), [](frmMain* f) { f->rbnFile[7]->click(); }},
        {QStringLiteral("EDITROW_INSERT"), [](frmMain* f) { f->rbnFile[8]->click(); }},
        {QStringLiteral("EDITROW_DELETE"), [](frmMain* f) { f->rbnFile[9]->click(); }},
        {QStringLiteral("EDITCOL_ADD"), [](frmMain* f) { f->rbnFile[10]->click(); }},
        {QStringLiteral("EDITCOL_INSERT"), [](frmMain* f) { f->rbnFile[11]->click(); }},
        {QStringLiteral("EDITCOL_DELETE"), [](frmMain* f) { f->rbnFile[12]->click(); }},
        {QStringLiteral("EDITCOL_RENAME"), [](frmMain* f) { f->rbnFile[14]->click(); }},
        {QStringLiteral("DATA_SELCODE"), [](frmMain* f) { f->rbnFile[13]->click(); }},
    };
    return table;
}

// Pictures of the tools; which picture stands for a command is this program's own choice.
void FillMenuPictures(ImageList* list, QStyle* style,
                      const std::vector<std::pair<const char*, QStyle::StandardPixmap>>& items) {
    // The list key is the tool key itself. InitToolPictures depends on this when it matches
    // pictures to tools.
    for (const auto& [key, pixmap] : items)
        list->Add(QString::fromLatin1(key), StandardIcons::Icon(style, pixmap));
    // This entry carries a null icon, so a button it were applied to would keep its look, because
    // setButton ignores null icons.
    list->Add(QStringLiteral("lt"), QIcon());
}
}  // namespace

// Needs the pane buttons, atbMain and tmrTools to exist already, since it connects their signals.
// It also fills the three picture lists that InitToolPictures reads, so it has to run before that
// method.
void frmMain::InitCommandBars() {
    for (const ToolKeys::ToolSpec& entry : ToolKeys::CommandTools()) {
        // The check-list tool stays pressed while the report window is shown.
        CommandTool* tool = atbMain->AddTool(entry.Key, entry.Caption,
                                             entry.Key == QLatin1String("TOOL_CHKLIST") ? CommandTool::CheckButton
                                                                                        : CommandTool::Button);
        tool->SetShortcut(entry.Shortcut);
        // An empty ButtonText or ToolTip in the table means that the tool keeps what AddTool gave
        // it.
        if (!entry.ButtonText.isEmpty())
            tool->SetButtonText(entry.ButtonText);
        if (!entry.ToolTip.isEmpty())
            tool->SetToolTip(entry.ToolTip);
    }
    // All menus are made before any of them gets its items, so an item may name a menu that stands
    // later in the table. The menu bar and the tool bars follow for the same reason: they refer to
    // tools by key.
    for (const ToolKeys::MenuSpec& menu : ToolKeys::Menus())
        atbMain->AddTool(menu.Key, menu.Caption, CommandTool::Menu);
    for (const ToolKeys::MenuSpec& menu : ToolKeys::Menus())
        atbMain->SetMenuItems(menu.Key, menu.Items);
    atbMain->AddMenuBarItems(ToolKeys::MenuBarItems());
    for (const ToolKeys::BarSpec& bar : ToolKeys::Bars())
        atbMain->AddBar(bar.Name, bar.Items);

    QStyle* st = style();
    // The list for colour depths of 9 bits and more. Its pictures reach the tools first, and the
    // pane buttons then take them from the tools.
    ilstMenu = new ImageList(this);
    FillMenuPictures(ilstMenu, st,
                     {{"FILE_NEW", QStyle::SP_FileIcon},
                      {"FILE_OPEN", QStyle::SP_DirOpenIcon},
                      {"FILE_XMLEXPORT", QStyle::SP_DialogSaveButton},
                      {"FILE_XMLIMPORT", QStyle::SP_DialogOpenButton},
                      {"DATA_DOCADD", QStyle::SP_FileDialogNewFolder},
                      {"DATA_FILEADD", QStyle::SP_FileLinkIcon},
                      {"DATA_TEMPLATE", QStyle::SP_FileDialogContentsView},
                      {"EDIT_DELETE", QStyle::SP_TrashIcon},
                      {"MOVE_UP", QStyle::SP_ArrowUp},
                      {"MOVE_DOWN", QStyle::SP_ArrowDown},
                      {"MOVE_LEFT", QStyle::SP_ArrowLeft},
                      {"MOVE_RIGHT", QStyle::SP_ArrowRight},
                      {"COMMIT_SORT_ORDER", QStyle::SP_DialogApplyButton},
                      {"DATA_FILEINFO", QStyle::SP_FileDialogInfoView},
                      {"SHELL_PROPERTIES", QStyle::SP_FileDialogDetailedView},
                      {"VIEW_EXPAND", QStyle::SP_ToolBarVerticalExtensionButton},
                      {"VIEW_COLLAPSE", QStyle::SP_TitleBarShadeButton},
                      {"SHELL_EXPLORER", QStyle::SP_DirIcon},
                      {"TOOL_DATACHK", QStyle::SP_DialogYesButton},
                      {"TOOL_CHKLIST", QStyle::SP_MessageBoxWarning},
                      {"TOOL_PHOTO", QStyle::SP_DesktopIcon},
                      {"SHOW_KOJIINFO", QStyle::SP_MessageBoxInformation},
                      {"TOOL_STATEMENT", QStyle::SP_FileDialogListView},
                      {"TOOL_DISKCHK", QStyle::SP_DriveCDIcon},
                      {"TOOL_LABELPRINT", QStyle::SP_DriveCDIcon},
                      {"HELP_CONTENTS", QStyle::SP_DialogHelpButton},
                      {"HELP_DEMO", QStyle::SP_MediaPlay},
                      {"WEB_KIRROW", QStyle::SP_DriveNetIcon}});
    // The list for colour depths below 9 bits. The pane buttons read it directly, so it also holds
    // the ROW_ and COL_ pictures of the grid buttons, which are not tool keys.
    ilstMenu16 = new ImageList(this);
    FillMenuPictures(ilstMenu16, st,
                     {{"MOVE_UP", QStyle::SP_ArrowUp},
                      {"MOVE_DOWN", QStyle::SP_ArrowDown},
                      {"MOVE_LEFT", QStyle::SP_ArrowLeft},
                      {"MOVE_RIGHT", QStyle::SP_ArrowRight},
                      {"VIEW_EXPAND", QStyle::SP_ToolBarVerticalExtensionButton},
                      {"VIEW_COLLAPSE", QStyle::SP_TitleBarShadeButton},
                      {"DATA_DOCADD", QStyle::SP_FileDialogNewFolder},
                      {"DATA_FILEADD", QStyle::SP_FileLinkIcon},
                      {"DATA_TEMPLATE", QStyle::SP_FileDialogContentsView},
                      {"EDIT_DELETE", QStyle::SP_TrashIcon},
                      {"COMMIT_SORT_ORDER", QStyle::SP_DialogApplyButton},
                      {"DATA_FILEINFO", QStyle::SP_FileDialogInfoView},
                      {"ROW_ADD", QStyle::SP_FileDialogEnd},
                      {"ROW_INSERT", QStyle::SP_FileDialogStart},
                      {"ROW_DELETE", QStyle::SP_DialogDiscardButton},
                      {"COL_ADD", QStyle::SP_MediaSeekForward},
                      {"COL_INSERT", QStyle::SP_MediaSeekBackward},
                      {"COL_DELETE", QStyle::SP_DialogCloseButton},
                      {"WEB_KIRROW", QStyle::SP_DriveNetIcon}});
    // Holds only the grid button pictures, and is used together with ilstMenu at the higher colour
    // depths.
    ilstMenu256 = new ImageList(this);
    FillMenuPictures(ilstMenu256, st,
                     {{"ROW_ADD", QStyle::SP_FileDialogEnd},
                      {"ROW_INSERT", QStyle::SP_FileDialogStart},
                      {"ROW_DELETE", QStyle::SP_DialogDiscardButton},
                      {"COL_ADD", QStyle::SP_MediaSeekForward},
                      {"COL_INSERT", QStyle::SP_MediaSeekBackward},
                      {"COL_DELETE", QStyle::SP_DialogCloseButton}});

    // The pane buttons start their commands through the tool click; the grid buttons (7 to 14) act
    // on the geology data grid at once.
    for (int i = 0; i < 2; ++i) {
        // The key is looked up once and captured by value, because the local is gone by the time
        // the button is clicked.
        const QString key = ToolKeys::FolderButtonTool(i);
        connect(rbnFolder[i], &QToolButton::clicked, this, [this, key] { PaneButton_Click(key); });
    }
    for (int i = 0; i < 20; ++i) {
        // All 20 buttons are connected, also those that act on the grid directly. PaneButton_Click
        // sorts them out: an empty key only commits the cell.
        const QString key = ToolKeys::FileButtonTool(i);
        connect(rbnFile[i], &QToolButton::clicked, this, [this, key] { PaneButton_Click(key); });
    }

    connect(atbMain, &CommandBars::ToolClick, this, &frmMain::HandleToolClick);
    connect(tmrTools, &QTimer::timeout, this, &frmMain::tmrTools_Timer);
    // Comes last because it looks the tools up by key and they have to exist by then.
    SetEditShortcuts(true);
}

// Gives the tools and pane buttons their pictures by colour depth, then their tool tips. It can be
// run again, since a picture already registered with the bars is reused.
void frmMain::InitToolPictures() {
    auto pictureOf = [this](ImageList* list, const QString& key, const QString& listName) -> QString {
        // The list name is part of the picture key, so MOVE_UP from ilstMenu ("ilstMenu/MOVE_UP")
        // and from ilstMenu16 ("ilstMenu16/MOVE_UP") stay two pictures.
        const QString pictureKey = listName + QLatin1Char('/') + key;
        if (!atbMain->HasPicture(pictureKey))
            atbMain->AddPicture(pictureKey, list->Icon(key));
        return pictureKey;
    };
    auto setButton = [](QToolButton* button, const QIcon& icon) {
        // Without a picture the button keeps the arrow or icon it already has.
        if (icon.isNull())
            return;
        // A tool button with an arrow type draws the arrow in place of its icon, so the arrow has
        // to go first.
        button->setArrowType(Qt::NoArrow);
        button->setIcon(icon);
    };
    const QString kirrow = QStringLiteral("WEB_KIRROW");
    // A depth of 24 or 32 takes this branch. A depth of 8 takes the other one.
    if (basDeviceBits::GetColorDepth() >= 9) {
        // The list counts from 1, hence the loop up to and including Count().
        for (int i = 1; i <= ilstMenu->Count(); ++i) {
            const QString key = ilstMenu->Key(i);
            // Pictures whose key is no tool are skipped, so the list may hold more entries than
            // there are tools.
            if (key.isEmpty() || !atbMain->Exists(key))
                continue;
            atbMain->SetToolPicture(key, pictureOf(ilstMenu, key, QStringLiteral("ilstMenu")));
        }
        // WEB_SUPPORT and WEB_DOWNLOAD have no entry of their own in the list and share the
        // WEB_KIRROW picture.
        const QString kirrowPicture = pictureOf(ilstMenu, kirrow, QStringLiteral("ilstMenu"));
        for (const char* web : {"WEB_SUPPORT", "WEB_DOWNLOAD"})
            atbMain->SetToolPicture(QString::fromLatin1(web), kirrowPicture);
        // The icons are read back from the tools' actions, so this must follow the SetToolPicture
        // calls above.
        for (int i = 0; i < 2; ++i)
            if (CommandTool* tool = atbMain->Tool(ToolKeys::FolderButtonTool(i)))
                setButton(rbnFolder[i], tool->Action()->icon());
        for (int i = 0; i < 20; ++i)
            if (CommandTool* tool = atbMain->Tool(ToolKeys::FileButtonTool(i)))
                setButton(rbnFile[i], tool->Action()->icon());
        // Runs after the loop over all file buttons, so these pictures win over any tool icon.
        // Button 7 takes kGridPictures[0], ROW_ADD, and button 12 takes kGridPictures[5],
        // COL_DELETE.
        for (int i = 7; i <= 12; ++i)
            setButton(rbnFile[i], ilstMenu256->Icon(QString::fromLatin1(kGridPictures[i - 7])));
    } else {
        // No loop over the list here: in this branch only the three web tools get a picture, and
        // the pane buttons take theirs straight from ilstMenu16.
        const QString kirrowPicture = pictureOf(ilstMenu16, kirrow, QStringLiteral("ilstMenu16"));
        for (const char* web : {"WEB_KIRROW", "WEB_SUPPORT", "WEB_DOWNLOAD"})
            atbMain->SetToolPicture(QString::fromLatin1(web), kirrowPicture);
        for (int i = 0; i < 2; ++i)
            setButton(rbnFolder[i], ilstMenu16->Icon(ToolKeys::FolderButtonTool(i)));
        for (int i = 0; i < 20; ++i) {
            if (i == 13 || i == 14 || i == 16)
                continue;  // no picture of theirs in this list
            // Button 9 gives kGridPictures[2], ROW_DELETE, while a button outside 7 to 12 uses its
            // own tool key.
            const QString key =
                i >= 7 && i <= 12 ? QString::fromLatin1(kGridPictures[i - 7]) : ToolKeys::FileButtonTool(i);
            setButton(rbnFile[i], ilstMenu16->Icon(key));
        }
    }

    // Tool tips: the tool-backed buttons show their tool's, the grid buttons their own.
    for (int i = 0; i < 2; ++i)
        if (CommandTool* tool = atbMain->Tool(ToolKeys::FolderButtonTool(i)))
            rbnFolder[i]->setToolTip(tool->ToolTip());
    for (int i = 0; i < 20; ++i)
        if (CommandTool* tool = atbMain->Tool(ToolKeys::FileButtonTool(i)))
            rbnFile[i]->setToolTip(tool->ToolTip());
    // One text for each of the buttons 7 to 14, in button order. A text added or moved here must
    // match the loop below, which subtracts 7 from the button number.
    const char* const gridTips[] = {"行を追加します",
                                    "行を挿入します",
                                    "選択行を削除します",
                                    "列を追加します",
                                    "列を挿入します",
                                    "選択列を削除します",
                                    "コード選択ダイアログを表示します",
                                    "列名編集ダイアログを表示します"};
    // Set after the tool-backed tips, so these texts stand for the grid buttons even where a tool
    // of the same button has a tip.
    for (int i = 7; i <= 14; ++i)
        rbnFile[i]->setToolTip(QString::fromUtf8(gridTips[i - 7]));
}

bool frmMain::GeologyGridActive() const {
    // focusWidget() gives the window's remembered focus child, also while another window is
    // active. During a cell edit the focus sits in an editor inside the grid, which is why
    // descendants count too.
    QWidget* active = focusWidget();
    return active && (active == vfaBRGDataDetailView || vfaBRGDataDetailView->isAncestorOf(active));
}

// Receives both menu openings and real clicks from the bars. Openings are dealt with at once and
// return. Whatever key is left over counts as a command and is put off to tmrTools_Timer.
void frmMain::HandleToolClick(const QString& tool) {
    // These menus need no preparation, but they must return here: falling through would store the
    // menu's key as the pending command and displace one that is still waiting.
    if (tool == QLatin1String("MENU_FILE") || tool == QLatin1String("MENU_TOOL") ||
        tool == QLatin1String("MENU_HELP") || tool == QLatin1String("MENU_DATA") || tool == QLatin1String("MENU_MOVE"))
        return;
    if (tool == QLatin1String("MENU_VIEW")) {
        // A context menu may have taken the shortcuts away, so they are put back before this menu
        // shows its items.
        SetEditShortcuts(true);
        return;
    }
    if (tool == QLatin1String("MENU_EDIT")) {
        SetEditShortcuts(true);
        FollowButton(atbMain, "DATA_SELCODE", rbnFile[13]);
        return;
    }
    // The row and column tools have no state logic of their own here. If rbnFile[9] is disabled,
    // for example, EDITROW_DELETE is greyed as the menu opens.
    if (tool == QLatin1String("MENU_ROW")) {
        FollowButton(atbMain, "EDITROW_ADD", rbnFile[7]);
        FollowButton(atbMain, "EDITROW_INSERT", rbnFile[8]);
        FollowButton(atbMain, "EDITROW_DELETE", rbnFile[9]);
        return;
    }
    if (tool == QLatin1String("MENU_COL")) {
        FollowButton(atbMain, "EDITCOL_ADD", rbnFile[10]);
        FollowButton(atbMain, "EDITCOL_INSERT", rbnFile[11]);
        FollowButton(atbMain, "EDITCOL_DELETE", rbnFile[12]);
        FollowButton(atbMain, "EDITCOL_RENAME", rbnFile[14]);
        return;
    }
    if (tool == QLatin1String("POPUP_TREE") || tool == QLatin1String("POPUP_LIST") ||
        tool == QLatin1String("POPUP_GRID") || tool == QLatin1String("POPUP_FILE")) {
        // The edit shortcuts stay off until SetEditShortcuts(true) runs again, as it does when
        // MENU_EDIT or MENU_VIEW opens.
        SetEditShortcuts(false);
        return;
    }
    // Never inside the click: the command runs on the next turn of the event loop, and a later click
    // before then replaces it.
    PendingToolKey = tool;
    tmrTools->start();
}

void frmMain::tmrTools_Timer() {
    // The open cell is committed before the command starts, so that a command such as closing the
    // task or exporting works with the value just typed.
    if (GeologyGridActive())
        CommitDataGridCell();
    // The key is copied and cleared and the timer stopped before the command runs. A command may
    // open a dialog with its own event loop, and a timer still running would tick in there and
    // start the command again. A tool clicked meanwhile also keeps its new key, since nothing is
    // cleared afterwards.
    const QString key = PendingToolKey;
    PendingToolKey.clear();
    tmrTools->stop();
    if (key.isEmpty())
        return;
    // A key missing from the table gives a null pointer and goes on to RunMoreCommand. Its result
    // is not looked at, so a key unknown there as well ends without a message.
    if (const Command command = CommandTable().value(key))
        command(this);
    else
        RunMoreCommand(key);
}

// Commits the grid cell at the click itself, not only on the timer tick, because the grid buttons
// act at once and never reach the tick. For a button with a tool key the command is still deferred
// through HandleToolClick.
void frmMain::PaneButton_Click(const QString& tool) {
    if (GeologyGridActive())
        CommitDataGridCell();
    if (!tool.isEmpty())
        HandleToolClick(tool);
}

// close() sends a close event, which can be refused, so the window may still be open when this
// returns.
void frmMain::QuitApplication() { close(); }

// Changes only the key sequences: with false the edit tools lose their shortcuts but stay
// clickable. With true they get back the keys from the ToolKeys table, not whatever was set
// before.
void frmMain::SetEditShortcuts(bool enable) {
    ToolUpdatesOff updatesOff(this);
    for (const auto& [key, keys] : ToolKeys::EditShortcuts())
        if (CommandTool* tool = atbMain->Tool(key))
            tool->SetShortcut(enable ? keys : QKeySequence());
}

// Switches the listed tools all on or all off, whatever is selected. States that depend on the
// selection must therefore be refreshed after this call, or it overwrites them. The pane buttons
// are not touched.
void frmMain::EnableTaskCommands(bool enable) {
    ToolUpdatesOff updatesOff(this);
    for (const QString& key : ToolKeys::TaskToolKeys())
        if (CommandTool* tool = atbMain->Tool(key))
            tool->SetEnabled(enable);
}

}  // namespace DvD20
