#pragma once
// The geology settings dialogs with fixed boxes: geology management (BORING.XML), other files
// (OTHRFLS.XML), core photos (COREPIC.XML, with two pixel thresholds) and ground tests (GRNDTST.XML,
// arranged for the geology edition). Each reads its values under the store's root at load, writes
// them all on OK; 初期値 puts the initial values back on screen only.
#include "datacheck/settings/CheckSettingDialog.h"

#include <QVector>

class QLabel;
class QLineEdit;
class QToolButton;

namespace DvDCD2 {

// One control of a geology dialog. Init -1: 初期値 reads the stored value again; -2: 初期値 leaves it.
struct GeologyBox {
    int Page;  // 0: not on a page (hidden)
    const char* Control;
    const char* Caption;
    const char* Value;
    qint32 Default;
    qint32 Init;
    bool FileContent;  // ticked at load when AllFileCheck is on
    bool Hidden;
    bool Disabled;
    bool SecondEdition;  // hidden by the ground-test dialog for the first geology edition
};

// The up-down arrows beside a pixel threshold: range 10 to 999, step 10; an arrow steps the number
// shown in the box and that number becomes the position (80 until the arrows are used).
class ThresholdUpDown : public QWidget {
    Q_OBJECT
public:
    ThresholdUpDown(QLineEdit* buddy, QWidget* parent);
    int Value() const { return m_value; }
    void Step(int direction);

private:
    QLineEdit* m_buddy;
    int m_value = 80;
};

class GeologyCheckDialogBase : public CheckSettingDialog {
    Q_OBJECT
public:
    QPushButton* ResetButton() const override { return cmdInit; }
    void EnterTextBox(QLineEdit* box) override;
    void LeaveTextBox(QLineEdit* box) override;
    void SaveCheckSetting();
    // Loads the values (the load step); the opener calls it once the edition is set.
    void LoadCheckSetting();
    // The number a threshold box stands for: its leading number within 10 to 999.
    static qint32 ThresholdOf(const QString& text);
    ThresholdUpDown* UpDownOf(int i) const { return i >= 0 && i < m_upDowns.size() ? m_upDowns[i] : nullptr; }

protected:
    GeologyCheckDialogBase(const QString& formName, const QString& caption, const QStringList& pages,
                           QVector<GeologyBox> boxes, QStringList writeOrder, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Arranges the controls for the edition before the values are read.
    virtual void Arrange() {}
    // Applies the enabling rule of the thresholds (core photos only).
    virtual void ApplyThresholdRule() {}
    QWidget* Widget(const QString& control) const;
    const QVector<GeologyBox>& Boxes() const { return m_boxes; }
    QVector<QWidget*> m_widgets;
    QVector<ThresholdUpDown*> m_upDowns;
    QVector<QLabel*> m_countLabels;
    bool m_thresholdRule = false;

private:
    void cmdInit_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QVector<GeologyBox> m_boxes;
    QStringList m_writeOrder;
    QPushButton* cmdInit = nullptr;
};

class frmCheckBoringXML : public GeologyCheckDialogBase {
    Q_OBJECT
public:
    explicit frmCheckBoringXML(QWidget* parent = nullptr);
    void SetBoringVersion(qint32 version);
    qint32 BoringVersion() const { return m_boringVersion; }
    void ArrangeForVersion();

private:
    qint32 m_boringVersion = 0;
};

class frmCheckOthrFlsXML : public GeologyCheckDialogBase {
    Q_OBJECT
public:
    explicit frmCheckOthrFlsXML(QWidget* parent = nullptr);
};

class frmCheckCorePicXML : public GeologyCheckDialogBase {
    Q_OBJECT
public:
    explicit frmCheckCorePicXML(QWidget* parent = nullptr);

protected:
    void ApplyThresholdRule() override;
};

class frmCheckGrndTstXML : public GeologyCheckDialogBase {
    Q_OBJECT
public:
    explicit frmCheckGrndTstXML(QWidget* parent = nullptr);
    void SetStandardType(qint32 code) { m_standardType = code; }
    qint32 StandardType() const { return m_standardType; }
    void ArrangeForStandard();

protected:
    void Arrange() override { ArrangeForStandard(); }

private:
    qint32 m_standardType = 0;
};

}  // namespace DvDCD2
