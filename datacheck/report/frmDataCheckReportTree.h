#pragma once
// The report window of a data check ("チェック結果"): the tree of finding categories on the left, and
// on the right the overview of counts, the findings list of a category, the records of a file kind
// with their findings, or the findings of one data-sheet section. It also jumps to the item of a
// finding (normal setting), copies the selected rows and saves the shown list or all findings.
#include "datacheck/engine/CheckErrTag.h"
#include "datacheck/engine/IDataCheckReportWindow.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

class CommandBars;
class FlexGrid;
class ImageList;
class QFrame;
class SplitterBar;
class TreeNode;
class TreeView;

namespace DvDCD2 {

class cOutlookLikeTree;
class frmResizer;

class frmDataCheckReportTree : public QMainWindow, public IDataCheckReportWindow {
    Q_OBJECT
public:
    explicit frmDataCheckReportTree(QWidget* parent = nullptr);
    ~frmDataCheckReportTree() override;

    // --- what the entry class asks ---
    QWidget* Window() override { return this; }
    void SetCheckWizard(bool wizard) override { m_checkWizard = wizard; }
    void SetAppliedStandards(const AppliedStandards& standards) override;
    void LoadWindow() override;
    void SetInfoCollections(const CheckInfoCollections& infos) override { m_infos = infos; }
    void SetIsCheckDataSheet(bool value) override { m_isCheckDataSheet = value; }
    void SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) override;
    bool HasFindings() const override { return m_errorLogs && m_errorLogs->Count() > 0; }
    void CreateLog() override;
    void UnloadWindow() override;

    std::shared_ptr<CErrorLogs> ErrorLogs() const { return m_errorLogs; }
    // The sixteen info collections one by one (the entry class hands them over together).
    void SetReportInfoDts(const std::shared_ptr<CReportInfos>& v) { m_infos.ReportInfoDts = v; }
    void SetDRInfoDts(const std::shared_ptr<CDrawingInfos>& v) { m_infos.DRInfoDts = v; }
    void SetPicInfoDts(const std::shared_ptr<CPicInfo2s>& v) { m_infos.PicInfoDts = v; }
    void SetSVPlaceInfoDts(const std::shared_ptr<CSurveyInfos>& v) { m_infos.SVPlaceInfoDts = v; }
    void SetSVSurveyInfoDts(const std::shared_ptr<CSurveyInfos>& v) { m_infos.SVSurveyInfoDts = v; }
    void SetSSKitenInfoDts(const std::shared_ptr<CSurvInfos>& v) { m_infos.SSKitenInfoDts = v; }
    void SetSSSuijunInfoDts(const std::shared_ptr<CSurvInfos>& v) { m_infos.SSSuijunInfoDts = v; }
    void SetSSChikeiInfoDts(const std::shared_ptr<CSurvInfos>& v) { m_infos.SSChikeiInfoDts = v; }
    void SetSSRosenInfoDts(const std::shared_ptr<CSurvInfos>& v) { m_infos.SSRosenInfoDts = v; }
    void SetSSKasenInfoDts(const std::shared_ptr<CSurvInfos>& v) { m_infos.SSKasenInfoDts = v; }
    void SetSSYouchiInfoDts(const std::shared_ptr<CSurvInfos>& v) { m_infos.SSYouchiInfoDts = v; }
    void SetBoringInfoDts(const std::shared_ptr<CBoringInfos>& v) { m_infos.BoringInfoDts = v; }
    void SetCorePicInfoDts(const std::shared_ptr<CCorePicInfos>& v) { m_infos.CorePicInfoDts = v; }
    void SetGrndTstInfoDts(const std::shared_ptr<CGrndTstInfos>& v) { m_infos.GrndTstInfoDts = v; }
    void SetStListInfoDts(const std::shared_ptr<CStListInfos>& v) { m_infos.StListInfoDts = v; }
    void SetOthrFlsInfoDts(const std::shared_ptr<COthrFlsInfos>& v) { m_infos.OthrFlsInfoDts = v; }

    // The column setting ("id#VisibleTrue#width") of a position of a list: the stored value, else
    // the list's default; empty beyond the list's last position.
    QString ReadColumnSetting(int kind, int subKind, int position) const;
    QString ReadColumnSettingRE(int i) const { return ReadColumnSetting(2, 0, i); }
    QString ReadColumnSettingDR(int i) const { return ReadColumnSetting(3, 0, i); }
    QString ReadColumnSettingPH(int i) const { return ReadColumnSetting(4, 0, i); }
    QString ReadColumnSettingSS(int i, int category) const { return ReadColumnSetting(5, category, i); }
    QString ReadColumnSettingSP(int i) const { return ReadColumnSetting(5, 42, i); }
    QString ReadColumnSettingSR(int i) const { return ReadColumnSetting(5, 43, i); }
    QString ReadColumnSettingBO(int i) const { return ReadColumnSetting(6, 3, i); }
    QString ReadColumnSettingBED(int i) const { return ReadColumnSetting(6, 5, i); }
    QString ReadColumnSettingLOG(int i) const { return ReadColumnSetting(6, 6, i); }
    QString ReadColumnSettingDRA(int i) const { return ReadColumnSetting(6, 7, i); }
    QString ReadColumnSettingCP(int i) const { return ReadColumnSetting(6, 8, i); }
    QString ReadColumnSettingTE(int i) const { return ReadColumnSetting(6, 93, i); }
    QString ReadColumnSettingST(int i) const { return ReadColumnSetting(6, 95, i); }
    QString ReadColumnSettingBT(int i) const { return ReadColumnSetting(6, 10, i); }
    QString ReadColumnSettingDSheet(int i) const { return ReadColumnSetting(0, 0, i); }
    bool CheckWizard() const { return m_checkWizard; }
    // Where the window keeps its placement and columns: the checker's own key in the wizard.
    QString SettingsSection() const;

    // --- the tree ---
    void ExpandToLevel(int level);
    void CollapseToLevel(int level);
    // The node choice for a node (as a click on it does); false when there is no such node.
    bool ChooseNode(const QString& key);
    static int NodeDepth(const TreeNode* node);
    TreeNode* FindNodeByKey(const QString& key) const;

    // --- what the window shows ---
    int ViewMode() const { return m_viewMode; }
    int ListKind() const { return m_listKind; }
    int ListSubKind() const { return m_listSubKind; }
    int LastColumn() const { return m_lastColumn; }
    const QStringList& ColumnList() const { return m_columnList; }
    // The count table holds one slot per finding category, then the totals of the file kinds in their
    // order (index, report, drawing, photo, survey, geology) and the grand total.
    static constexpr int TotalSlotFirst = 127;
    static constexpr int TotalGeologySlot = 132;
    static constexpr int TotalAllSlot = 133;
    // The survey-result counts hold one slot per result kind, then the survey documents.
    static constexpr int SurveyDocumentsSlot = 6;
    // The geology groups counted together: core photographs, ground tests (with their result
    // list), the result list alone, the other geology files.
    enum GeologyGroup {
        CorePicGroup = 0,
        GrndTstGroup = 1,
        StListGroup = 2,
        OthrFlsGroup = 3
    };
    // The data-sheet counts hold one slot per sheet kind, a spare one, then every data-sheet finding.
    static constexpr int AllDataSheetsSlot = CheckErrTag::DataSheetLast - CheckErrTag::DataSheetFirst + 2;
    qint32 LogCount(int index) const { return m_logCount[index]; }
    // The findings of the boring exchange data files, one node for their three categories.
    qint32 ExchangeFileCount() const;
    qint32 SurvLogCount(int index) const { return m_survLogCount[index]; }
    qint32 GeologyGroupLogCount(int index) const { return m_geologyGroupLogCount[index]; }
    qint32 DataSheetLogCount(int index) const { return m_dataSheetLogCount[index]; }
    qint32 BlockRows(int kind) const { return m_blockRows[kind]; }
    long CaptionBase(int kind) const { return m_captionBase[kind]; }
    // The window's normal-state bounds in twips (what WndLeft ... WndHeight hold).
    QRect PlacementTwips() const;

    // --- commands ---
    void JumpToItem();
    void CopyLog();
    // How the last save ended.
    enum SaveOutcome {
        SaveWritten,
        SaveNothing,
        SaveCancelled,
        SaveFailed
    };
    SaveOutcome SaveCheckResults(int saveType);
    QString GridToText(FlexGrid* grid, const QString& separator, int flag) const;
    QString CategoryBlockText(FlexGrid* grid, const QString& separator, long captionBase, int position) const;
    bool AskSaveType(int& saveType);
    void StoreColumnLayout();
    void ShowColumnChooser();
    void LayoutPanes(double splitterX);
    // Runs a tool of the tool bar by its identifier.
    void RunTool(const QString& id);
    // The text the save of all findings would write (no dialog, no file); empty when nothing.
    QString AllFindingsText();

    // Controls (their names as the window's design gives them).
    CommandBars* atbMain = nullptr;
    QFrame* fraMain = nullptr;
    TreeView* tvwMain = nullptr;
    SplitterBar* imgSplitter = nullptr;
    QWidget* picSplitter = nullptr;
    FlexGrid* faReport0 = nullptr;
    FlexGrid* faReport1 = nullptr;
    FlexGrid* faReport2 = nullptr;
    QWidget* picLineErase = nullptr;
    ImageList* ilstIcons = nullptr;

signals:
    void ListHide();
    void Jump(const QString& Palam1, const QString& Palam2, const QString& Palam3, const QString& Palam4,
              const QString& Palam5);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // tables and counts
    void InitEditionTables();
    void CountLogs();
    QList<qint32> CategoryList(int kind) const;  // kind 1..5 as the tree numbers them
    // tree
    void BuildFindingTree();
    TreeNode* AddNode(const QString& parentKey, const QString& key, const QString& caption, const QString& icon,
                      const QString& tag);
    QString IconKey(const QString& base, qint64 count) const;
    QString FolderIconKey(qint64 count) const { return IconKey(QStringLiteral("FOLDER"), count); }
    QString CategoryIconKey(qint64 count) const { return IconKey(QStringLiteral("CATEGORY"), count); }
    void BuildDataSheetNodes();
    qint32 CountDataSheetFindings(qint32 category, qint32 grndTstId, qint32 section) const;
    bool KeyInList(const QStringList& list, const QString& key) const { return list.contains(key); }
    bool IsWizardOnly(qint32 category) const;
    void OnNodeClick(TreeNode* node);
    void SetListTools(bool saveAndOption, bool copy);
    // lists
    void LayoutErrorList();
    void LayoutInfoList(int kind, int subKind);
    void LayoutDataSheetList();
    // Columns from ColumnList: the visible settings in order, headers from the caption base (0: data sheets).
    void LayoutConfigurableList(FlexGrid* grid, long captionBase);
    void PrepareListGrid(FlexGrid* grid);
    void LayoutSummary();
    void ShowSummary();
    void FillListRows();
    bool InfoListEdition(int kind) const;
    // row writers
    void AddListRow(const QString& label, const CErrorLog& log, const QVariant& rowData = QVariant());
    void AddInfoRow(const CErrorLog& log, const QString& label,
                    const std::function<QString(qint32 id, bool& haveRecord)>& field);
    void AddIndexLog(const CErrorLog& log, qint32 category);
    void AddReportLog(const CErrorLog& log, qint32 category);
    void AddDrawingLog(const CErrorLog& log, qint32 category);
    void AddPhotoLog(const CErrorLog& log, qint32 category);
    void AddSurveyLog(const CErrorLog& log, qint32 category);
    void AddSurveyDocLog(const CErrorLog& log, qint32 category);
    void AddSurvLog(const CErrorLog& log, qint32 category, const QString& survCategory);
    void AddBoringLog(const CErrorLog& log, qint32 category);
    void AddBedLog(const CErrorLog& log, qint32 category);
    void AddPillarLog(const CErrorLog& log, qint32 category);
    void AddCoPillarLog(const CErrorLog& log, qint32 category);
    void AddCorePicLog(const CErrorLog& log, qint32 category);
    void AddGrndTstLog(const CErrorLog& log, qint32 category);
    void AddStListLog(const CErrorLog& log, qint32 category);
    void AddOthrFlsLog(const CErrorLog& log, qint32 category);
    void AddDataSheetLog(const CErrorLog& log, qint32 category);
    QString SelectedKey() const;
    // frame
    void BuildControls();
    void BuildTools();
    void AlignPanes();
    void FormResize();
    void OnToolClick(const QString& id);
    void OnSplitterDown(int button, int shift, double x, double y);
    void OnSplitterMove(int button, int shift, double x, double y);
    void OnSplitterUp(int button, int shift, double x, double y);
    void OnSizeChanged();
    void OnGridFocus(FlexGrid* grid, bool gained);
    void CloseByUser();
    void FinishBusy();
    double Tpp() const;

    bool m_checkWizard = false;
    bool m_isCheckDataSheet = false;
    bool m_loaded = false;
    AppliedStandards m_std;
    std::shared_ptr<CErrorLogs> m_errorLogs;
    CheckInfoCollections m_infos;
    std::array<qint32, 7> m_blockRows{10, 3, 3, 4, 13, 12, 0};
    std::array<long, 7> m_captionBase{26000, 27000, 24000, 30000, 51000, 52000, 53000};
    QList<qint32> m_indexList, m_reportList, m_drawingList, m_photoList, m_surveyList;
    QList<qint32> m_survList[6];
    std::array<qint32, TotalAllSlot + 1> m_logCount{};
    std::array<qint32, SurveyDocumentsSlot + 1> m_survLogCount{};
    std::array<qint32, 4> m_geologyGroupLogCount{};
    std::array<qint32, AllDataSheetsSlot + 1> m_dataSheetLogCount{};
    QStringList m_groundTestFolderKeys, m_dataSheetFileKeys, m_dataSheetSectionKeys;
    int m_viewMode = 3;
    int m_listKind = 0;
    int m_listSubKind = 0;
    int m_lastColumn = 0;
    QStringList m_columnList;
    QString m_columnPrefix;  // registry prefix of the configurable list shown
    bool m_dragging = false;
    bool m_activated = false;
    QPointer<frmResizer> m_resizer;
    std::unique_ptr<cOutlookLikeTree> m_outlook;
    QWidget* m_body = nullptr;
    // A fill of the lists lets events run; a node choice meanwhile starts a newer fill, which the
    // older one notices by this number and stops. While a save runs the window takes no commands,
    // and a close asked for meanwhile waits until the work is done.
    quint64 m_fillGeneration = 0;
    int m_busy = 0;
    bool m_saving = false;
    bool m_closePending = false;
};

}  // namespace DvDCD2
