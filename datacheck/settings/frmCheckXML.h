#pragma once
// The check settings hub: per file kind the applied edition, the switch that makes the data check
// follow the guideline (its <XX>DataCheck value) and the button that opens the kind's own settings;
// select-all over the switches, the switch for checking the contents of attached files, and the
// question to the host for the applied editions (SelectStandard).
#include "datacheck/engine/IDataCheckReportWindow.h"
#include "datacheck/settings/CheckSettingDialog.h"

class QLabel;

namespace DvDCD2 {

class frmCheckXML : public CheckSettingDialog, public ICheckSettingHub {
    Q_OBJECT
public:
    static constexpr int kRows = 15;

    // The hub reads its switches when it is made, from the store given (the library's by default).
    explicit frmCheckXML(const CheckSettingStore& store = CheckSettingStore::Library(), QWidget* parent = nullptr);

    // ICheckSettingHub
    QWidget* Window() override { return this; }
    void SetStandardTypePhoto(qint32 code) override;
    void SetStandardTypeIndexD(qint32 code) override;
    void SetStandardTypeDrawing(qint32 code) override;
    void SetStandardTypeSurvey(qint32 code) override;
    void SetStandardTypeBoring(qint32 code) override;
    void SetOwner(QObject* owner) override { CheckSettingDialog::SetOwner(owner); }
    void ShowModal() override;

    qint32 StandardTypeIndexD() const { return m_indexD; }
    qint32 StandardTypeDrawing() const { return m_drawing; }
    qint32 StandardTypePhoto() const { return m_photo; }
    qint32 StandardTypeSurvey() const { return m_survey; }
    qint32 StandardTypeBoring() const { return m_boring; }

    SettingCheckBox* RuleBox(int i) const { return chkRule[i]; }
    SettingCheckBox* SelectAllBox() const { return chkSelectAll; }
    SettingCheckBox* FileContentBox() const { return chkFileCnt; }
    QPushButton* UserSettingButton(int i) const { return cmdUserSetting[i]; }
    bool RowShown(int i) const { return m_rowShown[i]; }

    void ClickControl(QAbstractButton* control) override;
    void CloseBox() override;
    // The mouse-down rule of a grayed select-all box; true when it acted.
    bool chkSelectAll_MouseDown();

signals:
    void SelectStandard(qint32& IndexD, qint32& Drawing, qint32& Photo, qint32& Survey, qint32& Boring);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load();
    void RowStep(int i);
    void chkSelectAll_Click();
    void chkFileCnt_Click();
    void cmdUserSetting_Click(int i);
    void cmdStandardSelect_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    // A switch as the hub reads it: the number at the start of the text, 0 for none, -1 when too large.
    qint32 ReadSwitch(const QString& name, qint32 def) const;
    void ShowEdition(int label, const QString& name);

    QLabel* lblRule[kRows] = {};
    SettingCheckBox* chkRule[kRows] = {};
    QPushButton* cmdUserSetting[kRows] = {};
    bool m_rowShown[kRows] = {};
    QLabel* lblStandardTypeName[5] = {};
    SettingCheckBox* chkSelectAll = nullptr;
    SettingCheckBox* chkFileCnt = nullptr;
    QPushButton* cmdStandardSelect = nullptr;
    qint32 m_indexD = 0, m_drawing = 0, m_photo = 0, m_survey = 0, m_boring = 0;
    qint32 m_allFileCheck = 0;
    bool m_updating = false;
};

}  // namespace DvDCD2
