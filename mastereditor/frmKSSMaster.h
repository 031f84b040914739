#pragma once
// The work-type tree editor: one level of the tables tFolder1 (work types), tFolder2 (kinds of a work
// type) and tFolder3 (sub-kinds of a kind), filtered by the first kana of the reading. Every write of
// the window goes into one transaction level begun at load, committed at unload after OK and rolled
// back otherwise. Each add, rename and delete runs in an inner level of its own, rolled back with the
// error shown when a statement fails, so no half cascade survives; names and readings are bound.
#include <QDialog>
#include <QPointer>

#include <functional>

class ListView;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TabStrip;

namespace DvMSTED2 {

class frmLineText2;

class frmKSSMaster : public QDialog {
    Q_OBJECT

public:
    explicit frmKSSMaster(QWidget* parent = nullptr);
    ~frmKSSMaster() override;

    qint32 Level() const { return level_; }
    void SetLevel(qint32 level);
    // Sets the level, then preselects the work type text1 and kind text2 (exact text) and the row named
    // by the last text of the level; names not found are passed over.
    void SetLevel(qint32 level, const QString& text1, const QString& text2, const QString& text3);
    bool CancelSelect() const { return cancel_; }
    void SetFontSize(float points);
    // Ends the window's level (commit after OK, else rollback) and drops the dialog; a failed commit is
    // shown and leaves CancelSelect true.
    void Unload();

    QGroupBox* fraKosyu = nullptr;
    QComboBox* cboKosyu = nullptr;
    QGroupBox* fraSyubetu = nullptr;
    QComboBox* cboSyubetu = nullptr;
    QLabel* lblHyou = nullptr;
    TabStrip* tabQueryChar = nullptr;
    ListView* lvMst = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPointer<frmLineText2> mLineText2;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { cmdCancel_Click(); }

private:
    void InitListColumns();
    void FillKosyuCombo();
    void FillSyubetuCombo();
    void FillFolderList();
    void AddFolderItem(QString& name, QString& reading, qint32& status);
    void RenameFolderItem(QString& name, QString& reading, qint32& status);
    void DeleteSelected();
    void SortByColumn(int column);
    void SetRowCommands(bool on);
    qint32 ChosenCode(const QComboBox* combo) const;
    QString KindWord() const;
    // Runs a step in an inner level: committed when it returns true, else rolled back and the error shown.
    bool InLevel(const std::function<bool()>& step);

    void cmdOK_Click();
    void cmdCancel_Click();
    void mLineText2_Enter(QString& name, QString& reading, qint32& status);

    qint32 level_ = 0;
    bool cancel_ = true;
    int sortToggle_ = 0;
    bool began_ = false;
    bool unloaded_ = false;
};

}  // namespace DvMSTED2
