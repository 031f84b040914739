#pragma once
// The settings of one data-sheet kind: which items of the sheet's test-information section the check
// requires, and whether its comment section must be filled in. A group list, a sub-entry list and a
// column of up to sixteen boxes browse the kind's items; the values live in Settings while the dialog
// is open and reach the store on OK.
#include "datacheck/settings/DataSheetItemTable.h"
#include "datacheck/settings/CheckSettingDialog.h"

class QLabel;
class QListWidget;

namespace DvDCD2 {

class frmCheckDataSheetXML : public CheckSettingDialog {
    Q_OBJECT
public:
    explicit frmCheckDataSheetXML(QWidget* parent = nullptr);
    qint32 DataSheetType() const { return m_dataSheetType; }
    // Stores the kind and loads its settings; a kind outside 0 to 32 loads nothing.
    void SetDataSheetType(qint32 kind);
    void LoadDataSheetSetting();
    void SaveCheckSetting();
    QPushButton* ResetButton() const override { return cmdInit; }
    const QVector<qint32>& Settings() const { return m_settings; }
    qint32 ItemCount() const { return m_itemCount; }
    QString ValuePrefix() const { return m_valuePrefix; }

    // Shows the boxes of the chosen sub-entry of the current kind; one entry point per kind.
    void ShowCheckItems();
    void ShowCheckItemsA1202() { ShowCheckItems(); }
    void ShowCheckItemsA1203() { ShowCheckItems(); }
    void ShowCheckItemsA1204() { ShowCheckItems(); }
    void ShowCheckItemsB0132() { ShowCheckItems(); }
    void ShowCheckItemsA1223() { ShowCheckItems(); }
    void ShowCheckItemsA1205() { ShowCheckItems(); }
    void ShowCheckItemsB0142() { ShowCheckItems(); }
    void ShowCheckItemsA1209() { ShowCheckItems(); }
    void ShowCheckItemsB0151() { ShowCheckItems(); }
    void ShowCheckItemsA1224() { ShowCheckItems(); }
    void ShowCheckItemsA1225() { ShowCheckItems(); }
    void ShowCheckItemsB0211() { ShowCheckItems(); }
    void ShowCheckItemsA1226() { ShowCheckItems(); }
    void ShowCheckItemsB0231() { ShowCheckItems(); }
    void ShowCheckItemsB0241() { ShowCheckItems(); }
    void ShowCheckItemsB0051() { ShowCheckItems(); }
    void ShowCheckItemsA1218() { ShowCheckItems(); }
    void ShowCheckItemsA1217() { ShowCheckItems(); }
    void ShowCheckItemsA1227() { ShowCheckItems(); }
    void ShowCheckItemsA1216() { ShowCheckItems(); }
    void ShowCheckItemsB0520() { ShowCheckItems(); }
    void ShowCheckItemsB0521() { ShowCheckItems(); }
    void ShowCheckItemsB0525() { ShowCheckItems(); }
    void ShowCheckItemsB0527() { ShowCheckItems(); }
    void ShowCheckItemsB0530() { ShowCheckItems(); }
    void ShowCheckItemsB0541() { ShowCheckItems(); }
    void ShowCheckItemsB0542() { ShowCheckItems(); }
    void ShowCheckItemsB0550() { ShowCheckItems(); }
    void ShowCheckItemsB0551() { ShowCheckItems(); }
    void ShowCheckItemsB0560() { ShowCheckItems(); }
    void ShowCheckItemsA1210() { ShowCheckItems(); }
    void ShowCheckItemsA1228() { ShowCheckItems(); }
    void ShowCheckItemsA1211() { ShowCheckItems(); }

    // An item text as the dialog shows it ("温度T_dashにおける…" reads "温度T′における…").
    static QString ShownName(QString name);

private:
    void lstMain_Click();
    void BoxChanged(int box);
    void CommentChanged();
    void cmdInit_Click();
    bool KindValid() const { return m_dataSheetType >= 0 && m_dataSheetType <= 32; }

    QLabel* lblTestName = nullptr;
    QListWidget* lstMain = nullptr;
    QListWidget* lstSub = nullptr;
    QVector<SettingCheckBox*> chkSetting;
    SettingCheckBox* chkComment = nullptr;
    QPushButton* cmdInit = nullptr;
    qint32 m_dataSheetType = -1;
    qint32 m_itemCount = 0;
    QString m_valuePrefix;
    QVector<qint32> m_settings;
    QVector<qint32> m_defaults;
    QVector<DataSheetItemTable::Group> m_groups;
    bool m_filling = false;
};

}  // namespace DvDCD2
