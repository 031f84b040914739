#pragma once
// The start dialog: what to do first (new task, open a listed or recent task, import, export). It
// only lists tasks, shows a summary, deletes a task folder on request and hands back a choice.
#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

class ImageList;
class ListItem;
class ListView;

namespace DvD20 {

class frmSelectTask : public QDialog {
    Q_OBJECT

public:
    // What the list and the information panel show of a task.
    struct TaskSummary {
        QString GyomuName;
        QString GyomuNo;
        QString GyomuCode;
        QString GyomuGaiyo;
        QString BeginText;
        QString EndText;
    };

    explicit frmSelectTask(QWidget* parent = nullptr);
    ~frmSelectTask() override;

    int SelTask() const { return selTask_; }
    QString SelPathName() const { return selPathName_; }
    int SelectMode() const { return selectMode_; }
    void SetSelectMode(int mode);
    QString ListedFolder() const { return listedFolder_; }

    // Reads the summary of the task database at path; False when it is no task database or cannot be
    // read (the error is shown).
    static bool ReadTaskSummary(const QString& path, TaskSummary& summary);
    // "yyyymmdd" -> "yyyy年mm月dd日"; "" -> "年月日".
    static QString DateText(const QString& stored);

    void FillPlaceBox();
    void FillTaskList();
    void FillRecentList();
    void ShowWholeFolderOfLookAlikes();

    std::array<QToolButton*, 5> rbnView{};
    QLabel* lblNew1 = nullptr;
    QLabel* lblTaskMessage = nullptr;
    std::array<QLabel*, 4> pnlTask{};
    QLabel* lblHintMessage = nullptr;
    QLabel* lblPath = nullptr;
    QComboBox* cboRecentFolder = nullptr;
    QPushButton* scmdFolder = nullptr;
    ListView* lvwList = nullptr;
    ListView* lvwRecent = nullptr;
    QLabel* lblRecentTitle = nullptr;
    QGroupBox* fraInfo = nullptr;
    QLabel* lblKojiName = nullptr;
    QLabel* lblKojiPlace = nullptr;
    QLabel* lblKojiBDate = nullptr;
    QLabel* lblKojiEDate = nullptr;
    QPushButton* scmdOpen = nullptr;
    QPushButton* scmdDelete = nullptr;
    QPushButton* scmdCancel = nullptr;
    ImageList* imlFolder = nullptr;

public slots:
    void scmdOpen_Click();
    void scmdDelete_Click();
    void scmdCancel_Click();
    void scmdFolder_Click();
    void pnlTask_Click(int index);
    // Enter in the place box.
    void PlaceEntered();
    // Escape: as Cancel.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitLists();
    void ViewButtonDown(int index);
    void ShowViewControls(int mode);
    void ClearInfo();
    void ShowSummaryOf(ListItem* item);
    void SetLinkLook(QLabel* link, bool hover);
    QString LinkHint(int index) const;
    ListView* CurrentList() const;
    void ArrangeControls();
    // Places the information panel's captions and fields for a frame of that width; its height.
    int ArrangeInfo(int frameWidth);
    void ShowInfo(const TaskSummary& summary);

    int selTask_ = 0;
    QString selPathName_;
    int selectMode_ = 0;
    QString listedFolder_;
    bool activatedOnce_ = false;
    std::array<QLabel*, 4> infoCaptions_{};
    QString shownName_;
    QString shownSummary_;
};

}  // namespace DvD20
