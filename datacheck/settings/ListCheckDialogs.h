#pragma once
// The settings dialogs whose items are many: boring exchange data (title and core information), the
// soil-test result list, and the title and graph sections of the data sheets. The user picks a group
// in a list and ticks its items in a column of up to fourteen boxes; the flags live in arrays of the
// dialog, and a box stores its state into its array the moment it changes.
#include "datacheck/settings/CheckSettingDialog.h"

#include <QVector>

class QLabel;
class QListWidget;

namespace DvDCD2 {

// One item of a group: its text is the string-table texts of Ids joined by "-", or Fixed.
struct ListItem {
    QVector<int> Ids;
    QString Fixed;
    QString Text() const;
};
struct ListGroup {
    QString Text;
    int First = 0;
    QVector<ListItem> Items;
};

class ListCheckDialogBase : public CheckSettingDialog {
    Q_OBJECT
public:
    QPushButton* ResetButton() const override { return cmdInit; }
    QListWidget* GroupList() const { return m_list; }
    // Shows group g of the list in the box column.
    void SelectGroup(int g);
    void SaveCheckSetting();
    virtual void LoadCheckSetting() = 0;

protected:
    ListCheckDialogBase(const QString& formName, const QString& caption, QWidget* parent);
    // The list, its labels and the box column, as one panel.
    QWidget* BuildListPanel(const QString& listName, int page, int boxes = 14);
    // Shows these groups for this array; the defaults decide the caption suffixes.
    void SetGroups(QVector<ListGroup> groups, QVector<qint32>* array, const QVector<qint32>* defaults);
    // Reads a family of values into an array (a value that is no whole number leaves its entry).
    void ReadFamily(const QString& prefix, QVector<qint32>& array, const QVector<qint32>& defaults);
    void WriteFamily(const QString& prefix, const QVector<qint32>& array);
    virtual void Write() = 0;
    virtual void Initialize() = 0;  // 初期値 after the question
    void FinishListDialog(QWidget* top);

    QListWidget* m_list = nullptr;
    QVector<SettingCheckBox*> chkSetting;
    QVector<ListGroup> m_groups;
    QVector<qint32>* m_array = nullptr;
    const QVector<qint32>* m_defaults = nullptr;
    QPushButton* cmdInit = nullptr;

private:
    void BoxChanged(int box);
    void cmdInit_Click();
    bool m_filling = false;
};

class frmCheckBedXML : public ListCheckDialogBase {
    Q_OBJECT
public:
    explicit frmCheckBedXML(QWidget* parent = nullptr);
    void LoadCheckSetting() override;
    void FillItemList();
    const QVector<qint32>& TitleFlags() const { return m_title; }
    const QVector<qint32>& CoreFlags() const { return m_core; }

protected:
    void Write() override;
    void Initialize() override;

private:
    void TabChanged();
    QVector<qint32> m_title, m_core, m_titleDefaults, m_coreDefaults;
    SettingCheckBox* chkDate = nullptr;
    QWidget* m_panel = nullptr;
};

class frmCheckStlistXML : public ListCheckDialogBase {
    Q_OBJECT
public:
    explicit frmCheckStlistXML(QWidget* parent = nullptr);
    void SetStandardType(qint32 code) { m_standardType = code; }
    qint32 StandardType() const { return m_standardType; }
    void ArrangeForStandard();
    void LoadCheckSetting() override;
    void FillItemList();
    const QVector<qint32>& Results() const { return m_results; }

protected:
    void Write() override;
    void Initialize() override;

private:
    struct Fixed {
        const char* Control;
        const char* Caption;
        const char* Value;
        int Page;
        int Editions;  // 1, 2 or 3 (both)
        qint32 Default;
    };
    QVector<Fixed> m_fixed;
    QVector<SettingCheckBox*> m_fixedBoxes;
    QVector<qint32> m_results, m_defaults1, m_defaults2;
    qint32 m_standardType = 0;
};

// The title section (TInd) and the graph section (TGrp) of the data sheets.
class SectionCheckDialogBase : public ListCheckDialogBase {
    Q_OBJECT
public:
    void LoadCheckSetting() override;
    void FillItemList();
    const QVector<qint32>& Flags() const { return m_flags; }

protected:
    SectionCheckDialogBase(const QString& formName, const QString& page, const QString& listName, const QString& prefix,
                           QVector<qint32> defaults, QVector<ListGroup> groups, bool hasDate, QWidget* parent);
    void Write() override;
    void Initialize() override;

private:
    QString m_prefix;
    QVector<qint32> m_flags, m_sectionDefaults;
    QVector<ListGroup> m_allGroups;
    SettingCheckBox* chkDate = nullptr;
};

class frmCheckINDXML : public SectionCheckDialogBase {
    Q_OBJECT
public:
    explicit frmCheckINDXML(QWidget* parent = nullptr);
};

class frmCheckGRPXML : public SectionCheckDialogBase {
    Q_OBJECT
public:
    explicit frmCheckGRPXML(QWidget* parent = nullptr);
};

}  // namespace DvDCD2
