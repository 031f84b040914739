#pragma once
// The column chooser of the report window: shows, hides, reorders and widens the columns of the
// list the window shows. It works on its own copy of the column settings ("id#VisibleTrue#width");
// the window stores them when the user confirms.
#include <QDialog>
#include <QStringList>

class ListItem;
class ListView;
class QLabel;
class QLineEdit;
class QPushButton;
class UpDown;

namespace DvDCD2 {

class frmSetCols : public QDialog {
    Q_OBJECT
public:
    explicit frmSetCols(QWidget* parent = nullptr);

    // The window's view mode: 1 info list, 2 findings list, 4 data-sheet list.
    void SetMode(qint32 mode) { m_mode = mode; }
    // The edition of the list's kind, for its column captions.
    void SetEditionNewer(bool newer) { m_newer = newer; }
    void InitList(qint32 listKind, qint32 listSubKind, const QStringList& settings, const QString& title);
    QString ListData(qint32 position) const { return m_listData.value(position); }
    const QStringList& ListDataAll() const { return m_listData; }
    bool Edit() const { return m_edit; }

    ListView* lvwList = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdShow = nullptr;
    QPushButton* cmdHide = nullptr;
    QLineEdit* txtWidth = nullptr;
    UpDown* udWidth = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void lvwList_ItemClick(ListItem* item);
    void lvwList_ItemCheck(ListItem* item);
    void cmdShow_Click();
    void cmdHide_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

private:
    void AddRow(qint32 position, const QString& setting, const QString& caption);
    void MoveSelected(int step);
    void SwapRows(ListItem* a, ListItem* b);
    void StoreListData();
    void txtWidth_Change(const QString& text);
    bool AnyTicked() const;
    void RequireOneShown();
    // Shows or hides the selected column (the list modes that allow it).
    void TickSelected(bool shown);

    qint32 m_mode = 1;
    QStringList m_listData;
    bool m_edit = false;
    int m_screenWidth = 0;
    bool m_filling = false;
    bool m_newer = false;
};

}  // namespace DvDCD2
