#pragma once
// The settings dialogs of the document files: index (two editions), report, drawing, survey
// information and survey results. Each edits the values of one sub-key of the store, chosen by the
// edition code given to LoadCheckSetting; boxes whose value the edition lacks are cleared and
// switched off, and a page the edition lacks cannot be selected.
#include "datacheck/settings/CheckSettingDialog.h"

#include <QVector>

class QLineEdit;

namespace DvDCD2 {

class DocumentCheckDialogBase : public CheckSettingDialog {
    Q_OBJECT
public:
    // One box: its page, name, caption, value, the edition codes that have it (empty: all) and its
    // default (also its reset value). A read-only box is loaded but never written.
    struct Box {
        int Page;
        const char* Control;
        const char* Caption;
        const char* Value;
        QVector<int> Codes;
        qint32 Default;
        bool FileContent = false;
        bool ReadOnly = false;
    };
    struct Edition {
        int Code;
        const char* SubKey;
        QString Name;
    };

    bool Edit() const { return m_edit; }
    qint32 StandardType() const { return m_standardType; }
    void SetStandardType(qint32 code);
    void LoadCheckSetting(qint32 code);
    void SaveCheckSetting();
    QString SubKey() const { return m_subKey; }
    QPushButton* ResetButton() const override { return cmdReset; }
    void CloseBox() override;

protected:
    DocumentCheckDialogBase(const QString& formName, const QString& caption, const QStringList& pages,
                            QVector<Box> boxes, QVector<Edition> editions, int fallback, bool readsAllFileCheck,
                            bool contentsShown, QVector<int> pagesNeverAvailable, QWidget* parent);
    // A page the edition lacks (beyond those never available).
    virtual bool PageAvailable(int page, int code) const;
    void SetInitialCode(qint32 code) { m_standardType = code; }

private:
    bool BoxInEdition(const Box& box, int code) const;
    void cmdReset_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QVector<Box> m_boxes;
    QVector<Edition> m_editions;
    int m_fallback;
    bool m_readsAllFileCheck;
    QVector<int> m_pagesNeverAvailable;
    QVector<SettingCheckBox*> m_widgets;
    QPushButton* cmdReset = nullptr;
    QLineEdit* txtStandardTypeName = nullptr;
    bool m_edit = false;
    qint32 m_standardType = 0;
    QString m_subKey;
};

class frmCheckINDEX_D02 : public DocumentCheckDialogBase {
    Q_OBJECT
public:
    explicit frmCheckINDEX_D02(QWidget* parent = nullptr);
};

class frmCheckINDEX_D03 : public DocumentCheckDialogBase {
    Q_OBJECT
public:
    explicit frmCheckINDEX_D03(QWidget* parent = nullptr);
};

class frmCheckREPORT_03 : public DocumentCheckDialogBase {
    Q_OBJECT
public:
    explicit frmCheckREPORT_03(QWidget* parent = nullptr);
};

class frmCheckDRAWING_03 : public DocumentCheckDialogBase {
    Q_OBJECT
public:
    explicit frmCheckDRAWING_03(QWidget* parent = nullptr);

protected:
    bool PageAvailable(int page, int code) const override;
};

class frmCheckSURVEY_02 : public DocumentCheckDialogBase {
    Q_OBJECT
public:
    explicit frmCheckSURVEY_02(QWidget* parent = nullptr);
};

class frmCheckSURV_02 : public DocumentCheckDialogBase {
    Q_OBJECT
public:
    explicit frmCheckSURV_02(QWidget* parent = nullptr);
};

// The guideline edition names the hub and the document dialogs show.
QString IndexEditionName(int code);
QString DrawingEditionName(int code);
QString PhotoEditionName(int code);
QString SurveyEditionName(int code);
QString BoringEditionName(int code);

}  // namespace DvDCD2
