#pragma once
// The main window: a frame of panes laid out from a handful of sizes, the task commands that show a
// task in it, and the shutdown that closes the task and remembers the window's placement.
#include "main/items/ItemHost.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QDate;
class QDialog;
class QFrame;
class QLabel;
class QTimer;
class QToolButton;

class CommandBars;
class FlexGrid;
class ImageList;
class ListView;
class ColumnHeader;
class ListItem;
class StatusBarPanels;
class TreeNode;
class TreeView;
class QDragMoveEvent;
class QDropEvent;

namespace DvD20 {

class LineShape;
class UHorzSplitter;
class UVertSplitter;
class frmTimer;
class frmSearch;
class frmSearchLinklostD;
class SearchDriver;
class frmOptionD;
class TaskLentOut;

class frmMain : public QMainWindow, public IItemHost {
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Placement of a window from stored values (twips) on a screen of screenWidth x screenHeight twips.
    struct Placement {
        long Left = 0;
        long Top = 0;
        long Width = 12000;
        long Height = 8010;
    };
    static Placement ComputePlacement(long left, long top, long width, long height, double screenWidth,
                                      double screenHeight);

    // Shows the window as start-up does (maximised when the stored state says so).
    void ShowMainWindow();

    // The database watch.
    bool DBWatchEnabled() const;
    void SetDBWatchEnabled(bool on) override;

    // Lays the panes out for the current size, task flag and pane set.
    void LayoutPanes();

    // Task commands.
    void OpenTaskFolder(const QString& folder);
    bool CloseCurrentTask();
    void CreateNewTask();
    void ShowStartDialog();
    void SelectAppliedStandards();
    void ShowVersionInfo();

    // The first activation (only the first one does anything).
    void Form_Activate();
    // The shutdown steps; False when the close was refused and the window stays.
    bool QueryUnload();

    // Pane state.
    bool TaskShown() const { return taskShown_; }
    int PaneSet() const { return paneSet_; }
    void SetPaneSet(int paneSet) { paneSet_ = paneSet; }
    double FolderPaneWidth = 5100;
    double DocListBottom = 2400;
    double HintAreaHeight = 2700;
    double FilePaneHeight = 1890;
    double SplitterGrabOffset = 0;
    bool SplitterDragging = false;
    QString PendingToolKey;

    // The kept objects of later commands (none until those commands make them).
    QPointer<QObject> mDataCheck;
    QPointer<QObject> mBackup;
    frmTimer* mTimer = nullptr;

    // Controls.
    CommandBars* atbMain = nullptr;
    StatusBarPanels* sbrMain = nullptr;
    QWidget* client = nullptr;
    QFrame* fraFolderView = nullptr;
    QLabel* lblFolderView = nullptr;
    QComboBox* cboFolderView = nullptr;
    std::array<QToolButton*, 2> rbnFolder{};
    LineShape* linThumbnail = nullptr;
    TreeView* tvwFolderView = nullptr;
    UHorzSplitter* uhsFolder = nullptr;
    QLabel* imgInfo = nullptr;
    QLabel* lblInfoTitle = nullptr;
    QLabel* lblInfoDetail = nullptr;
    LineShape *linShadowLeft = nullptr, *linShadowTop = nullptr, *linShadowRight = nullptr, *linShadowBottom = nullptr;
    LineShape *linHighlightLeft = nullptr, *linHighlightTop = nullptr, *linHighlightRight = nullptr,
              *linHighlightBottom = nullptr;
    UVertSplitter* uvsCenter = nullptr;
    QFrame* fraDocView = nullptr;
    std::array<QToolButton*, 20> rbnFile{};
    LineShape *linFileLeftShadow = nullptr, *linFileTopShadow = nullptr, *linFileRightShadow = nullptr;
    LineShape *linFileLeftHighlight = nullptr, *linFileTopHighlight = nullptr, *linFileRightHighlight = nullptr;
    ListView* lvwDocView = nullptr;
    UHorzSplitter* uhsCenter = nullptr;
    QFrame* fraDetailView = nullptr;
    QLabel *lblHeader1Title = nullptr, *lblHeader1 = nullptr, *lblHeader2Title = nullptr, *lblHeader2 = nullptr;
    QToolButton* rbnAttach = nullptr;
    LineShape *linDetailLeftShadow = nullptr, *linDetailTopShadow = nullptr, *linDetailRightShadow = nullptr,
              *linDetailBottomShadow = nullptr;
    LineShape *linDetailLeftHighlight = nullptr, *linDetailTopHighlight = nullptr, *linDetailRightHighlight = nullptr,
              *linDetailBottomHighlight = nullptr;
    LineShape *linDetailHeaderLeft = nullptr, *linDetailHeaderTop = nullptr, *linDetailHeaderRight = nullptr,
              *linDetailHeaderBottom = nullptr;
    FlexGrid* vfaDetailView = nullptr;
    FlexGrid* vfaBRGDataDetailView = nullptr;
    UHorzSplitter* uhsBottom = nullptr;
    QFrame* fraFileView = nullptr;
    LineShape *linFileHeaderLeft = nullptr, *linFileHeaderTop = nullptr, *linFileHeaderRight = nullptr,
              *linFileHeaderBottom = nullptr;
    ListView* lvwFileView = nullptr;
    QFrame* pnlIV = nullptr;
    // Picture lists (the tree's and the file lists' pictures are added by their fillers).
    ImageList *ilstForm = nullptr, *ilstHelp = nullptr, *ilstAttach = nullptr;
    ImageList *ilstMenu = nullptr, *ilstMenu16 = nullptr, *ilstMenu256 = nullptr;
    ImageList *ilstTree = nullptr, *ilstTree16 = nullptr, *ilstFileSmall = nullptr, *ilstFileSmall16 = nullptr;
    // The folder the common file dialogs start in (the user's documents).
    QString cmdlgInitDir;
    QTimer *tmrTools = nullptr, *tmrTreeClick = nullptr, *tmrTreeRefresh = nullptr, *tmrDragOver = nullptr,
           *tmrBackup = nullptr, *tmrShowStrConvMessage = nullptr;

    // Command dispatch: a tool click (or a menu opening) by key; the command itself runs on the
    // next tick of tmrTools.
    void HandleToolClick(const QString& tool);
    void tmrTools_Timer();
    // Unloads the main window, which runs its shutdown.
    void QuitApplication();

    // Routines of the commands, tree, lists, grid and hints that this frame calls.
    void InitToolPictures();
    void InitTreeView();
    void InitDocumentList();
    void InitFileList();
    void InitDetailGridShape();
    void EnableTaskCommands(bool enable);
    void RefreshDetailFocusLook();
    void SetEditShortcuts(bool enable);
    void UpdateAddStates();
    void UpdateDeleteState();
    void UpdateMoveStates();
    void UpdateFileStates();
    void ShowTreeNodeHint();
    void ShowDocumentListHint();
    void ShowFileListHint();
    void BuildFolderTree(int mode);
    void TreeNodeClick();
    void StopAutoBackup();
    void RestartBackupTimer();
    void ShowManagementInfo(int cursorPosition);
    void RunXmlExport();
    void RunXmlImport();
    void RunPhotoXmlImport();
    void RunIVDataImport();
    void RunBoringImport();
    // Reads the open task again into the tree, the lists and the grids, after a window of another
    // library may have written it: the selected node stays selected where it still exists (else its
    // nearest parent that does), with the document selected in its list, and the nodes that still
    // exist stay expanded or collapsed as they were.
    void ShowTaskAgain();
    // After a window to which the task was lent: openNext ("" for none), a task the window wrote
    // elsewhere, is opened; else the lent task is opened again and shown as it now is. When it cannot
    // be opened again the window shows why, and no task.
    void TakeTaskBack(TaskLentOut& lent, const QString& openNext = QString());
    void ResetDataCheck();
    void BRGDataDetailView_LostFocus();
    void ResizeSearchResultLists(int count);
    void ReleaseAllSearchResults();

    // Pane focus handling.
    void tvwFolderView_GotFocus();
    void lvwDocView_GotFocus();
    void lvwFileView_GotFocus();
    void lvwFileView_LostFocus();
    void vfaDetailView_GotFocus();
    void vfaDetailView_LostFocus();

    // The photo-product wait: True when the command may go on, else the warning was shown.
    bool WaitForIVProduct();

    // Tools and backup (frmMainTools.cpp).
    void CompactDatabaseFile();
    void CreateDeliveryNote();
    void ExportFileList();
    void RunBackup(bool byHand);
    void tmrBackup_Timer();
    void mOption_StartBackup();
    void ShowOptions(const QString& tabKey, const QString& text = QString());
    void ShowAppLinks();
    QPointer<frmOptionD> mOption;
    // The default of BackupFolder: "バックアップ" in the default data folder.
    static QString DefaultBackupFolder();
    qint32 mBackupMinutes = 0;

    // Search and the missing-file list (frmMainSearch.cpp).
    void ShowSearchDialog();
    void FindNextHit();
    void SearchLinkLostFiles();
    void mSearch_SearchNext(qint32 updated);
    void mSearch_HideForm();
    void mSearchLinklost_Jump(const QString& palam1, const QString& palam2, const QString& palam3);
    void mSearchLinklost_HideForm();
    void GoToSearchHit(const QString& key, const QString& id);
    // Marks the stored hit lists stale (an edit, an open or close, an add, delete or reorder).
    void MarkSearchStale();
    // The deferred tree click tells an open find dialog that the folder may have changed.
    void SetSearchFlagUpdate();
    // Hands the core's search-again flag to the search state.
    void TakeSearchRestart();
    // The search state and its lists (made on first use).
    SearchDriver* Search();
    QPointer<frmSearch> mSearch;
    QPointer<frmSearchLinklostD> mSearchLinklost;
    // The jump to an item (node key, number text, three texts not read here).
    void mDataCheck_Jump(const QString& palam1, const QString& palam2, const QString& palam3, const QString& palam4,
                         const QString& palam5);

    // ---- Commands: data check, documents, mail, help and components (frmMainDataCheck.cpp,
    // frmMainDocuments.cpp, frmMainMail.cpp, frmMainHelp.cpp, frmMainComponents.cpp) ----
    // Runs the commands of those files by tool key; False for a key they do not know.
    // The frame of the adding and deleting commands: database watch off, the edit bracket, the
    // dispatch, the command states refreshed.
    void RunInEditFrame(const std::function<void()>& dispatch);
    void DocumentItemClick();
    void DocumentNodeClick();
    void ScheduleTreeRepaintOnce();
    void RegisterFiles(const QString& nodeKey, const QString& docKey, int mode, int gridRow, const QStringList& files);
    bool RunMoreCommand(const QString& key);
    void RunDataCheck();
    void ShowDataCheckSettings();
    void ShowCheckList();
    void mDataCheck_ListHide();
    void mDataCheck_StartDataCheck();
    void mDataCheck_SelectStandardDesign(qint32& indexD, qint32& drawing, qint32& photo, qint32& survey,
                                         qint32& boring);
    // Makes the check object when none is held; False (after the warning) when it cannot be made.
    bool EnsureDataCheck();
    // Hands the task's eight edition codes to the held check object (zeros without a task).
    void PassStandardTypes();
    // The jump notice's never-again value, read until found set.
    static bool JumpNoticeSwitchedOff();
    void ShowPageSetupNotice();
    // Context help of the active grid's current cell (found False: the grid has no rows or fewer than
    // two columns, and nothing opens).
    long DependentHelpId(bool* found) const;
    void ShowDependentHelp();
    void RunVirusCheck();
    // The standalone checker: quelck3 in the program folder, started with no arguments.
    static QString DiscCheckerPath();
    void StartDiscChecker();
    // The drawing dialogs (folder type 0 for the main window).
    void EditDrawingTargetKoshus(int folderType);
    void EditDrawingFolders(int folderType);
    // Documents and files (frmMainDocuments.cpp).
    void AddDocument();
    // Registers files for the selection (the core's AddFiles): template or not, the grid row + 1 of a
    // file cell (0 otherwise), the files (none: the dialogs ask). True when the add went ahead.
    bool AddFilesToSelection(bool fromTemplate, int gridRow, const QStringList& files);
    QStringList AskFilesToAdd(bool several, int filterKind);
    QStringList AskTemplateFile(bool several);
    // Opens the selected file (0) or its properties (1) (the core's OpenSelectedFile).
    void OpenSelectedItemFile(int what, bool fromDoubleClick);
    void ShowFileInfo();
    // The tree, document-list and file-list steps of the delete command (DeleteTreeSelection,
    // DeleteDocumentSelection, DeleteFileSelection, declared with the core's members) are built there.
    // Seams of the core until its members land here: every count of the tree, one node's count, the
    // clipboard states and the file-adding rule (mode 0 none, 1 one file, 2 several; filter kind out).
    void RefreshAllTreeCounts();
    void RefreshNodeCount(const QString& nodeKey);
    void RefreshClipboardStates();
    int FileAddModeFor(int gridRow, int* filterKind);
    // Components (frmMainComponents.cpp).
    void ShowMasterEditor(qint32 listNumber);
    void ShowTemplateMaster();
    void PrintDiscLabel();
    void mLabelPrint_AppTerminate();
    QPointer<QWidget> mLabelPrint;
    // Disables or enables the window's own controls (contents, menus, bars); windows it owns stay usable.
    void SetControlsUsable(bool on);
    // ---- end of the commands block ----
    // ---- Command states (frmMainStates.cpp) ----
    // True when w or a child of it holds the window's focus.
    bool IsActiveControl(const QWidget* w) const;
    void RefreshCommandStates();
    void UpdateClipboardStates();
    void UpdateSendMailState();
    void UpdateRowButtons();
    void UpdateColumnButtons();
    void UpdateCodePickButton();

    // ---- Navigation tree (frmMainTree.cpp) ----
    // Connects the events of the tree, the lists and the detail grid to their handlers.
    void ConnectPaneEvents();
    // The node of the last click, handled on the next tick of tmrTreeClick (by key: a rebuild may
    // remove the node in between).
    QString PendingTreeNode;
    void RefreshTreeCounts();
    void RefreshReportCount();
    void RefreshDrawingCount();
    void RefreshSurveyPlaceCount();
    void RefreshSurveyInfoCount(int surveyClass);
    void RefreshSurveyResultCount(int surveyClass, int resultKind);
    void RefreshSurveyDocCount();
    void RefreshBoringCount();
    void RefreshCorePicCount(qint32 boringId);
    void RefreshGtstBrgCount();
    void RefreshGtstBraCount();
    void RefreshGtstSitCount();
    void RefreshTestAnyCount(qint32 testId);
    void RefreshListResultCount();
    void RefreshBoringOthrsCount();
    void ScheduleTreeRepaint();
    void tvwFolderView_NodeClick(TreeNode* node);
    void tmrTreeClick_Timer();
    void tvwFolderView_Collapse(TreeNode* node);
    void tvwFolderView_MouseUp(int button, const QPoint& pos);
    bool tvwFolderView_KeyDown(int keyCode, int shift);
    void ExpandTree(int level);
    void CollapseTree(int level);
    static int GetNodeDepth(const TreeNode* node);
    // Keys of the selection: the selected node's and the document list's selected item's ("" for
    // none, or for one that is not marked selected).
    QString SelectedNodeKey() const;
    QString SelectedDocKey() const;

    // ---- Document and file lists, reordering (frmMainLists.cpp) ----
    void ShowDocumentDetail();
    void lvwDocView_ItemClick();
    void lvwFileView_ItemClick();
    void List_MouseUp(ListView* list, int button, const QPoint& pos);
    bool List_KeyDown(ListView* list, int keyCode, int shift);
    void SortListByColumn(ListView* list, ColumnHeader* column);
    void MoveDocumentUp();
    void MoveDocumentDown();
    static void MoveListItemUp(ListView* list);
    static void MoveListItemDown(ListView* list);
    bool CommitSortOrder(bool query);

    // ---- Drag and drop (frmMainDrop.cpp) ----
    int GetFileAddMode(int* filter, int mode);
    void tvwFolderView_OLEDragOver(QDragMoveEvent* event);
    void tvwFolderView_OLEDragDrop(QDropEvent* event);
    void tmrDragOver_Timer();

    // ---- Hint area (frmMainHints.cpp) ----
    void ShowHint(const QString& text);

    // ---- Detail grid, cell commit, clipboard, pickers (frmMainGrid.cpp) ----
    int PopupTargetRow = -1;
    int PopupTargetCol = -1;
    QString EditOriginalText;
    bool InPlaceEditPending = false;
    // Set by every commit; the search's next-hit step then searches afresh.
    bool SearchRestartNeeded = false;
    void CommitCellEdit(int row, QString& value, bool& failed);
    // What every commit does around its save: the database watch off and the edit hooks.
    void BeginGridCommit();
    void EndGridCommit();
    // Commits the geology data grid's current cell (before a tool or pane-button command runs).
    void CommitDataGridCell();
    void PrepareCellEdit();
    void CutCells();
    void CopyCells();
    void PasteCells();
    void SelectAll() {}
    void DeleteSelection();
    // The tree, document-list and file-list steps of the delete command (with the document commands).
    bool DeleteTreeSelection();
    bool DeleteDocumentSelection();
    bool DeleteFileSelection();
    void OpenCellEditor(int row, int col);
    // A typed or pasted angle or date turned into the form its pop-up gives; false (after a message) when
    // the text is none. Other kinds pass unchanged.
    bool ReadTypedCell(qint32 editKind, QString& text);
    void PickCellCode();
    // A Down key for the detail grid, handled after the current step.
    void SendDownKey();
    void vfaDetailView_BeforeRowColChange(int oldRow, int newRow);
    void vfaDetailView_AfterRowColChange();
    void vfaDetailView_BeforeEdit(int row, int col, bool& cancel);
    void vfaDetailView_AfterEdit(int row, int col);
    bool vfaDetailView_KeyDown(int keyCode, int shift);
    void vfaDetailView_MouseUp(int button);
    // The result of the open pop-up (its Click or DateClick parts) and its Hide.
    void PopupResult(qint32 editKind, const QStringList& parts);
    void PopupHidden();
    // The pop-up editors made so far, by edit kind's editor.
    QHash<int, QPointer<QWidget>> mPopups;
    QWidget* PopupOf(qint32 editKind);

    // ---- Seams of the geology data grid and the document commands ----
    void AddGridRows();
    void InsertGridRows();
    void DeleteGridRows();
    void AddGridColumn();
    void InsertGridColumns();
    void DeleteGridColumns();
    void EditColumnTitles();
    bool AddFiles(bool fromTemplate, int gridRow, const QStringList& files);
    void OpenSelectedFile(int mode);

    // ---- Geology data grid (frmMainDataGrid.cpp) ----
    // Connects the events of the geology data grid and of its calendar.
    void ConnectDataGridEvents();
    // The node of the block the grid was last filled with ("" for none): its save goes there, also
    // when the grid is left as another node is being chosen.
    QString DataBlockNode;
    // Writes the block the grid shows under its own node.
    void SaveDataBlock(bool& failed);
    void vfaBRGDataDetailView_GotFocus();
    // The current row's marking (one of the grid's two cell-change notifications).
    void vfaBRGDataDetailView_RowColChanging();
    // The selection colours, the column hint, the header look and the command states.
    void vfaBRGDataDetailView_LookStep();
    void vfaBRGDataDetailView_BeforeEdit(int row, int col, bool& cancel);
    void vfaBRGDataDetailView_AfterEdit(int row, int col);
    bool vfaBRGDataDetailView_KeyDown(int keyCode, int shift);
    void vfaBRGDataDetailView_MouseUp(int button);
    void vfaBRGDataDetailView_CellButtonClick(int row, int col);
    void mCalender2_DateClick(const QDate& date);
    void mCalender2_Hide();
    // The calendar of the data grid's date cells and the column-title dialog, made on first use.
    QPointer<QWidget> mCalender2;
    QPointer<QDialog> mSetColTitle;

    // ---- Services for the item controllers ----
    QWidget* OwnerWindow() override { return this; }
    long ShowContextHelp(QWidget* owner, long contextId) override;
    long OpenWithLinkedApp(const QString& path, QWidget* owner, const QString& parameters, const QString& folder,
                           bool showErrors) override;
    void RunDialog(QDialog* dialog) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitCommandBars();
    void PaneButton_Click(const QString& tool);
    bool GeologyGridActive() const;
    void Form_Load();
    void ApplyStoredPlacement();
    void SaveWindowPlacement();
    void SetBorderColors();
    void ShowPaneButtons();
    void SelectRootNode();
    // The refusal of a task's open (root) shown, and the window without a task.
    void ShowTaskRefused(const QString& root);
    void UnloadAuxiliaryWindows();

    bool taskShown_ = false;
    int paneSet_ = 0;
    bool activatedOnce_ = false;
    bool startMaximised_ = false;
    std::shared_ptr<SearchDriver> searchDriver_;
};

}  // namespace DvD20
